/*
 * Runs the loading screen as two timed sequences that work on the same panels and preferences.
 * Creation picks the way in: a stored "Yes" under IsAboutUsTold starts loading at once, otherwise
 * the introduction is told and the screen waits until LetsGoOn stores that "Yes" and starts
 * loading. Loading prepares the next scene, waits two real seconds and switches to it.
 */
#include "startup/game_loading.h"

#include "core/audio_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_services.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"

namespace dm {
namespace {
void SetActive(ObjectHandle handle, bool active) {
  if (SceneObject* object = handle.Get()) object->SetActive(active);
}
}  // namespace

GameLoading::GameLoading() {
  // StartSequence finds the sequences by these names, so a rename must change both places.
  DefineSequence("TellAboutUs", [this](const std::any&) { return TellAboutUs(); });
  DefineSequence("LoadSceneCo", [this](const std::any&) { return LoadSceneCo(); });
}

void GameLoading::OnCreate() {
  Platform::SetScreenNeverSleeps(true);
  PreferenceStore& prefs = PreferenceStore::Current();
  if (!prefs.HasKey("IsAboutUsTold")) prefs.SetString("IsAboutUsTold", "No");
  GetEngine().SetTimeScale(1.0);
  if (prefs.GetString("IsAboutUsTold") == "Yes") {
    StartSequence("LoadSceneCo");
    return;
  }
  // The first line is appended inside the start call, so it is there when the panel shows.
  StartSequence("TellAboutUs");
  SetActive(AboutUsPanel, true);
  SetActive(LoadingPanel, false);
}

void GameLoading::LetsGoOn() {
  PreferenceStore::Current().SetString("IsAboutUsTold", "Yes");
  StartSequence("LoadSceneCo");
}

Sequence GameLoading::TellAboutUs() {
  // An index outside Dialogues skips the loop, so an empty list shows the button at once; three
  // lines from index 0 take nine seconds.
  while (dialoguenumber >= 0 && std::size_t(dialoguenumber) < Dialogues.size()) {
    if (Text* text = Dialoguetext.Get()) text->Content += Dialogues[std::size_t(dialoguenumber)];
    co_await WaitRealSeconds(3.0);
    AudioController::Instance()->PlaySFX("Transition");
    ++dialoguenumber;
  }
  AudioController::Instance()->PlaySFX("Transition");
  SetActive(LetsGo, true);
}

Sequence GameLoading::LoadSceneCo() {
  // A returning player gets here without OnCreate having touched the panels, so both are set here.
  SetActive(AboutUsPanel, false);
  SetActive(LoadingPanel, true);
  // The next scene's files (the drive's are the biggest) are read during the bar, not at the switch.
  GetEngine().PrepareScene(PreferenceStore::Current().GetString("IsTruckTutorial") == "Yes" ? "PlayTutorial" : "GamePlay");
  co_await WaitRealSeconds(2.0);
  // This repeats the test made for PrepareScene, so the scene loaded is the one prepared as long
  // as the preference stays the same during the wait.
  if (PreferenceStore::Current().GetString("IsTruckTutorial") == "Yes")
    GetEngine().LoadScene("PlayTutorial");
  else
    GetEngine().LoadScene("GamePlay");
}

}  // namespace dm
