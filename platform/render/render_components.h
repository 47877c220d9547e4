#pragma once
// What the 3D renderer draws: mesh renderers, cameras, lights and particle systems are
// components; the renderer walks the active ones each frame.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/render/mesh.h"

namespace dm {

struct Material {
  glm::vec4 Color{1.0f};      // alpha < 1 with Transparent draws blended
  glm::vec3 Emissive{0.0f};   // added light, unaffected by the sun (lamps, glow)
  bool Transparent = false;
  float Roughness = 0.8f;     // 0 glossy .. 1 matte
  bool Unlit = false;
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
