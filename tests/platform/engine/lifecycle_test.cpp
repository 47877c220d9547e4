/*
 * Pins down when the engine calls components and when its queued work takes effect. Components
 * mostly write into the fixture's journal, and the tests compare that with the expected sequence
 * after each frame. Creation normally runs at once, while destruction and scene loads requested
 * during play wait for the end of the frame. The remaining tests cover build scopes, duplicate
 * services, resources and the fixed physics step.
 */
#include <algorithm>

#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

using Journal = std::vector<std::string>;
using Lifecycle = EngineFixture;

TEST_F(Lifecycle, CallbacksOfOneFrameRunInTheLoopsOrder) {
  engine->CreateObject("A")->AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (Journal{"a.Create", "a.Enable"}));  // at once outside a build scope
  journal.clear();
  Frame(1.0 / 50.0);  // exactly one physics step
  EXPECT_EQ(journal, (Journal{"a.FirstFrame", "a.PhysicsStep", "a.Frame", "a.AfterFrame"}));
  journal.clear();
  // The second frame has no FirstFrame entry, as that callback comes once.
  Frame(1.0 / 50.0);
  EXPECT_EQ(journal, (Journal{"a.PhysicsStep", "a.Frame", "a.AfterFrame"}));
}

TEST_F(Lifecycle, BuildScopeDefersCreationUntilTheBuilderHasSetFields) {
  struct Configured : Component {
    int Value = 0;
    // Starting at -1 separates "OnCreate never ran" from "it ran and saw the default 0".
    int SeenAtCreate = -1;
    void OnCreate() override { SeenAtCreate = Value; }
  };
  Configured* c = nullptr;
  {
    // While this scope is open OnCreate is held back; leaving the inner block runs it, by which
    // time Value is 42.
    Engine::BuildScope scope(*engine);
    c = engine->CreateObject("Holder")->AddComponent<Configured>();
    c->Value = 42;
    EXPECT_FALSE(c->IsCreated());
  }
  EXPECT_EQ(c->SeenAtCreate, 42);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivationOnly) {
  SceneObject* parent = engine->CreateObject("Parent");
  parent->SetActive(false);
  SceneObject* child = engine->CreateObject("Child", parent);
  child->AddComponent<Recorder>(journal, "c");
  Frame();
  EXPECT_TRUE(journal.empty());

  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.Create", "c.Enable"}));
  journal.clear();
  // Both switches act at once, without a frame between them, and neither repeats Create.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.Disable", "c.Enable"}));  // created once
  journal.clear();
  // FirstFrame waits for a frame to run, even though Create and Enable came with the activation.
  Frame();
  EXPECT_EQ(journal.front(), "c.FirstFrame");
}

TEST_F(Lifecycle, DestroyIsQueuedToTheEndOfTheFrame) {
  struct Killer : Component {
    // A handle yields null once its object is gone, where a raw pointer would dangle.
    ObjectHandle Victim;
    void OnFrame() override { GetEngine().Destroy(Victim.Get()); }
  };
  Killer* killer = engine->CreateObject("Killer")->AddComponent<Killer>();
  SceneObject* victim = engine->CreateObject("Victim");
  victim->AddComponent<Recorder>(journal, "v");
  killer->Victim = victim->Handle();
  // The test keeps its own copy, so it can ask after the object without going through the killer.
  const ObjectHandle handle = victim->Handle();
  Frame();
  // The victim's first frame ran, its OnFrame and OnAfterFrame did not: it left the update
  // when it was queued, and it died at the end of the frame.
  EXPECT_EQ(journal, (Journal{"v.Create", "v.Enable", "v.FirstFrame", "v.Disable", "v.Destroy"}));
  EXPECT_EQ(handle.Get(), nullptr);
  // A new object in the recycled slot does not revive the old handle.
  engine->CreateObject("Reuse");
  EXPECT_EQ(handle.Get(), nullptr);
}

// A long-lived service: the first copy is the instance, a later copy removes itself at once.
struct Service : Component {
  static inline ComponentHandle<Service> Instance;
  static inline int Writes = 0;
  void OnCreate() override {
    if (Instance.Get()) {
      // Leaving straight after this keeps the duplicate from replacing Instance or counting a
      // write. The pointer must not be used past this call.
      GetEngine().DestroyImmediate(&Object());
      return;
    }
    Instance = HandleAs<Service>();
    // Without this mark the first copy would go with its scene, and the next one would become the
    // instance.
    GetEngine().MarkSurvivesSceneLoad(&Object());
    ++Writes;
  }
};

