#pragma once
// What the 3D renderer draws: mesh renderers, cameras, lights (the sun, point and spot lamps)
// and particle systems are components; the renderer walks the active ones each frame.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace dm {

struct Material {
  glm::vec4 Color{1.0f};      // alpha < 1 with Transparent draws blended
  glm::vec3 Emissive{0.0f};   // added light, unaffected by the sun (lamps, glow)
  bool Transparent = false;
  float Roughness = 0.8f;     // 0 glossy .. 1 matte
  bool Unlit = false;
  // Ground detail: three grey patterns in the map's red, green and blue, tiled over the world's
  // x and z every 1 / DetailScale metres (and once more, coarser, to hide the repeat), mixed by
  // the mesh's texture coordinates (u: green's share, v: blue's; red takes the rest) and
  // multiplied into the colour around 1. Lit opaque surfaces only.
  TexturePtr Detail;
  float DetailScale = 0.5f;
  // Water: the surface's normal rocks with small moving waves of this slope (0 still, about
  // 0.1 a breezy lake), so the sky's and the sun's reflections move over it.
  float Ripples = 0.0f;
  // A screen: shows the named render texture (a camera's TargetTexture) across the mesh's
  // texture coordinates, unlit and tinted by Color; before that camera has drawn, just the
  // colour. A camera never draws the screen it renders into. Mirrors, monitors.
  std::string Screen;
};

class MeshRenderer : public Component {
 public:
  MeshPtr MeshData;
  Material Surface;
  bool CastShadows = true;
  bool ReceiveShadows = true;
};

class Camera : public Component {
 public:
  float FieldOfViewDegrees = 60.0f;
  float NearClip = 0.3f;
  float FarClip = 1000.0f;
  int Depth = 0;                      // higher draws later (on top)
  unsigned CullingMask = 0xFFFFFFFFu; // bit per layer
  bool Orthographic = false;
  float OrthographicSize = 50.0f;     // half height, metres
  glm::vec4 Viewport{0, 0, 1, 1};     // normalised x, y, w, h
  // Non-empty: draws into the named render texture (shown by an Image with that Texture).
  std::string TargetTexture;
  glm::ivec2 TargetSize{512, 512};
  bool ClearDepthOnly = false;        // overlay camera: keep the colour of earlier cameras
};

class DirectionalLight : public Component {
 public:
  glm::vec3 Color{1.0f, 0.96f, 0.88f};
  float Intensity = 1.0f;
  bool Shadows = true;
  // Light travels along the object's forward axis.
};

// Local lights: lamps that light what is near them, in every camera and on every layer. They
// cast no shadows, so a lamp shines through walls and through the body of the truck carrying
// it: place it where its own object would not block it anyway. A light shines while its
// component is enabled and its object active in the hierarchy; Range is in metres, whatever
// the object's scale. Each camera is shaded by at most MaxLocalLights of them (local_lights.h),
// the most influential where it looks; the others are left out for that frame.

// Shines every way from the object's position: bulbs, the red glow of tail lamps.
class PointLight : public Component {
 public:
  glm::vec3 Color{1.0f, 0.92f, 0.80f};  // as picked (sRGB)
  // 1: in the dark, a surface square to the lamp and close to it is lit as by the noon sun.
  // Against daylight lamps count for less, as to an eye adapted to it (LampAdaptation).
  float Intensity = 1.0f;
  float Range = 10.0f;                   // the light fades smoothly to nothing here
};

// Shines along the object's forward axis (+Z) in a cone: headlights, reversing lamps. The
// angles are the cone's full width, edge to edge: full strength inside the inner cone,
// fading to nothing at the outer.
class SpotLight : public Component {
 public:
  glm::vec3 Color{1.0f, 0.95f, 0.86f};
  float Intensity = 1.0f;
  float Range = 20.0f;
  float InnerAngleDegrees = 30.0f;
  float OuterAngleDegrees = 45.0f;
};

class ParticleSystem : public Component {
 public:
  int MaxParticles = 200;
  float EmissionRate = 20.0f;         // per second
  float StartLifetime = 2.0f;
  float StartSpeed = 1.0f;
  float StartSize = 0.3f;
  float EndSize = 1.0f;
  glm::vec4 StartColor{1.0f};
  glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
  glm::vec3 Gravity{0.0f};
  float ConeAngleDegrees = 15.0f;     // emitted along the object's up axis
  glm::vec3 BoxEmitter{0.0f};         // non-zero: spawn in this box instead of at a point
  bool Looping = true;
  float Duration = 5.0f;              // seconds of emission when not looping
  bool PlayOnCreate = true;
  bool WorldSpace = true;
  bool Streaks = false;               // rain: stretched along velocity
  bool StopsAtShelters = false;       // rain and snow: drops end inside a ParticleShelter

  void Play();
  void Stop();                        // emission stops; live particles fade out
  bool IsPlaying() const { return playing_; }
  int AliveCount() const { return alive_; }

  void OnCreate() override { if (PlayOnCreate) Play(); }

 protected:
  bool playing_ = false;
  int alive_ = 0;
  float elapsed_ = 0.0f;              // seconds of emission since Play
  friend class ParticleSimulation;
};

}  // namespace dm
