/*
 * Keeps one alpha value in step across the stored preference, the slider and the listed images and
 * texts. OnCreate fills the lists, hooks the slider to SetTransparency and then applies the stored
 * value through that same method, so start-up and dragging share one path. The toggle button's
 * grey level follows whether the slider is open.
 */
#include "drive/controls/transparency.h"

#include "core/audio_controller.h"
#include "core/control_transparency.h"
#include "drive/controls/scene_paths.h"
#include "platform/engine/graphic.h"
#include "platform/engine/slider.h"
#include "platform/prefs/preference_store.h"

namespace dm {
void Transparency::OnCreate() {
  SceneObject& self = Object();
  if (PanelAllImagesComp.empty()) PanelAllImagesComp = ResolveSubtrees<Image>(self, PanelAllImagesCompPaths);
  if (PanelAllTextComp.empty()) PanelAllTextComp = ResolveSubtrees<Text>(self, PanelAllTextCompPaths);
  if (Slider* slider = TransparencySlider.Get()) {
    // The slider's moves set the transparency (what the scene's value-changed binding does).
    const ComponentHandle<Transparency> handle = HandleAs<Transparency>();
    slider->OnValueChanged.AddListener([handle](float value) {
      if (Transparency* t = handle.Get()) t->SetTransparency(value);
    });
  }
  SetTransparency(StoredControlTransparency());
  // Read before FirstTimeSlider changes "No" to "Yes"; the tint and the slider's state below both
  // rest on it.
  const bool first = PreferenceStore::Current().GetString("TransparencyFirstTime") == "No";
  TintButton(first ? 0.5f : 1.0f);
  if (Slider* slider = TransparencySlider.Get()) slider->Object().SetActive(first);
  FirstTimeSlider();
}

void Transparency::SetTransparency(float alpha) {
  PreferenceStore::Current().SetFloat("Transparency", alpha);
  // Set without notifying, or the listener added in OnCreate would call this method again.
  if (Slider* slider = TransparencySlider.Get()) slider->SetValueWithoutNotify(alpha);
  for (const auto& handle : PanelAllImagesComp)
    if (Image* image = handle.Get()) image->Color.a = alpha;
  for (const auto& handle : PanelAllTextComp)
    if (Text* text = handle.Get()) text->Color.a = alpha;
}

void Transparency::ToggleTransparencySlider() {
  AudioController::Instance()->PlaySFX("BtnClick");
  Slider* slider = TransparencySlider.Get();
  // The slider object's own active flag is the only record of open or closed.
  const bool open = slider && slider->Object().ActiveSelf();
  TintButton(open ? 1.0f : 0.5f);
  if (slider) slider->Object().SetActive(!open);
}

void Transparency::FirstTimeSlider() {
  PreferenceStore& prefs = PreferenceStore::Current();
  if (prefs.GetString("TransparencyFirstTime") == "No") prefs.SetString("TransparencyFirstTime", "Yes");
}

void Transparency::TintButton(float grey) {
  // The alpha comes from the store, so the button keeps the player's transparency when its grey
  // level changes.
  const glm::vec4 colour{grey, grey, grey, StoredControlTransparency()};
  Image* button = TransparencyButton.Get();
  if (!button) return;
  button->Color = colour;
  if (SceneObject* child = button->Object().GetChild(0))
    if (Image* image = child->GetComponent<Image>()) image->Color = colour;
}

}  // namespace dm
