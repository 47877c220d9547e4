#include "drive/world/truck_effects.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/events.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/render_components.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace dm::World {
namespace {

enum Kind { MudSpray, Splash, Dust };

// How each kind of spray looks: mud flung back in clods that fall, water thrown up and out in
// white sheets, dust that hangs and drifts.
void Style(ParticleSystem& p, int kind) {
  p.PlayOnCreate = true;
  p.EmissionRate = 0.0f;
  switch (kind) {
    case MudSpray:
      p.MaxParticles = 90;
      p.StartLifetime = 0.9f;
      p.StartSpeed = 4.5f;
      p.StartSize = 0.12f;
      p.EndSize = 0.3f;
      p.StartColor = {0.22f, 0.15f, 0.08f, 1.0f};
      p.EndColor = {0.28f, 0.2f, 0.11f, 0.0f};
      p.Gravity = {0.0f, -9.8f, 0.0f};
      p.ConeAngleDegrees = 30.0f;
      break;
    case Splash:
      p.MaxParticles = 120;
      p.StartLifetime = 0.8f;
      p.StartSpeed = 3.8f;
      p.StartSize = 0.25f;
      p.EndSize = 0.9f;
      p.StartColor = {0.86f, 0.92f, 0.96f, 0.85f};
      p.EndColor = {0.8f, 0.88f, 0.92f, 0.0f};
      p.Gravity = {0.0f, -9.8f, 0.0f};
      p.ConeAngleDegrees = 45.0f;
      break;
    default:
      p.MaxParticles = 90;
      p.StartLifetime = 2.2f;
      p.StartSpeed = 1.2f;
      p.StartSize = 0.7f;
      p.EndSize = 3.4f;
      p.StartColor = {0.6f, 0.52f, 0.4f, 0.55f};
      p.EndColor = {0.7f, 0.64f, 0.54f, 0.0f};
      p.Gravity = {0.0f, 0.25f, 0.0f};
      p.ConeAngleDegrees = 20.0f;
      break;
  }
}

// Which way each kind leaves the wheel, as a turn of the emitter's up axis about the truck's
// x axis: mud back and up off the tyre, water mostly up. Dust is thrown forward at part of the
// truck's own speed (see OnFrame), so it trails behind slowly and hangs round the truck where
// the chase camera sees it, instead of vanishing behind the camera at once.
float Tilt(int kind) { return kind == Splash ? -25.0f : kind == MudSpray ? -60.0f : 80.0f; }

}  // namespace

void TyreTracks::OnCreate() {
  mesh_ = std::make_shared<Mesh>();
  mesh_->Vertices.resize(std::size_t(MaxStrips) * 4);
  mesh_->Indices.reserve(std::size_t(MaxStrips) * 6);
  auto* renderer = Object().AddComponent<MeshRenderer>();
  renderer->MeshData = mesh_;
  renderer->Surface.Color = {0.14f, 0.1f, 0.07f, 0.5f};
  renderer->Surface.Roughness = 1.0f;
  renderer->Surface.Transparent = true;
  renderer->CastShadows = false;
}

void TyreTracks::Lift(int wheel) {
  if (wheel >= 0 && wheel < int(trails_.size())) trails_[std::size_t(wheel)].Down = false;
}

