/*
 * Each test gets its own engine, driven by a simulated clock, with a 3D and a 2D physics world
 * built on it. Step advances the clock by one fixed delta and runs a frame, and the callbacks
 * raised in that frame land in PhysicsRecorder::Events, stamped with the fixture's step counter.
 * Tests build objects with the helpers, attach recorders, step, then read the events. Recorders
 * point into the fixture, so the destructor tears the engine down while the counter and the log
 * lines still exist.
 */
#pragma once
// A headless engine with both physics worlds, stepped one physics step per frame, and a
// component that records the physics callbacks it hears.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_2d_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace dm::test {

struct PhysicsEvent {
  std::string Kind;  // "Enter", "Stay", "Exit", "Contact", "Enter2D"
  std::string Other;
  std::string OtherBody;
  long long Step = 0;
  // Filled in for "Contact" events; other kinds leave it default-constructed.
  ContactEvent Contact;
};

class PhysicsRecorder : public Component {
 public:
  explicit PhysicsRecorder(const long long* step) : step_(step) {}
  void OnTriggerEnter(const TriggerEvent& e) override { Note("Enter", e.Other, e.OtherBody); }
  void OnTriggerStay(const TriggerEvent& e) override { Note("Stay", e.Other, e.OtherBody); }
  void OnTriggerExit(const TriggerEvent& e) override { Note("Exit", e.Other, e.OtherBody); }
  void OnContact(const ContactEvent& e) override {
    Note("Contact", e.Other, e.OtherBody);
    Events.back().Contact = e;
  }
  void OnTriggerEnter2D(const Trigger2DEvent& e) override { Note("Enter2D", e.Other, nullptr); }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const PhysicsEvent& e : Events) n += e.Kind == kind;
    return n;
  }
  std::vector<PhysicsEvent> Events;

 private:
  void Note(const char* kind, SceneObject* other, SceneObject* otherBody) {
    // Names are copied, so an event can still be read after the other object is destroyed. A null
    // object, such as the body of a static collider, is recorded as "".
    Events.push_back({kind, other ? other->Name() : "", otherBody ? otherBody->Name() : "", *step_, {}});
  }
  const long long* step_;
};

struct PhysicsFixture : ::testing::Test {
  SimulatedClock clock;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
  std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>(*engine);
  std::unique_ptr<Physics2DWorld> world2d = std::make_unique<Physics2DWorld>(*engine);
  std::vector<std::string> logLines;
  long long steps = 0;

  PhysicsFixture() {
    Log::SetSink([this](Log::Level, std::string_view category, std::string_view message) {
      logLines.push_back("[" + std::string(category) + "] " + std::string(message));
    });
  }
  ~PhysicsFixture() override {
    // Shutdown runs while both worlds exist, and the worlds go before the engine they were built
    // on. The sink is cleared last because it captures this, so lines logged during teardown still
    // reach a live logLines.
    engine->Shutdown();
    world2d.reset();
    world.reset();
    engine.reset();
    Log::SetSink({});
  }

  // One frame holding exactly one physics step.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // Counted before the frame runs, so callbacks in the first frame carry step 1.
      ++steps;
      clock.Advance(engine->Time().FixedDeltaTime);
      engine->RunFrame();
    }
  }
  // Adding 0.5 rounds to the nearest whole step: with a delta of 0.02, 0.8 s gives 40 steps even
  // if the division lands just under 40.
  void Seconds(double seconds) { Step(int(seconds / engine->Time().FixedDeltaTime + 0.5)); }

  SceneObject* Make(const std::string& name, glm::vec3 position, SceneObject* parent = nullptr) {
    SceneObject* o = engine->CreateObject(name, parent);
    // The position is in world space even under a parent: a child made at z = -9 below a parent at
    // z = -10 sits one unit from it.
    if (parent)
      o->GetTransform().SetPosition(position);
    else
      o->GetTransform().SetLocalPosition(position);
    return o;
  }
  BoxCollider* Box(SceneObject* o, glm::vec3 size, bool trigger = false) {
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  Rigidbody* Body(SceneObject* o, float mass = 1.0f) {
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
  }
  PhysicsRecorder* Record(SceneObject* o) { return o->AddComponent<PhysicsRecorder>(&steps); }
  // A wide static floor whose top is at y = 0.
  SceneObject* Floor(float friction = 0.6f) {
    SceneObject* floor = Make("Floor", {0, -0.5f, 0});
    Box(floor, {200, 1, 200})->SetFriction(friction);
    return floor;
  }
};

}  // namespace dm::test
