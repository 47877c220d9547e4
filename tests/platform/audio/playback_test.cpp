// Playback state through the real engine on a simulated clock: how long a source plays, loops,
// pitch, the real-time clock under a zero time scale, what stops a source, and the record of
// what was played.
#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/support/log_capture.h"

namespace dm {
namespace {

using test::AudioWorld;
using test::SineClip;

TEST(AudioPlaybackTest, PlaysForExactlyTheClipsLengthAtAnyFrameRate) {
  // Each of these frame lengths divides 0.4 s into whole frames (24, 12, 8, 4 and 7), so the
  // clip's end falls right on a frame boundary, where rounding could make it one frame early or
  // late.
  for (double frame : {1.0 / 60.0, 1.0 / 30.0, 0.05, 0.1, 0.4 / 7.0}) {
    AudioWorld world;
    world.frameSeconds = frame;
    AudioSource* source = world.MakeSource("Beep", SineClip("Beep", 440, 0.4, 0.5));
    // Moves the clock off zero first, so the length is measured from the moment of Play() and not
    // from the engine's start.
    world.Frame();
    const double start = world.engine.Time().RealTime;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Runs only frames that finish before the clip does; the 1e-9 absorbs rounding. With 0.1 s
    // frames that is three, and the fourth, reaching 0.4 s, has to end it.
    while (world.engine.Time().RealTime - start + frame < 0.4 - 1e-9) {
      world.Frame();
      ASSERT_TRUE(source->IsPlaying()) << "frame " << frame << " at " << world.engine.Time().RealTime - start;
    }
    world.Frame();  // the first frame at or past 0.4 s
    EXPECT_FALSE(source->IsPlaying()) << "frame " << frame;
    EXPECT_EQ(world.audio.PlayingVoiceCount(), 0u);
  }
}

TEST(AudioPlaybackTest, RealTimeDrivesPlaybackWhateverTheTimeScale) {
  AudioWorld world;
  // A scale of 0 holds GameTime at 0 while RealTime goes on, and the source must follow the
  // latter.
  world.engine.SetTimeScale(0.0);  // a pause menu
  AudioSource* source = world.MakeSource("Pause", SineClip("Tick", 1000, 0.25, 0.5));
  source->Play();
  world.RunFor(0.2);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.2, 1e-6);
  world.RunFor(0.1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(world.engine.Time().GameTime, 0.0);
}

TEST(AudioPlaybackTest, PitchScalesHowLongAClipPlays) {
  AudioWorld world;
  AudioSource* source = world.MakeSource("Fast", SineClip("Sweep", 440, 0.4, 0.5));
  source->Pitch = 2.0f;
  source->Play();
  // Rounded up to whole frames of 1/60 s, 0.18 s becomes about 0.183 s. At pitch 2 the 0.4 s clip
  // lasts 0.2 s, so it is still playing.
  world.RunFor(0.18);  // 11 frames
  EXPECT_TRUE(source->IsPlaying());
  // Time() counts seconds of the clip, not of the clock, hence the factor 2.
  EXPECT_NEAR(source->Time(), 2 * 11 / 60.0, 1e-6);
  // Two more frames reach about 0.217 s, past the end at 0.2 s.
  world.RunFor(0.02);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioPlaybackTest, LoopedSourceKeepsPlayingAndWraps) {
  AudioWorld world;
  world.frameSeconds = 0.01;
  AudioSource* source = world.MakeSource("Music", SineClip("Bed", 220, 0.5, 0.5));
  source->Loop = true;
  source->Play();
  world.RunFor(5.23);
  EXPECT_TRUE(source->IsPlaying());
  // 5.23 s is ten passes of 0.5 s and 0.23 s of the eleventh.
  EXPECT_NEAR(source->Time(), 0.23, 1e-6);
  // Turning the loop off lets the current pass finish, and then it ends.
  source->Loop = false;
  world.Frame();
  // With the frame above this brings the pass to 0.49 s, just short of its end; the 0.03 s that
  // follow take it over.
  world.RunFor(0.25);
  EXPECT_TRUE(source->IsPlaying());
  world.RunFor(0.03);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioPlaybackTest, PlayRestartsFromTheStartAndStopEnds) {
  AudioWorld world;
  AudioSource* source = world.MakeSource("Sfx", SineClip("Whoosh", 300, 0.5, 0.5));
  source->Play();
  world.RunFor(0.3);
  EXPECT_NEAR(source->Time(), 0.3, 1e-6);
  // Play() on a source that is already playing starts its clip over instead of adding a second
  // voice, as the empty voice count after Stop() confirms.
  source->Play();
  EXPECT_EQ(source->Time(), 0.0);
  world.RunFor(0.1);
  EXPECT_NEAR(source->Time(), 0.1, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0);
  EXPECT_EQ(world.audio.PlayingVoiceCount(), 0u);
}

TEST(AudioPlaybackTest, LeavingTheSceneStopsASource) {
  struct Way {
    const char* Name;
    void (*Silence)(AudioWorld&, AudioSource&);
  };
  const Way ways[] = {
      {"object deactivated", [](AudioWorld&, AudioSource& s) { s.Object().SetActive(false); }},
      {"parent deactivated", [](AudioWorld&, AudioSource& s) { s.Object().Parent()->SetActive(false); }},
      {"component disabled", [](AudioWorld&, AudioSource& s) { s.SetEnabled(false); }},
      {"object destroyed", [](AudioWorld& w, AudioSource& s) { w.engine.Destroy(&s.Object()); }},
  };
  for (const Way& way : ways) {
    AudioWorld world;
    SceneObject* parent = world.engine.CreateObject("Cab");
    AudioSource* source = world.MakeSource("Horn", SineClip("Horn", 330, 2.0, 0.5));
    source->Object().SetParent(parent);
    // Looping rules out that the source falls silent because its clip ran out.
    source->Loop = true;
    source->Play();
    world.Frame();
    // Taken while the source is alive: after the "object destroyed" case the raw pointer may no
    // longer be used, and the handle tells whether there is still a source to ask.
    const ComponentHandle<AudioSource> handle = source->HandleAs<AudioSource>();
    way.Silence(world, *source);
    world.Frame();
    EXPECT_EQ(world.audio.PlayingVoiceCount(), 0u) << way.Name;
    if (AudioSource* live = handle.Get()) {
      EXPECT_FALSE(live->IsPlaying()) << way.Name;
      // Coming back does not resume it.
      live->Object().SetActive(true);
      // Undoes each of the ways at once, so whichever one silenced the source is lifted before the
      // last check.
      parent->SetActive(true);
      live->SetEnabled(true);
      EXPECT_FALSE(live->IsPlaying()) << way.Name;
    }
  }
}

TEST(AudioPlaybackTest, PlayOnEnablePlaysEachTimeTheSourceComesBack) {
  AudioWorld world;
  SceneObject* object = world.engine.CreateObject("Menu");
  // Inactive while it is set up, so the source is first enabled with its clip and PlayOnEnable
  // already in place.
  object->SetActive(false);
  AudioSource* source = object->AddComponent<AudioSource>();
  source->Clip = SineClip("MenuMusic", 220, 1.0, 0.3);
  source->Loop = true;
  source->PlayOnEnable = true;
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  world.RunFor(0.5);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // Coming back starts the clip over; it does not carry on from 0.5 s.
  EXPECT_EQ(source->Time(), 0.0);
}

TEST(AudioPlaybackTest, NothingPlaysWithoutAClipOrWhileInactive) {
  AudioWorld world;
  test::LogCapture log;
  AudioSource* empty = world.MakeSource("Empty", nullptr);
  empty->Play();
  EXPECT_FALSE(empty->IsPlaying());

  AudioSource* hidden = world.MakeSource("Hidden", SineClip("Beep", 440, 0.4, 0.5));
  hidden->Object().SetActive(false);
  hidden->Play();
  EXPECT_FALSE(hidden->IsPlaying());
  EXPECT_EQ(log.Count(Log::Level::Warning, "audio", "\"Hidden\" cannot play"), 1);
  // Refused plays leave no entry in the record.
  EXPECT_TRUE(world.audio.TakePlayedSounds().empty());
}

TEST(AudioPlaybackTest, OneShotsLayerOverTheClipNeverLoopAndStopWithTheSource) {
  AudioWorld world;
  AudioSource* source = world.MakeSource("Cab", SineClip("EngineHum", 40, 1.0, 0.3));
  source->Loop = true;
  const AudioClipPtr tick = SineClip("IndicatorTick", 1200, 0.05, 0.3);
  // Played without Play(), so IsPlaying() has to count one-shots as well, while Time() follows
  // only the source's own clip.
  source->PlayOneShot(tick);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0);  // the source's own clip is not playing
  world.RunFor(0.1);
  EXPECT_FALSE(source->IsPlaying());  // a one-shot ignores Loop

