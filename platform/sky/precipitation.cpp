#include "platform/sky/precipitation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"

namespace dm {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float RainHeight = 13.0f;  // metres above the centre where drops are born
constexpr float SnowHeight = 9.0f;
constexpr float Footprint = 32.0f;   // side of the square the drops are spread over
constexpr float AheadOfViewer = 9.0f; // metres the square's middle lies in front of the viewer
constexpr float WindHeadingRadians = 0.6f;  // the wind blows towards the north-east
constexpr float TeleportMetres = 60.0f;     // a jump larger than this in one frame is a move, not speed

struct Look {
  const char* Name;
  int MaxParticles;
  float Lifetime, Speed, Size, Cone;
  glm::vec4 Start, End;
  bool Streaks;
};

ParticleSystem* MakeEmitter(SceneObject& parent, const Look& look) {
  SceneObject* object = parent.GetEngine().CreateObject(look.Name, &parent);
  auto* system = object->AddComponent<ParticleSystem>();
  system->PlayOnCreate = false;
  system->Looping = true;
  system->WorldSpace = true;
  system->MaxParticles = look.MaxParticles;
  system->EmissionRate = 0.0f;
  system->StartLifetime = look.Lifetime;
  system->StartSpeed = look.Speed;
  system->StartSize = look.Size;
  system->EndSize = look.Size;
  system->StartColor = look.Start;
  system->EndColor = look.End;
  system->Gravity = glm::vec3(0.0f);  // drops and flakes fall at their terminal speed
  system->ConeAngleDegrees = look.Cone;
  system->BoxEmitter = glm::vec3(Footprint, 1.0f, Footprint);
  system->Streaks = look.Streaks;
  system->StopsAtShelters = true;
  return system;
}

// Emitted along the object's up axis: turned upside down, then tipped downwind.
glm::quat FallRotation(float tiltRadians) {
  return glm::angleAxis(WindHeadingRadians, glm::vec3(0, 1, 0)) * glm::angleAxis(Pi - tiltRadians, glm::vec3(1, 0, 0));
}

void Drive(ParticleSystem* system, glm::vec3 position, float tiltRadians, float amount, float perSecond) {
  if (!system) return;
  system->GetTransform().SetPositionAndRotation(position, FallRotation(tiltRadians));
  system->EmissionRate = perSecond * amount;
  const bool wanted = amount > 0.005f;
  if (wanted && !system->IsPlaying()) system->Play();
  if (!wanted && system->IsPlaying()) system->Stop();
}

}  // namespace

void Precipitation::Build(SceneObject& parent) {
  // Rain: thin, pale streaks that fall 10 m/s and live until just below the ground.
  const Look rain{"Rain", 9500, (RainHeight + 3.0f) / 10.0f, 10.0f, 0.03f, 2.0f,
                  {0.78f, 0.81f, 0.88f, 0.55f}, {0.78f, 0.81f, 0.88f, 0.55f}, true};
  // Snow: round flakes that drift down slowly and flutter.
  const Look snow{"Snow", 8000, (SnowHeight + 2.0f) / 1.3f, 1.3f, 0.07f, 25.0f,
                  {0.96f, 0.97f, 1.0f, 0.95f}, {0.96f, 0.97f, 1.0f, 0.6f}, false};
  rain_ = MakeEmitter(parent, rain)->HandleAs<ParticleSystem>();
  snow_ = MakeEmitter(parent, snow)->HandleAs<ParticleSystem>();
}

void Precipitation::Snap(glm::vec3 centre) {
  lastCentre_ = centre;
  velocity_ = glm::vec3(0.0f);
  hasCentre_ = true;
}

void Precipitation::Update(glm::vec3 centre, glm::vec3 facing, float rain, float snow, float wind, double seconds) {
  if (!hasCentre_ || glm::length(centre - lastCentre_) > TeleportMetres) Snap(centre);
  if (seconds > 1e-5) {
    const glm::vec3 measured = (centre - lastCentre_) / float(seconds);
    // Smoothed over about a third of a second, so a bumpy ride does not shake the rain.
    const float k = std::clamp(float(seconds) / 0.3f, 0.0f, 1.0f);
    velocity_ = glm::mix(velocity_, measured, k);
    const float speed = glm::length(velocity_);
    if (speed > 80.0f) velocity_ *= 80.0f / speed;
  }
  lastCentre_ = centre;
  // Drops born ahead of the truck by the distance it covers while they fall half-way.
  const glm::vec3 ahead(velocity_.x, 0.0f, velocity_.z);
  facing.y = 0.0f;
  const float facingLength = glm::length(facing);
  const glm::vec3 inView = facingLength > 1e-3f ? facing / facingLength * AheadOfViewer : glm::vec3(0.0f);
  wind = std::clamp(wind, 0.0f, 1.0f);
  if (ParticleSystem* r = Rain())
    Drive(r, centre + inView + ahead * (r->StartLifetime * 0.5f) + glm::vec3(0, RainHeight, 0), wind * 0.45f,
          std::clamp(rain, 0.0f, 1.0f), RainPerSecond);
  if (ParticleSystem* s = Snow())
    Drive(s, centre + inView + ahead * 1.5f + glm::vec3(0, SnowHeight, 0), wind * 0.7f, std::clamp(snow, 0.0f, 1.0f),
          SnowPerSecond);
}

}  // namespace dm
