/*
 * Tints a picker's option images with colours the caller passes, and switches each holder's
 * pictures by the stored side. A missing child or holder is skipped while the others are still
 * updated.
 */
#include "core/control_side_pictures.h"

#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"

namespace dm {

void TintControlSideOptions(ObjectHandle picker, glm::vec4 first, glm::vec4 second) {
  SceneObject* bg = picker.Get();
  if (!bg) return;
  if (SceneObject* one = bg->FindChild("Option (1)"))
    if (Image* image = one->GetComponent<Image>()) image->Color = first;
  if (SceneObject* two = bg->FindChild("Option (2)"))
    if (Image* image = two->GetComponent<Image>()) image->Color = second;
}

void ShowStoredControlSide(std::initializer_list<ObjectHandle> holders) {
  // Exactly "Left" selects the left picture; any other stored text selects the right one.
  const bool left = PreferenceStore::Current().GetString("ControlSide") == "Left";
  for (ObjectHandle holder : holders) {
    SceneObject* sides = holder.Get();
    if (!sides) continue;
    if (SceneObject* l = sides->FindChild("Left")) l->SetActive(left);
    if (SceneObject* r = sides->FindChild("Right")) r->SetActive(!left);
  }
}

}  // namespace dm