void TyreTracks::Press(int wheel, glm::vec3 ground, glm::vec3 across, float width) {
  if (wheel < 0 || wheel >= int(trails_.size())) return;
  Trail& trail = trails_[std::size_t(wheel)];
  const float gap = glm::length(ground - trail.Last);
  if (trail.Down && gap < StripLength) return;
  const bool joins = trail.Down && gap < 4.0f * StripLength;
  const glm::vec3 half = 0.5f * width * glm::normalize(across);
  const glm::vec3 lastHalf = 0.5f * width * glm::normalize(trail.LastAcross);
  if (joins) {
    // A strip from the last press to this one, a hair above the ground so it never flickers.
    const glm::vec3 lift(0.0f, 0.04f, 0.0f);
    const glm::vec3 corners[4] = {trail.Last - lastHalf + lift, trail.Last + lastHalf + lift, ground - half + lift,
                                  ground + half + lift};
    const std::uint32_t base = std::uint32_t(next_) * 4;
    for (int i = 0; i < 4; ++i) {
      MeshVertex& v = mesh_->Vertices[base + std::uint32_t(i)];
      v.Position = corners[i];
      v.Normal = {0.0f, 1.0f, 0.0f};
      v.Color = glm::vec4(1.0f);
      v.Uv = {float(i % 2), float(i / 2)};
    }
    if (strips_ < MaxStrips) {
      mesh_->Indices.insert(mesh_->Indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
      ++strips_;
    }
    next_ = (next_ + 1) % MaxStrips;
    // The bounds of what is drawn: unused corners sit at the origin and are in no triangle.
    mesh_->BoundsMin = mesh_->BoundsMax = mesh_->Vertices[0].Position;
    for (std::size_t i = 0; i < std::size_t(strips_) * 4; ++i) {
      mesh_->BoundsMin = glm::min(mesh_->BoundsMin, mesh_->Vertices[i].Position);
      mesh_->BoundsMax = glm::max(mesh_->BoundsMax, mesh_->Vertices[i].Position);
    }
    ++mesh_->Version;
  }
  trail.Down = true;
  trail.Last = ground;
  trail.LastAcross = across;
}

void GrassNearby::OnCreate() {
  mesh_ = std::make_shared<Mesh>();
  auto* renderer = Object().AddComponent<MeshRenderer>();
  renderer->MeshData = mesh_;
  renderer->Surface.Roughness = 0.95f;
  renderer->CastShadows = false;
}

void GrassNearby::OnFrame() {
  const VehicleController* truck = VehicleSceneManager::ActivePlayerVehicle(GetEngine());
  if (!truck || !Land) return;
  const Transform& t = truck->Object().GetTransform();
  // A little ahead of the truck: the chase camera looks past it.
  const glm::vec3 ahead = t.Position() + 8.0f * t.Forward();
  const glm::vec2 at(ahead.x, ahead.z);
  if (glm::length(at - centre_) > Radius / 3.0f) GrowAround(at);
}

void GrassNearby::GrowAround(glm::vec2 centre) {
  centre_ = centre;
  mesh_->Vertices.clear();
  mesh_->Indices.clear();
  const int tuftsBefore = tufts_;
  tufts_ = 0;
  // The same tufts at the same spot whenever the patch is grown: a grid fixed to the world,
  // each cell's jitter and shape from its own coordinates.
  const int cells = int(Radius / Spacing);
  constexpr float NoTuft = -1e30f;
  static_assert(GroundGrid > 2 * int(Radius / Spacing) + 1, "a patch's cells must not share a grid entry");
  if (groundOf_ != Land || ground_.empty()) ground_.assign(std::size_t(GroundGrid * GroundGrid), GroundCell{});
  groundOf_ = Land;
  mesh_->Vertices.reserve(std::size_t(tuftsBefore) * 8);
  mesh_->Indices.reserve(std::size_t(tuftsBefore) * 24);
  const int baseX = int(std::floor(centre.x / Spacing)), baseZ = int(std::floor(centre.y / Spacing));
  for (int dz = -cells; dz <= cells; ++dz)
    for (int dx = -cells; dx <= cells; ++dx) {
      const int cx = baseX + dx, cz = baseZ + dz;
      std::uint32_t h = std::uint32_t(cx) * 73856093u ^ std::uint32_t(cz) * 19349663u;
      const auto unit = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return float(h & 0xFFFFu) / 65535.0f;
      };
      const glm::vec2 xz((float(cx) + unit()) * Spacing, (float(cz) + unit()) * Spacing);
      if (glm::length(xz - centre) > Radius) continue;
      GroundCell& cell = ground_[std::size_t((cx & (GroundGrid - 1)) * GroundGrid + (cz & (GroundGrid - 1)))];
      if (cell.X != cx || cell.Z != cz) {
        cell.X = cx;
        cell.Z = cz;
        cell.FootY = NoTuft;
        if (Land->WaterLevelAt(xz) <= -1e8f) {
          const GroundCover cover = Land->CoverAt(xz, Land->NormalAt(xz).y);
          if (cover.Mud + cover.Road + cover.Track + cover.Sand + cover.Rock <= 0.2f) cell.FootY = Land->HeightAt(xz) - 0.05f;
        }
      }
      const float footY = cell.FootY;
      if (footY == NoTuft) continue;
      const float height = 0.3f + 0.35f * unit(), width = 0.28f + 0.16f * unit(), turn = 3.1416f * unit();
      const float shade = 0.75f + 0.3f * unit();
      const glm::vec4 root(0.2f * shade, 0.3f * shade, 0.1f * shade, 1.0f);
      const glm::vec4 tip(0.36f * shade, 0.5f * shade, 0.2f * shade, 1.0f);
      const glm::vec3 foot(xz.x, footY, xz.y);
      const glm::vec3 lean(0.12f * (unit() - 0.5f), 0.0f, 0.12f * (unit() - 0.5f));
      for (int blade = 0; blade < 2; ++blade) {
        const float a = turn + 1.5708f * float(blade);
        const glm::vec3 side = 0.5f * width * glm::vec3(std::cos(a), 0.0f, std::sin(a));
        const std::uint32_t base = std::uint32_t(mesh_->Vertices.size());
        const glm::vec3 up(0.0f, height, 0.0f);
        // Lit like the ground under it, so a tuft never glows or goes black as the sun turns.
        const glm::vec3 normal(0.0f, 1.0f, 0.0f);
        mesh_->Vertices.push_back({foot - side, normal, root, {0.0f, 0.0f}});
        mesh_->Vertices.push_back({foot + side, normal, root, {1.0f, 0.0f}});
        // Narrowing to the tips, as a tuft of blades does.
        mesh_->Vertices.push_back({foot - 0.15f * side + up + lean, normal, tip, {0.0f, 1.0f}});
        mesh_->Vertices.push_back({foot + 0.15f * side + up + lean, normal, tip, {1.0f, 1.0f}});
        // Both faces, seen from any side.
        mesh_->Indices.insert(mesh_->Indices.end(),
                              {base, base + 1, base + 2, base + 2, base + 1, base + 3, base, base + 2, base + 1, base + 2, base + 3, base + 1});
      }
      ++tufts_;
    }
  mesh_->ComputeBounds();
  ++mesh_->Version;
}

