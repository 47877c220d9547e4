// The sound-effect service through the real engine: which source plays what for each sequence
// of names, the levels applied at the run's start, the duplicate a later scene brings, and the
// controller the accessor makes when no scene had one.
#include <gtest/gtest.h>

#include "core/audio_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/prefs/preference_store.h"
#include "tests/platform/audio/audio_test_support.h"

namespace dm {
namespace {

class AudioControllerTest : public ::testing::Test {
 protected:
  // The three levels differ from one another and from the mixer's starting 0, so a swapped or
  // forgotten level fails a test. Scenes are only registered here: each test decides whether its
  // first controller comes from a scene or from the accessor.
  AudioControllerTest() {
    PreferenceStore::SetCurrent(preferences.get());
    preferences->SetFloat("MasterVolume", -6.0f);
    preferences->SetFloat("MusicVolume", -15.0f);
    preferences->SetFloat("SfxVolume", -3.0f);
    world.engine.RegisterScene("Welcome", [](Engine& engine) { BuildAudioController(engine); });
    world.engine.RegisterScene("GamePlay", [](Engine& engine) {
      BuildAudioController(engine);  // the menu scene holds a copy of its own
      engine.CreateObject("Canvas");
    });
    // Brings no controller, so one found after this load was either there before or made by the
    // accessor.
    world.engine.RegisterScene("Empty", [](Engine&) {});
  }
  // Runs before the members are destroyed, so the current store is cleared while preferences still
  // exists and no pointer to a dead store is left behind.
  ~AudioControllerTest() override { PreferenceStore::SetCurrent(nullptr); }

  // Looks without creating, unlike Instance(). Effect() and Click() use the result unchecked, so
  // call them only once a controller exists.
  AudioController* Controller() { return AudioController::InstanceOrNull(); }
  AudioSource* Effect() { return Controller()->SFX_AudioSource.Get(); }
  AudioSource* Click() { return Controller()->BtnClick_AudioSource.Get(); }
  float Level(const char* parameter) {
    // No test expects 99, so a parameter the mixer does not know cannot pass for a real level.
    float value = 99;
    EXPECT_TRUE(world.audio.Mixer().GetFloat(parameter, value));
    return value;
  }
  // Taking the sounds also empties the record, so a call whose result is dropped starts a clean
  // list.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const PlayedSound& p : world.audio.TakePlayedSounds()) out.push_back(p.Clip + " on " + p.Source);
    return out;
  }
  int ControllerObjects() {
    int count = 0;
    for (SceneObject* root : world.engine.RootObjects()) count += root->Name() == "AudioController";
    return count;
  }