  source->Play();
  source->PlayOneShot(tick);
  source->PlayOneShot(tick);
  // The looping hum and two copies of the same tick: a one-shot adds a voice and replaces none.
  EXPECT_EQ(world.audio.PlayingVoiceCount(), 3u);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(world.audio.PlayingVoiceCount(), 0u);
}

TEST(AudioPlaybackTest, EveryPlayIsRecordedWithItsSourceAndTime) {
  AudioWorld world;
  SceneObject* canvas = world.engine.CreateObject("Canvas");
  AudioSource* click = world.MakeSource("Click", SineClip("BtnClick", 2000, 0.05, 0.3));
  // The record names a source by its path, so this parent makes it "Canvas/Click".
  click->Object().SetParent(canvas);
  AudioSource* sfx = world.MakeSource("AudioController", SineClip("Achievement", 880, 0.8, 0.3));

  click->Play();
  world.RunFor(0.5);
  sfx->Play();
  // Recorded under the one-shot's own clip name, not that of the clip set on the source.
  sfx->PlayOneShot(SineClip("Error", 110, 0.4, 0.3));

  const std::vector<PlayedSound> played = world.audio.TakePlayedSounds();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].Clip, "BtnClick");
  EXPECT_EQ(played[0].Source, "Canvas/Click");
  EXPECT_EQ(played[0].RealTime, 0.0);
  EXPECT_EQ(played[1].Clip, "Achievement");
  EXPECT_EQ(played[1].Source, "AudioController");
  // Half a second is thirty steps of 1/60 s, whose sum can be off by rounding; the first entry
  // compares exactly because no frame had run.
  EXPECT_NEAR(played[1].RealTime, 0.5, 1e-9);
  EXPECT_EQ(played[2].Clip, "Error");
  EXPECT_TRUE(world.audio.TakePlayedSounds().empty());  // taking empties the record
}

TEST(AudioPlaybackTest, WithoutAnAudioSystemSourcesStaySilent) {
  SimulatedClock clock;
  Engine engine(clock);
  test::LogCapture log;
  AudioSource* source = engine.CreateObject("Lonely")->AddComponent<AudioSource>();
  source->Clip = SineClip("Beep", 440, 0.4, 0.5);
  source->Play();
  // Played twice to show that the warning does not repeat. The check allows none at all, since
  // another test in this process may already have used up the single warning.
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  // One warning per process, however often it happens.
  EXPECT_LE(log.Count(Log::Level::Warning, "audio", "no AudioSystem"), 1);
}

}  // namespace
}  // namespace dm