TEST_F(Lifecycle, DuplicateServiceDestroysItselfDuringCreationAndWritesNothing) {
  // Static members carry over between tests in one process, so both are reset before the first
  // copy is made.
  Service::Instance = {};
  Service::Writes = 0;
  engine->CreateObject("Service")->AddComponent<Service>();
  engine->RegisterScene("Next", [](Engine& e) {
    // The first copy has survived the load, so this one finds Instance set and removes itself.
    // Writes therefore stays at 1, and the builder must still go on to create "Other".
    e.CreateObject("Service")->AddComponent<Service>();
    e.CreateObject("Other");
  });
  ASSERT_TRUE(engine->LoadSceneNow("Next"));
  EXPECT_EQ(Service::Writes, 1);
  EXPECT_EQ(engine->FindObjectsOfType<Service>().size(), 1u);
  EXPECT_EQ(Service::Instance.Get(), engine->FindObjectOfType<Service>());
  EXPECT_NE(engine->Find("Other"), nullptr);
}

TEST_F(Lifecycle, SceneLoadHappensAtTheEndOfTheFrameAndKeepsOnlySurvivors) {
  engine->RegisterScene("First", [&](Engine& e) { e.CreateObject("Old")->AddComponent<Recorder>(journal, "old"); });
  engine->RegisterScene("Second", [&](Engine& e) { e.CreateObject("New")->AddComponent<Recorder>(journal, "new"); });
  ASSERT_TRUE(engine->LoadSceneNow("First"));
  SceneObject* keeper = engine->CreateObject("Keeper");
  engine->MarkSurvivesSceneLoad(keeper);
  // Drops the entries from building the first scene, leaving those of the switch.
  journal.clear();

  // LoadScene queues the switch, unlike LoadSceneNow, so the active name changes only after the
  // frame below.
  engine->LoadScene("Second");
  EXPECT_EQ(engine->ActiveSceneName(), "First");  // not yet
  Frame();
  EXPECT_EQ(engine->ActiveSceneName(), "Second");
  EXPECT_EQ(engine->Find("Old"), nullptr);
  EXPECT_NE(engine->Find("Keeper"), nullptr);
  EXPECT_NE(engine->Find("New"), nullptr);
  const auto destroyed = std::find(journal.begin(), journal.end(), "old.Destroy");
  const auto created = std::find(journal.begin(), journal.end(), "new.Create");
  // The old scene is torn down before the new one is built. A missing "old.Destroy" would give
  // end(), which is less than no other position, so this fails then as well.
  EXPECT_LT(destroyed, created);
}

TEST_F(Lifecycle, UnknownSceneLogsAClearErrorAndChangesNothing) {
  engine->RegisterScene("Only", [](Engine& e) { e.CreateObject("Thing"); });
  ASSERT_TRUE(engine->LoadSceneNow("Only"));
  logLines.clear();
  engine->LoadScene("PlayTutorial");
  Frame();
  EXPECT_EQ(engine->ActiveSceneName(), "Only");
  EXPECT_NE(engine->Find("Thing"), nullptr);
  // Exactly one line: the failed request is not reported again during the frame.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("\"PlayTutorial\""), std::string::npos);
  // The fixture's log sink puts the category in brackets, so this checks the category.
  EXPECT_NE(logLines[0].find("[engine]"), std::string::npos);
}

TEST_F(Lifecycle, ResourcesAreInstantiatedByPathAndUnknownPathsYieldNothing) {
  // The builder returns the root of what it made, and Instantiate places that root under the given
  // parent.
  engine->RegisterResource("Vehicles/Vehicle (1)", [](Engine& e) {
    SceneObject* root = e.CreateObject("Vehicle (1)");
    e.CreateObject("Body", root);
    return root;
  });
  SceneObject* parent = engine->CreateObject("Spawn");
  SceneObject* truck = engine->Instantiate("Vehicles/Vehicle (1)", parent);
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->Parent(), parent);
  EXPECT_NE(truck->FindChild("Body"), nullptr);
  EXPECT_EQ(engine->Instantiate("Vehicles/Vehicle (9)"), nullptr);
}

TEST_F(Lifecycle, FixedStepsCatchUpButALongStallIsCapped) {
  struct Counter : Component {
    int Steps = 0;
    void OnPhysicsStep() override { ++Steps; }
  };
  Counter* counter = engine->CreateObject("C")->AddComponent<Counter>();
  // A frame of no length gets the first frame over with without adding time to the step count.
  Frame(0.0);  // first frame
  Frame(0.1);
  EXPECT_EQ(counter->Steps, 5);  // 0.1 s at 50 Hz
  counter->Steps = 0;
  Frame(10.0);  // a stall: clamped to the maximum delta, then capped in steps
  EXPECT_LE(counter->Steps, engine->Time().MaximumStepsPerFrame);
  counter->Steps = 0;
  // Had the stall left time owing, this frame would run more than the one step that 0.02 s is
  // worth at 50 Hz.
  Frame(0.02);
  EXPECT_EQ(counter->Steps, 1);  // the dropped time is not owed afterwards
  // At scale zero, half a second of real time adds no game time, so no step falls due.
  engine->SetTimeScale(0.0);
  counter->Steps = 0;
  Frame(0.5);
  EXPECT_EQ(counter->Steps, 0);
}

}  // namespace
}  // namespace dm::test