  std::unique_ptr<PreferenceStore> preferences = PreferenceStore::OpenInMemory();
  test::AudioWorld world;
};

// Loading builds the scene but runs no frame, so the mixer still reads 0 until Frame() lets the
// controller copy the stored -6, -15 and -3.
TEST_F(AudioControllerTest, TheFirstFrameAppliesTheStoredLevels) {
  ASSERT_TRUE(world.engine.LoadSceneNow("Welcome"));
  EXPECT_EQ(Level("MasterEx"), 0.0f);  // not before the controller's first frame
  world.Frame();
  EXPECT_EQ(Level("MasterEx"), -6.0f);
  EXPECT_EQ(Level("MusicEx"), -15.0f);
  EXPECT_EQ(Level("SfxEx"), -3.0f);
}

TEST_F(AudioControllerTest, PlaySfxFollowsItsRulesForEachSequenceOfNames) {
  struct Case {
    const char* Title;
    std::vector<const char*> Steps;  // a name, or nullptr to let 0.1 s pass
    bool EffectPlaying, ClickPlaying;
    const char* EffectClip;  // nullptr: none
    double EffectTime;       // seconds into the effect's clip at the end
    std::vector<std::string> Played;
  };
  // The time column tells a restart from a continuation: in Error, 0.1 s, Error the clip would
  // stand at 0.1 had the second call been ignored, and 0.0 shows it began again. The first case
  // still names Achievement although it is silent, since cutting an effect short stops the source
  // but leaves its clip set.
  const std::vector<Case> cases = {
      {"a click cuts an effect short",
       {"Achievement", "BtnClick"}, false, true, "Achievement", 0.0,
       {"Achievement on AudioController/SFX", "BtnClick on AudioController/BtnClick"}},
      {"an effect after a click sounds with it",
       {"BtnClick", "Error"}, true, true, "Error", 0.0,
       {"BtnClick on AudioController/BtnClick", "Error on AudioController/SFX"}},
      {"the same effect twice starts again",
       {"Error", nullptr, "Error"}, true, false, "Error", 0.0,
       {"Error on AudioController/SFX", "Error on AudioController/SFX"}},
      {"an unknown name replays the last effect",
       {"Transition", nullptr, "Whoosh"}, true, false, "Transition", 0.0,
       {"Transition on AudioController/SFX", "Transition on AudioController/SFX"}},
      {"names are case-sensitive", {"Alert", nullptr, "btnclick"}, true, false, "Alert", 0.0,
       {"Alert on AudioController/SFX", "Alert on AudioController/SFX"}},
      {"an unknown name before any effect plays nothing", {"Whoosh"}, false, false, nullptr, 0.0, {}},
      {"an effect goes on while time passes", {"TrailerAttach", nullptr}, true, false, "TrailerAttach", 0.1,
       {"TrailerAttach on AudioController/SFX"}},
      {"the second of two effects in a frame wins", {"Achievement", "Alert"}, true, false, "Alert", 0.0,
       {"Achievement on AudioController/SFX", "Alert on AudioController/SFX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Title);
    ASSERT_TRUE(world.engine.LoadSceneNow("Empty"));
    // A controller survives scene loads, so loading Empty is not enough. Were the old one left,
    // the copy from Welcome would give way to it and the last case's clip would still be set,
    // which would spoil the case that expects none.
    if (AudioController* old = Controller()) world.engine.DestroyImmediate(&old->Object());
    ASSERT_TRUE(world.engine.LoadSceneNow("Welcome"));
    world.Frame();
    Played();
    for (const char* step : c.Steps) {
      if (step)
        AudioController::Instance()->PlaySFX(step);
      else
        world.RunFor(0.1);
    }
    EXPECT_EQ(Effect()->IsPlaying(), c.EffectPlaying);
    EXPECT_EQ(Click()->IsPlaying(), c.ClickPlaying);
    EXPECT_EQ(Effect()->Clip ? Effect()->Clip->Name() : std::string("none"), c.EffectClip ? c.EffectClip : "none");
    if (c.EffectPlaying) {
      EXPECT_NEAR(Effect()->Time(), c.EffectTime, 1e-6);
    }
    EXPECT_EQ(Played(), c.Played);
  }
}

// PlayButtonClick differs from PlaySFX("BtnClick"), which stops the running effect, as the first
// case above shows.
TEST_F(AudioControllerTest, PlayButtonClickLeavesTheEffectAlone) {
  ASSERT_TRUE(world.engine.LoadSceneNow("Welcome"));
  world.Frame();
  AudioController::Instance()->PlaySFX("Achievement");
  AudioController::Instance()->PlayButtonClick();
  EXPECT_TRUE(Effect()->IsPlaying());
  EXPECT_TRUE(Click()->IsPlaying());
}

TEST_F(AudioControllerTest, ASecondControllerDisappearsAndTheFirstKeepsItsLevels) {
  ASSERT_TRUE(world.engine.LoadSceneNow("Welcome"));
  world.Frame();
  AudioController* first = Controller();
  // The player changes nothing, but the stored value differs by the time the menu loads: the
  // copy must not apply it, since it never gets a first frame.
  preferences->SetFloat("MasterVolume", -20.0f);

  ASSERT_TRUE(world.engine.LoadSceneNow("GamePlay"));
  EXPECT_EQ(ControllerObjects(), 1);
  EXPECT_NE(world.engine.Find("Canvas"), nullptr);  // the rest of the scene is built
  // Half a second of frames gives a surviving copy the chance to apply its level: MasterEx would
  // then read -20 instead of -6.
  world.RunFor(0.5);
  EXPECT_EQ(Controller(), first);
  EXPECT_EQ(AudioController::Instance(), first);
  EXPECT_EQ(Level("MasterEx"), -6.0f);

  Played();
  AudioController::Instance()->PlaySFX("Error");
  EXPECT_TRUE(first->SFX_AudioSource.Get()->IsPlaying());
  EXPECT_EQ(Played(), std::vector<std::string>{"Error on AudioController/SFX"});

  // Outside a scene build the copy is gone before the builder returns.
  const std::size_t objects = world.engine.LiveObjectCount();
  // A duplicate yields null, and the equal object count shows that nothing built for it was left.
  EXPECT_EQ(BuildAudioController(world.engine), nullptr);
  EXPECT_EQ(world.engine.LiveObjectCount(), objects);
}

TEST_F(AudioControllerTest, TheAccessorMakesAControllerThatPlaysAndSurvivesSceneLoads) {
  ASSERT_TRUE(world.engine.LoadSceneNow("Empty"));
  AudioController* made = AudioController::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "AudioController");
  EXPECT_EQ(AudioController::Instance(), made);
  EXPECT_EQ(ControllerObjects(), 1);

  // These calls come before the controller's first frame, so playing must not depend on it.
  made->PlaySFX("Achievement");
  made->PlaySFX("BtnClick");
  made->PlaySFX("Transition");
  EXPECT_EQ(Played(), (std::vector<std::string>{"Achievement on AudioController/SFX",
                                                "BtnClick on AudioController/BtnClick",
                                                "Transition on AudioController/SFX"}));
  world.Frame();
  EXPECT_EQ(Level("SfxEx"), -3.0f);  // its first frame applied the stored levels too

  ASSERT_TRUE(world.engine.LoadSceneNow("GamePlay"));
  EXPECT_EQ(AudioController::Instance(), made);
  EXPECT_EQ(ControllerObjects(), 1);
  EXPECT_TRUE(made->SFX_AudioSource.Get()->IsPlaying());  // the whoosh goes on across the load
}

TEST_F(AudioControllerTest, AFreshControllerIsMadeWhenTheOldOneWasDestroyed) {
  AudioController* first = AudioController::Instance();
  world.engine.Destroy(&first->Object());
  // The frame lets the destruction finish before the accessor is asked again. The two pointers are
  // not compared, since a new object may reuse the old one's address.
  world.Frame();
  AudioController* second = AudioController::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ControllerObjects(), 1);
  second->PlaySFX("Alert");
  EXPECT_TRUE(second->SFX_AudioSource.Get()->IsPlaying());
}

// The second call comes while the scene is still being built, so the first controller must be
// known as the instance as soon as it is made, not at its first frame.
TEST_F(AudioControllerTest, TheAccessorInsideASceneBuildMakesOnlyOne) {
  world.engine.RegisterScene("Busy", [](Engine&) {
    AudioController::Instance();
    AudioController::Instance();
  });
  ASSERT_TRUE(world.engine.LoadSceneNow("Busy"));
  EXPECT_EQ(ControllerObjects(), 1);
  world.Frame();
  AudioController::Instance()->PlaySFX("BtnClick");
  EXPECT_TRUE(Click()->IsPlaying());
}

}  // namespace
}  // namespace dm
