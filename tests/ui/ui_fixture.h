#pragma once
// The interface effects on a headless engine with its tween and audio systems (sounds are
// recorded, not heard) and a preference store, under one canvas.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/engine/ui_factory.h"
#include "platform/prefs/preference_store.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "tests/platform/engine/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace dm::test {

struct UiFixture : EngineFixture {
  TempFolder folder{"dm_ui"};
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::Open(folder.path(), nullptr);
  AudioSystem audio{*engine, nullptr};
  TweenSystem tweens{*engine};
  SceneObject* canvas = Ui::CreateCanvas(*engine, "Canvas");

  UiFixture() { PreferenceStore::SetCurrent(prefs.get()); }
  ~UiFixture() override {
    // Objects go while the systems they play and tween through still exist.
    engine->Shutdown();
    PreferenceStore::SetCurrent(nullptr);
  }

  // A rect at an anchored position under `parent` (the canvas by default).
  SceneObject* Element(std::string name, glm::vec2 position, SceneObject* parent = nullptr) {
    return Ui::CreateRect(parent ? parent : canvas, std::move(name), {0.5f, 0.5f}, position, {200, 80});
  }
  static glm::vec2 Position(SceneObject* object) { return object->GetComponent<RectTransform>()->AnchoredPosition; }
  static void ExpectAt(SceneObject* object, glm::vec2 expected) {
    EXPECT_NEAR(Position(object).x, expected.x, 1e-3f) << object->Name();
    EXPECT_NEAR(Position(object).y, expected.y, 1e-3f) << object->Name();
  }
  // The clips played since the last ask, in order.
  std::vector<std::string> Sounds() {
    std::vector<std::string> clips;
    for (const PlayedSound& played : audio.TakePlayedSounds()) clips.push_back(played.Clip);
    return clips;
  }
};

}  // namespace dm::test