void TruckEffects::OnCreate() {
  SceneObject* object = GetEngine().CreateObject("TyreTracks", &Object());
  tracks_ = object->AddComponent<TyreTracks>()->HandleAs<TyreTracks>();
  SceneObject* grass = GetEngine().CreateObject("GrassNearby", &Object());
  grass_ = grass->AddComponent<GrassNearby>()->HandleAs<GrassNearby>();
}

void TruckEffects::OnFrame() {
  if (GrassNearby* grass = grass_.Get()) grass->Land = Land;
  VehicleController* truck = VehicleSceneManager::ActivePlayerVehicle(GetEngine());
  if (!truck || truck->Object().GetComponent<WheelEffects>()) return;
  auto* effects = truck->Object().AddComponent<WheelEffects>();
  effects->Land = Land;
  effects->Tracks = tracks_;
}

void WheelEffects::OnCreate() {
  SceneObject& truck = Object();
  Engine& engine = GetEngine();
  SceneObject* holder = engine.CreateObject("WheelEffects", &truck);
  const char* names[3] = {"MudSpray", "Splash", "Dust"};
  for (int kind = 0; kind < 3; ++kind)
    for (int side = 0; side < 2; ++side) {
      SceneObject* object = engine.CreateObject(std::string(names[kind]) + (side ? "R" : "L"), holder);
      object->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(Tilt(kind)), glm::vec3(1.0f, 0.0f, 0.0f)));
      auto* system = object->AddComponent<ParticleSystem>();
      Style(*system, kind);
      sprays_[std::size_t(kind)][std::size_t(side)] = system->HandleAs<ParticleSystem>();
    }
  knock_ = AddChildSource(*holder, "KnockSound", SoundLibrary::Get("PropKnock"), nullptr)->HandleAs<AudioSource>();
  crash_ = AddChildSource(*holder, "CrashSound", SoundLibrary::Get("Crash"), nullptr)->HandleAs<AudioSource>();
}

VehicleController* WheelEffects::Vehicle() const { return Object().GetComponent<VehicleController>(); }

WheelSurface WheelEffects::SurfaceAt(const Country& land, glm::vec3 bottom) {
  const glm::vec2 xz(bottom.x, bottom.z);
  if (land.WaterLevelAt(xz) > bottom.y + 0.05f) return WheelSurface::Water;
  const GroundCover cover = land.CoverAt(xz, land.NormalAt(xz).y);
  if (cover.Mud > 0.5f) return WheelSurface::Mud;
  if (cover.Road + cover.Track + cover.Sand > 0.5f) return WheelSurface::Dry;
  return WheelSurface::Grass;
}

WheelSurface WheelEffects::SurfaceUnder(int wheel) const {
  return wheel >= 0 && wheel < int(under_.size()) ? under_[std::size_t(wheel)] : WheelSurface::Grass;
}

int WheelEffects::LiveParticles() const {
  int n = 0;
  for (const auto& kind : sprays_)
    for (const auto& handle : kind)
      if (const ParticleSystem* p = handle.Get()) n += p->AliveCount();
  return n;
}

void WheelEffects::Emit(int kind, int side, float rate, glm::vec3 localAt) {
  ParticleSystem* p = sprays_[std::size_t(kind)][std::size_t(side)].Get();
  if (!p) return;
  p->EmissionRate = rate;
  p->Object().GetTransform().SetLocalPosition(localAt);
}

