/*
 * Checks how the engine runs coroutine sequences that a component defines by name: when each kind
 * of wait ends, and what stops a sequence early. Sequencer registers its sequences in its
 * constructor, and they write start and done lines to its Journal. A test adds a Sequencer to an
 * object, starts sequences by name, moves time on with Frame or RunFor, and reads the Journal. A
 * start runs the sequence up to its first unfinished wait inside the call, so its first line is
 * there before any frame. The last test covers named calls delayed in game time.
 */
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {
namespace {

using Sequences = EngineFixture;

// A component whose sequences append to a journal.
struct Sequencer : Component {
  std::vector<std::string> Journal;
  bool Ready = false;

  Sequencer() {
    DefineSequence("GameCo", [this](const std::any&) { return Wait("game", WaitSeconds(1.0)); });
    DefineSequence("RealCo", [this](const std::any&) { return Wait("real", WaitRealSeconds(1.0)); });
    DefineSequence("NextCo", [this](const std::any&) { return Wait("next", WaitNextFrame()); });
    DefineSequence("EndCo", [this](const std::any&) { return Wait("end", WaitEndOfFrame()); });
    // The condition reads Ready through the component, so a test can end the wait by setting the
    // flag after the start.
    DefineSequence("UntilCo", [this](const std::any&) { return Wait("until", WaitUntil([this] { return Ready; })); });
    // The any_cast throws unless the argument is exactly an int, so CountCo has to be started with
    // one.
    DefineSequence("CountCo", [this](const std::any& arg) { return Count(std::any_cast<int>(arg)); });
    DefineSequence("NestedCo", [this](const std::any&) { return Nested(); });
    DefineSequence("SelfStopCo", [this](const std::any&) { return SelfStop(); });
  }
  // Both parameters are taken by value because they are kept in the coroutine's frame. A reference
  // to the caller's label or wait would dangle once the first suspension returned control.
  template <class W>
  Sequence Wait(std::string label, W wait) {
    Journal.push_back(label + ":start");
    co_await wait;
    Journal.push_back(label + ":done");
  }
  // The loop has no exit, so a copy runs until something outside stops it. The number in its lines
  // tells two running copies apart: started with 2, it writes "count2" once per step.
  Sequence Count(int n) {
    for (int i = 0;; ++i) {
      Journal.push_back("count" + std::to_string(n));
      co_await WaitNextFrame();
    }
  }
  Sequence Inner() {
    Journal.push_back("inner:start");
    co_await WaitRealSeconds(0.5);
    Journal.push_back("inner:done");
  }
  Sequence Nested() {
    // Awaiting another sequence holds this one until Inner has run to its end, which puts
    // "outer:done" after "inner:done".
    co_await Inner();
    Journal.push_back("outer:done");
  }
  Sequence SelfStop() {
    Journal.push_back("self:start");
    co_await WaitNextFrame();
    StopSequence("SelfStopCo");
    Journal.push_back("self:after-stop");  // the current step still finishes
    // Having stopped itself, the sequence gives up control here and is not resumed, so the line
    // below must not reach the Journal.
    co_await WaitNextFrame();
    Journal.push_back("self:never");
  }
  // Matches a whole line, not a part of one: "game" does not find "game:start".
  bool Has(const std::string& line) const { return std::find(Journal.begin(), Journal.end(), line) != Journal.end(); }
};

TEST_F(Sequences, EachWaitKindAtTimeScaleZero) {
  // Only the game-time wait stands still when the game is paused.
  auto* s = engine->CreateObject("S")->AddComponent<Sequencer>();
  // Set before the starts, so that the game-time wait gains nothing from the very beginning.
  engine->SetTimeScale(0.0);
  for (const char* name : {"GameCo", "RealCo", "NextCo", "EndCo", "UntilCo"}) s->StartSequence(name);
  EXPECT_EQ(s->Journal.size(), 5u);  // each ran its first step inside the start call
  Frame();
  EXPECT_TRUE(s->Has("next:done"));
  EXPECT_TRUE(s->Has("end:done"));
  EXPECT_FALSE(s->Has("until:done"));
  s->Ready = true;
  // Longer than the one-second real wait, while game time still gains nothing.
  RunFor(1.1);
  EXPECT_TRUE(s->Has("until:done"));
  EXPECT_TRUE(s->Has("real:done"));
  EXPECT_FALSE(s->Has("game:done"));
  engine->SetTimeScale(1.0);
  // The paused 1.1 seconds did not count towards the game wait; it ends once these running ones
  // have covered its second.
  RunFor(1.1);
  EXPECT_TRUE(s->Has("game:done"));
}

TEST_F(Sequences, RealWaitEndsOnTheFirstFrameAtOrPastItsTime) {
  auto* s = engine->CreateObject("S")->AddComponent<Sequencer>();
  s->StartSequence("RealCo");
  // Stops one sixtieth of a second short of the wait's end. The two frames after it carry the
  // clock past the second, and an end on either of them passes.
  RunFor(1.0 - 1.0 / 60.0);
  EXPECT_FALSE(s->Has("real:done"));
  Frame();
  Frame();
  EXPECT_TRUE(s->Has("real:done"));
}

TEST_F(Sequences, StopByNameStopsEveryCopyAndOnlyThoseOfTheName) {
  auto* s = engine->CreateObject("S")->AddComponent<Sequencer>();
  s->StartSequence("CountCo", 1);
  s->StartSequence("CountCo", 2);
  s->StartSequence("RealCo");
  EXPECT_EQ(s->RunningSequenceCount("CountCo"), 2);
  s->StopSequence("CountCo");
  // Both copies already wrote a line inside their start calls. Without the clear those lines would
  // look like steps taken after the stop.
  s->Journal.clear();
  RunFor(1.1);
  EXPECT_FALSE(s->Has("count1"));
  EXPECT_FALSE(s->Has("count2"));
  EXPECT_TRUE(s->Has("real:done"));
}

TEST_F(Sequences, DeactivatingOrDestroyingTheOwnerEndsItsSequences) {
  auto* a = engine->CreateObject("A")->AddComponent<Sequencer>();
  auto* b = engine->CreateObject("B")->AddComponent<Sequencer>();
  a->StartSequence("CountCo", 1);
  b->StartSequence("CountCo", 2);
  a->Object().SetActive(false);
  // From here on b is not touched, as its object is on its way out; only a's Journal is read.
  engine->Destroy(&b->Object());
  a->Journal.clear();
  RunFor(0.2);
  a->Object().SetActive(true);  // reactivation does not resume them
  RunFor(0.2);
  EXPECT_TRUE(a->Journal.empty());
  // The count shows that the sequence is gone for good, rather than suspended and merely silent.
  EXPECT_EQ(a->RunningSequenceCount("CountCo"), 0);
}

TEST_F(Sequences, StartingOnAnInactiveObjectLogsAndStartsNothing) {
  auto* s = engine->CreateObject("S")->AddComponent<Sequencer>();
  s->Object().SetActive(false);
  s->StartSequence("CountCo", 1);
  s->StartSequence("NoSuchCo");
  EXPECT_TRUE(s->Journal.empty());
  // One line for each refused start. Sequencer does not define the second name at all, so that
  // start could not have worked on an active object either.
  EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(Sequences, NestedSequenceAndSelfStop) {
  auto* s = engine->CreateObject("S")->AddComponent<Sequencer>();
  s->StartSequence("NestedCo");
  s->StartSequence("SelfStopCo");
  // Passes Inner's half second. SelfStopCo resumes a frame after its start, well before that,
  // which is why its second line comes ahead of "inner:done".
  RunFor(0.6);
  EXPECT_EQ(s->Journal, (std::vector<std::string>{"inner:start", "self:start", "self:after-stop", "inner:done",
                                                  "outer:done"}));
  RunFor(0.2);
  EXPECT_FALSE(s->Has("self:never"));
}

TEST_F(Sequences, WaitAnyEndsWithTheFirstOfItsWaits) {
  auto* s = engine->CreateObject("S")->AddComponent<Sequencer>();
  s->DefineSequence("AnyCo", [s](const std::any&) {
    return s->Wait("any", WaitAny(WaitSeconds(1.0), WaitUntil([s] { return s->Ready; })));
  });
  // Paused, the seconds stand still and the condition ends it.
  engine->SetTimeScale(0.0);
  s->StartSequence("AnyCo");
  // Two seconds of frames at time scale zero: twice the length of the seconds wait, yet none of it
  // counts.
  RunFor(2.0);
  EXPECT_FALSE(s->Has("any:done"));
  s->Ready = true;
  Frame();
  EXPECT_TRUE(s->Has("any:done"));
  // Running, with the condition never holding, the seconds end it.
  s->Journal.clear();
  // Has to be cleared before the restart, or the condition would end the wait inside the start
  // call.
  s->Ready = false;
  engine->SetTimeScale(1.0);
  s->StartSequence("AnyCo");
  RunFor(1.0 - 1.0 / 60.0);
  EXPECT_FALSE(s->Has("any:done"));
  // Together with the run before, this makes 1.0 - 1/60 + 2/60 seconds, one sixtieth past the
  // wait's end.
  RunFor(2.0 / 60.0);
  EXPECT_TRUE(s->Has("any:done"));
  // A condition that already holds does not wait at all.
  s->Journal.clear();
  s->Ready = true;
  s->StartSequence("AnyCo");
  // No frame has run since the start, so the whole sequence, done line included, ran inside
  // StartSequence.
  EXPECT_TRUE(s->Has("any:done"));
}

TEST_F(Sequences, WaitAllEndsOnceEachOfItsWaitsHasEnded) {
  auto* s = engine->CreateObject("S")->AddComponent<Sequencer>();
  s->DefineSequence("AllCo", [s](const std::any&) {
    return s->Wait("all", WaitAll(WaitRealSeconds(0.5), WaitUntil([s] { return s->Ready; })));
  });
  s->DefineSequence("PhasesCo", [s](const std::any&) {
    return s->Wait("phases", WaitAll(WaitEndOfFrame(), WaitNextFrame()));
  });
  // Sequencer's constructor already defined this name. The new definition takes its place, as the
  // "nested:done" line below shows; the old one writes inner and outer lines instead.
  s->DefineSequence("NestedCo", [s](const std::any&) {
    return s->Wait("nested",
                   WaitAny(WaitAll(WaitRealSeconds(0.2), WaitRealSeconds(0.4)), WaitRealSeconds(1.0)));
  });
  s->StartSequence("AllCo");
  s->StartSequence("PhasesCo");
  s->StartSequence("NestedCo");
  Frame();
  EXPECT_TRUE(s->Has("phases:done")) << "two waits that end in different phases of one frame";
  s->Ready = true;
  Frame();
  s->Ready = false;  // the condition held for one frame only: it has ended all the same
  // With the two frames before it this is a little over 0.3 seconds: past the inner 0.2 wait, but
  // short of the 0.4 one and of AllCo's 0.5.
  RunFor(0.3);
  EXPECT_FALSE(s->Has("all:done"));
  EXPECT_FALSE(s->Has("nested:done"));
  // Brings the total just past 0.4, so the inner All is complete long before the one-second
  // alternative. The next 0.1 does the same for AllCo's 0.5.
  RunFor(0.1);
  EXPECT_TRUE(s->Has("nested:done")) << "the inner All ends the Any at its later wait";
  RunFor(0.1);
  EXPECT_TRUE(s->Has("all:done"));
}

TEST_F(Sequences, DelayedCallsRunByNameInGameTime) {
  struct Caller : Component {
    int Calls = 0;
    Caller() { DefineOperation("Ping", [this] { ++Calls; }); }
  };
  auto* c = engine->CreateObject("C")->AddComponent<Caller>();
  c->Invoke("Ping", 1.0);
  c->Invoke("Ping", 1.0);
  // Drops both calls pending under the name. Had either survived, the count at the end would be
  // above 1.
  c->CancelInvoke("Ping");
  c->Invoke("Ping", 1.0);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  engine->SetTimeScale(0.0);
  RunFor(2.0);
  EXPECT_EQ(c->Calls, 0);
  engine->SetTimeScale(1.0);
  RunFor(1.05);
  EXPECT_EQ(c->Calls, 1);
  // An invoked call runs once, and nothing stays pending under its name afterwards.
  EXPECT_FALSE(c->IsInvoking("Ping"));
}

}  // namespace
}  // namespace dm::test
