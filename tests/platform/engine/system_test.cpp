// Systems as the frame walks them: a change to the list made by a hook shows from the next walk
// on, and a system the engine adopted outlives every object and goes with the engine.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

using Journal = std::vector<std::string>;
using Systems = EngineFixture;

// Notes each Frame, and runs an action on its first one.
class NotingSystem : public EngineSystem {
 public:
  // The action may be left out; an empty function tests false in Frame and is skipped.
  NotingSystem(Journal& journal, std::string name, std::function<void()> onFirstFrame = {})
      : journal_(journal), name_(std::move(name)), onFirstFrame_(std::move(onFirstFrame)) {}
  ~NotingSystem() override { journal_.push_back(name_ + ".Destroyed"); }
  void Frame(double, double) override {
    journal_.push_back(name_ + ".Frame");
    // The member is emptied before the action is called, so the action runs once at most, however
    // many frames follow.
    if (auto action = std::exchange(onFirstFrame_, {})) action();
  }

 private:
  Journal& journal_;
  std::string name_;
  std::function<void()> onFirstFrame_;
};

TEST_F(Systems, AChangeMadeByAHookShowsFromTheNextWalk) {
  // AddSystem takes plain pointers to these locals, so they have to be removed from the engine
  // before the test returns and destroys them.
  NotingSystem late(journal, "late");
  NotingSystem doomed(journal, "doomed");
  // Runs inside the engine's own walk over the systems, which is the moment when changing the list
  // is delicate.
  NotingSystem first(journal, "first", [&] {
    engine->AddSystem(&late);
    engine->RemoveSystem(&doomed);
  });
  engine->AddSystem(&first);
  engine->AddSystem(&doomed);
  Frame();
  // The walk under way keeps the list it began with: doomed still gets its Frame though already
  // removed, and late gets none yet.
  EXPECT_EQ(journal, (Journal{"first.Frame", "doomed.Frame"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (Journal{"first.Frame", "late.Frame"}));
  engine->RemoveSystem(&first);
  engine->RemoveSystem(&late);
  engine->RemoveSystem(&late);  // a second removal changes nothing
  journal.clear();
  Frame();
  EXPECT_EQ(journal, Journal{});
}

TEST_F(Systems, AnAdoptedSystemRunsAndGoesAfterTheObjectsWithItsEngine) {
  auto owned = std::make_unique<NotingSystem>(journal, "adopted");
  // Taken before the move, which leaves `owned` null.
  NotingSystem* system = owned.get();
  EXPECT_EQ(&engine->AdoptSystem(std::move(owned)), system);
  EXPECT_EQ(engine->GetSystem<NotingSystem>(), system);
  engine->CreateObject("A")->AddComponent<Recorder>(journal, "a");
  // Drops the lines from adding the component, so that the next check sees one frame and nothing
  // else.
  journal.clear();
  Frame();
  // Systems get their Frame between the components' Frame and AfterFrame, so a system sees what
  // components did in the same frame.
  EXPECT_EQ(journal, (Journal{"a.FirstFrame", "a.Frame", "adopted.Frame", "a.AfterFrame"}));
  journal.clear();
  // Destroys the objects first and the adopted system after them, so a component's Disable and
  // Destroy can still count on the system. `system` dangles from here on.
  engine.reset();
  EXPECT_EQ(journal, (Journal{"a.Disable", "a.Destroy", "adopted.Destroyed"}));
}

// Notes each Frame under its name, from the phase it gives.
class PhasedSystem : public EngineSystem {
 public:
  PhasedSystem(Journal& journal, std::string name, SystemPhase phase)
      : journal_(journal), name_(std::move(name)), phase_(phase) {}
  // The engine orders its walks by this value, and not by the order of the AddSystem calls.
  SystemPhase Phase() const override { return phase_; }
  void Frame(double, double) override { journal_.push_back(name_); }
  void Render() override { journal_.push_back(name_ + ".Render"); }

 private:
  Journal& journal_;
  std::string name_;
  SystemPhase phase_;
};

TEST_F(Systems, HooksWalkTheSystemsInPhaseOrderAndAPhaseInTheOrderAdded) {
  // Declared, and added below, in an order far from that of the phases, so the expected order
  // cannot come from adding alone. logicA and logicB share a phase to show that ties keep the
  // order added.
  PhasedSystem render(journal, "render", SystemPhase::Render);
  PhasedSystem audio(journal, "audio", SystemPhase::Audio);
  PhasedSystem physics(journal, "physics", SystemPhase::Physics);
  PhasedSystem logicA(journal, "logicA", SystemPhase::Logic);
  PhasedSystem late(journal, "late", SystemPhase::LateLogic);
  PhasedSystem input(journal, "input", SystemPhase::Input);
  PhasedSystem logicB(journal, "logicB", SystemPhase::Logic);
  for (EngineSystem* system : std::initializer_list<EngineSystem*>{&render, &audio, &physics, &logicA, &late, &input, &logicB})
    engine->AddSystem(system);
  Frame();
  // The Render hook is a second full walk that starts after the last Frame, in the same order. The
  // phase therefore sets a system's place within both walks, not which hooks it gets.
  EXPECT_EQ(journal, (Journal{"input", "logicA", "logicB", "physics", "late", "audio", "render", "input.Render",
                              "logicA.Render", "logicB.Render", "physics.Render", "late.Render", "audio.Render",
                              "render.Render"}));
  // The systems are locals the engine does not own, so they have to leave its list before they go
  // out of scope.
  for (EngineSystem* system : std::initializer_list<EngineSystem*>{&render, &audio, &physics, &logicA, &late, &input, &logicB})
    engine->RemoveSystem(system);
}

}  // namespace
}  // namespace dm::test
