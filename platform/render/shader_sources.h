#pragma once
// GLSL of the scene renderer, written for "#version 330 core" and "#version 300 es" alike
// (GlProgram puts the version line in front): no implicit int-to-float conversions, explicit
// attribute locations, uniform blocks bound from the C++ side.
#include <string>

namespace dm::Shaders {

// Each function returns a whole shader body (the frame block and shared helpers included).
std::string LitVertex();
// The lit fragment shader carries only the work a camera's frame needs: a software or phone
// GPU pays for a lamp loop or shadow lookup per pixel even when it does nothing.
// Materials pick the last two: only the ground pays for its detail map, only water for its
// waves.
struct LitVariant {
  int ShadowMode = 2;    // 0 none, 1 hard, 2 soft
  bool Lamps = true;     // point and spot lights
  bool Fog = true;
  bool Detail = true;    // Material::Detail
  bool Ripples = true;   // Material::Ripples
  bool Screen = false;   // Material::Screen: the texture on the detail unit is the picture
  bool Gloss = true;     // specular highlights
  int Index() const {
    return (Gloss ? 0 : 96) + ShadowMode * 32 + (Screen ? 16 : 0) + (Detail ? 8 : 0) + (Ripples ? 4 : 0) + (Lamps ? 2 : 0) +
           (Fog ? 1 : 0);
  }
};
constexpr int LitVariantCount = 192;
std::string LitFragment(const LitVariant& variant = {});
std::string ShadowVertex();
std::string ShadowFragment();
std::string SkyVertex();
std::string SkyFragment();
std::string ParticleVertex();
std::string ParticleFragment();

// Attribute locations shared by the mesh and instance layouts.
constexpr unsigned PositionLocation = 0, NormalLocation = 1, ColorLocation = 2, UvLocation = 3;
constexpr unsigned ModelLocation = 4;  // four columns: 4..7
constexpr unsigned InstanceColorLocation = 8, InstanceEmissiveLocation = 9, InstanceParamsLocation = 10;
constexpr unsigned FrameBlockBinding = 0;
constexpr unsigned LocalLightsBlockBinding = 1;  // the lit meshes' and the particles' lamps
constexpr int ShadowMapUnit = 0;
constexpr int DetailUnit = 1;  // the material's detail map

}  // namespace dm::Shaders