void WheelEffects::OnFrame() {
  VehicleController* truck = Vehicle();
  if (!truck || !Land) return;
  const Transform& frame = Object().GetTransform();
  const float speed = truck->Speed();                                 // km/h
  const bool grounded = truck->WheelsOnGround() > 0;
  // Wheels turning in mud throw it even when the truck barely moves: spin counts too.
  const float spin = std::max(speed, truck->ThrottleInput() * 25.0f);
  std::array<float, 3> rates[2] = {};
  std::array<glm::vec3, 3> at[2] = {};
  for (int i = 0; i < int(truck->Wheels.size()) && i < 4; ++i) {
    WheelSettings& w = truck->Wheels[std::size_t(i)];
    const SceneObject* visual = w.Visual.Get();
    const glm::vec3 centre = visual ? visual->GetTransform().Position() : frame.TransformPoint(w.Connection);
    const glm::vec3 bottom = centre - frame.Up() * w.Radius;
    const WheelSurface surface = grounded ? SurfaceAt(*Land, bottom) : WheelSurface::Grass;
    under_[std::size_t(i)] = surface;
    // Mud takes the tyres in a little; they come up again over a second or so on firm ground.
    const float sinkTarget = surface == WheelSurface::Mud ? MudSink : 0.0f;
    w.Sink += (sinkTarget - w.Sink) * std::min(1.0f, 2.5f * float(GetEngine().Time().DeltaTime));
    if (TyreTracks* tracks = Tracks.Get()) {
      // Soft ground keeps the tread's mark; grass springs back and gravel shows none.
      const glm::vec2 xz(bottom.x, bottom.z);
      const bool soft = surface == WheelSurface::Mud ||
                        (surface == WheelSurface::Dry && Land->CoverAt(xz, 1.0f).Road < 0.5f);
      if (soft && speed > 1.0f)
        tracks->Press(i, {bottom.x, Land->HeightAt(xz), bottom.z}, frame.Right(), 0.7f * w.Radius);  // about a tyre's width
      else
        tracks->Lift(i);
    }
    const int side = w.Connection.x < 0.0f ? 0 : 1;
    const glm::vec3 local = frame.InverseTransformPoint(centre);
    // Behind the tyre at hub height for mud and dust; at the tyre's foot for water.
    const glm::vec3 behind = local + glm::vec3(0.0f, -0.4f * w.Radius, -0.9f * w.Radius);
    const glm::vec3 foot = local + glm::vec3(0.0f, -0.6f * w.Radius, 0.3f * w.Radius);
    if (surface == WheelSurface::Mud && !w.Steered) {
      rates[side][MudSpray] = std::clamp(spin - 2.0f, 0.0f, 40.0f) * 2.0f;
      at[side][MudSpray] = behind;
    } else if (surface == WheelSurface::Water && w.Steered) {
      rates[side][Splash] = std::clamp(speed - 2.0f, 0.0f, 40.0f) * 3.0f;
      at[side][Splash] = foot;
    } else if (surface == WheelSurface::Dry && !w.Steered) {
      rates[side][Dust] = std::clamp(speed - 15.0f, 0.0f, 60.0f) * 0.8f;
      if (ParticleSystem* p = sprays_[Dust][std::size_t(side)].Get()) p->StartSpeed = 0.45f * speed / 3.6f + 0.5f;
      at[side][Dust] = behind;
    }
  }
  for (int side = 0; side < 2; ++side)
    for (int kind = 0; kind < 3; ++kind)
      if (rates[side][std::size_t(kind)] > 0.0f) {
        Emit(kind, side, rates[side][std::size_t(kind)], at[side][std::size_t(kind)]);
      } else if (ParticleSystem* p = sprays_[std::size_t(kind)][std::size_t(side)].Get()) {
        p->EmissionRate = 0.0f;
      }
}

void WheelEffects::OnContact(const ContactEvent& contact) {
  const double now = GetEngine().Time().GameTime;
  const float speed = glm::length(contact.RelativeVelocity);
  const SceneObject* other = contact.OtherBody ? contact.OtherBody : contact.Other;
  if (!other) return;
  if (other->CompareTag(LightPropTag)) {
    if (speed < KnockSpeed || now - lastKnock_ < KnockGap) return;
    lastKnock_ = now;
    ++knocks_;
    if (AudioSource* s = knock_.Get()) s->PlayOneShot(s->Clip, std::clamp(speed / 8.0f, 0.3f, 1.0f));
    return;
  }
  // Loose bodies (cargo on the bed, a stray barrel) and the ground itself are no crash.
  if (contact.OtherBody || other->GetComponent<HeightfieldCollider>()) return;
  const VehicleController* truck = Vehicle();
  if (speed <= (truck ? truck->MinimumCollisionForce : 5.0f) || now - lastCrash_ < CrashGap) return;
  lastCrash_ = now;
  ++crashes_;
  if (AudioSource* s = crash_.Get()) s->PlayOneShot(s->Clip, std::clamp(speed / 12.0f, 0.5f, 1.0f));
}

}  // namespace dm::World
