// The engine's services: what the store owns and when it goes, one set per engine, the
// long-lived services' create-on-first-use and leave-if-a-duplicate rules on top of it, and
// handles that never reach into another engine.
#include <string>
#include <vector>

#include "platform/engine/persistent_instance.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

using Journal = std::vector<std::string>;

// Reports its own destruction, so a test can read from the journal what was destroyed and in what
// order. It holds the journal by reference, which means the journal has to be declared before it
// and outlive it.
struct Noted {
  Noted(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  ~Noted() { journal_.push_back(name_ + ".Destroyed"); }
  Journal& journal_;
  std::string name_;
};
// The store looks services up by type, so First and Second differ in nothing but their type and
// still take separate entries.
struct First : Noted {
  using Noted::Noted;
};
struct Second : Noted {
  using Noted::Noted;
};

TEST(ServiceStore, OwnsWhatItMakesFindsWhatItIsLentAndGoesLastInFirstOut) {
  Journal journal;
  // Declared outside the store's block so that it outlives the store; its own line is written only
  // after the last check.
  Second lent(journal, "lent");
  {
    ServiceStore store;
    EXPECT_EQ(store.Find<First>(), nullptr);
    First& first = store.Emplace<First>(journal, "first");
    EXPECT_EQ(store.Find<First>(), &first);
    // Destroys the earlier First, so the reference `first` must not be used past this point.
    store.Emplace<First>(journal, "replacement");
    EXPECT_EQ(journal, Journal{"first.Destroyed"}) << "one entry per type: the old one goes";
    store.Provide<Second>(lent);
    EXPECT_EQ(store.Find<Second>(), &lent);
    store.Emplace<int>(7);
    EXPECT_EQ(*store.Find<int>(), 7);
    // Removing a lent service just takes away the entry. The object lives on and is lent again
    // below, so that the store still holds it when the block ends.
    store.Remove<Second>();
    EXPECT_EQ(store.Find<Second>(), nullptr);
    store.Provide<Second>(lent);
  }
  EXPECT_EQ(journal, (Journal{"first.Destroyed", "replacement.Destroyed"})) << "a lent service is not the store's to destroy";
}

// A long-lived service as the game writes one.
struct Service : Component {
  // Counts the instances that won their claim. Being static it is shared by all tests in the
  // process, so a test sets it to zero before it relies on the number.
  static inline int Created = 0;
  void OnCreate() override {
    // A refused claim means another instance already serves this engine. Returning at once keeps
    // the duplicate from doing any setup, here the counting.
    if (!ClaimPersistentInstance(*this)) return;
    ++Created;
  }
};

using Services = EngineFixture;

TEST_F(Services, EachEngineHasItsOwn) {
  engine->Services().Emplace<int>(1);
  // Declared before the engine that is given it, so it is destroyed after that engine.
  SimulatedClock otherClock;
  Engine other(otherClock);
  EXPECT_EQ(other.Services().Find<int>(), nullptr);
  other.Services().Emplace<int>(2);
  EXPECT_EQ(*engine->Services().Find<int>(), 1);
}

TEST_F(Services, ALongLivedServiceIsMadeOnFirstUseAndOutlivesSceneLoads) {
  engine->RegisterScene("Plain", [](Engine&) {});
  Service::Created = 0;
  Service* made = EnsurePersistentInstance<Service>(*engine, "Service");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "Service");
  EXPECT_EQ(Service::Created, 1) << "its creation step has run by the time the call returns";
  // The second call finds the live instance instead of making another, so it can be called
  // wherever the service is needed.
  EXPECT_EQ(EnsurePersistentInstance<Service>(*engine, "Service"), made);
  engine->LoadSceneNow("Plain");
  EXPECT_EQ(FindPersistentInstance<Service>(*engine), made);
  EXPECT_EQ(Service::Created, 1);
}

TEST_F(Services, ASceneCopyOfALiveServiceLeavesAtOnce) {
  Service* first = EnsurePersistentInstance<Service>(*engine, "Service");
  engine->RegisterScene("WithCopy", [](Engine& e) { e.CreateObject("Copy")->AddComponent<Service>(); });
  // Reset after the first service was made, so that the count covers the scene's copy alone: it
  // stays 0 because the copy's claim fails.
  Service::Created = 0;
  engine->LoadSceneNow("WithCopy");
  EXPECT_EQ(engine->Find("Copy"), nullptr) << "the duplicate's object is destroyed during its creation";
  EXPECT_EQ(FindPersistentInstance<Service>(*engine), first);
  EXPECT_EQ(Service::Created, 0);
}

TEST_F(Services, InsideABuildTheFirstCallsServiceIsTheOneLaterCallsFind) {
  Service::Created = 0;
  Service* made = nullptr;
  {
    // While the scope is open, creation steps are held back; they run when it closes.
    Engine::BuildScope scope(*engine);
    made = EnsurePersistentInstance<Service>(*engine, "Service");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsCreated());
    // The lookup has to see a service whose creation step has not run yet. Otherwise a second call
    // within the build would make a duplicate.
    EXPECT_EQ(EnsurePersistentInstance<Service>(*engine, "Service"), made);
  }
  EXPECT_EQ(Service::Created, 1);
  EXPECT_EQ(FindPersistentInstance<Service>(*engine), made);
}

TEST_F(Services, AnotherEngineMakesItsOwnAndTheEngineInUseIsTheOneAsked) {
  Service* mine = EnsurePersistentInstance<Service>(*engine, "Service");
  SimulatedClock otherClock;
  auto other = std::make_unique<Engine>(otherClock);  // in use from here on
  // The new engine is the one in use and has no service yet; the one made in the fixture's engine
  // is not returned in its place.
  EXPECT_EQ(FindPersistentInstanceInUse<Service>(), nullptr);
  Service* theirs = EnsurePersistentInstance<Service>(Engine::Current(), "Service");
  EXPECT_NE(theirs, mine);
  {
    // Puts the fixture's engine in use for this block, and the previous choice returns when the
    // block ends.
    Engine::UseScope use(*engine);
    EXPECT_EQ(FindPersistentInstanceInUse<Service>(), mine);
  }
  other.reset();
  EXPECT_EQ(FindPersistentInstanceInUse<Service>(), mine) << "the engine in use before comes back";
}

TEST_F(Services, EnginesGoneOutOfOrderLeaveTheEngineInUseAlive) {
  SimulatedClock clock;
  auto first = std::make_unique<Engine>(clock);
  auto second = std::make_unique<Engine>(clock);
  // Destroys the older of the two while the newer is in use, which must leave the one in use
  // unchanged.
  first.reset();
  EXPECT_EQ(Engine::CurrentOrNull(), second.get());
  second.reset();
  EXPECT_EQ(Engine::CurrentOrNull(), engine.get()) << "not the first, which is gone";
}

TEST_F(Services, AHandleNeverNamesAnObjectOfAnotherEngine) {
  SceneObject* doomed = engine->CreateObject("Doomed");
  SimulatedClock otherClock;
  Engine other(otherClock);
  SceneObject* theirs = other.CreateObject("Theirs");
  // Frees the slot at once rather than at the end of a frame, so the next object created takes it.
  engine->DestroyImmediate(doomed);
  const ObjectHandle mine = engine->CreateObject("Reused")->Handle();  // the same slot again
  EXPECT_EQ(mine.Index, theirs->Handle().Index);
  // Get takes no engine and looks in the one in use. There `mine` has the index of a live object,
  // Theirs, so nothing but the generation tells the two apart.
  Engine::UseScope use(other);
  EXPECT_EQ(mine.Get(), nullptr) << "a slot's new generation is unique in the process, not the old one plus one";
  EXPECT_EQ(theirs->Handle().Get(), theirs);
}

}  // namespace
}  // namespace dm::test
