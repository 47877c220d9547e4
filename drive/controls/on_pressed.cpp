/*
 * Each press starts two tweens, a tint on the images and one pulse of the outline, and the release
 * undoes both: the images fade back to white at the player's stored transparency, and the outline
 * is hidden at its recorded scale.
 */
#include "drive/controls/on_pressed.h"

#include "core/control_transparency.h"
#include "drive/controls/scene_paths.h"
#include "platform/engine/graphic.h"
#include "platform/tween/tweens.h"

namespace dm {
void OnPressed::OnCreate() {
  if (ImagesToEffect.empty()) ImagesToEffect = ResolveSubtrees<Image>(Object(), ImagesToEffectPaths);
  if (SceneObject* outline = Outline.Get()) {
    outline->SetActive(false);
    // Recorded before any pulse, since OnUp restores this scale.
    NormalScale = outline->GetTransform().LocalScale();
  }
}

void OnPressed::OnDown() {
  if (SceneObject* outline = Outline.Get()) {
    outline->SetActive(true);
    Tweens::Kill(*outline);
    // The tween can outlast the button, so its callback holds a handle and not this.
    const ComponentHandle<OnPressed> self = HandleAs<OnPressed>();
    Tweens::Scale(*outline, OutlineScale, OutlineScaleDuration).OnComplete([self] {
      if (OnPressed* pressed = self.Get()) pressed->OutlineOff();
    });
  }
  for (const auto& handle : ImagesToEffect) Tweens::Color(handle.Get(), ColorToApply, ColorApplyDuration);
}

void OnPressed::OnUp() {
  if (SceneObject* outline = Outline.Get()) {
    outline->SetActive(false);
    outline->GetTransform().SetLocalScale(NormalScale);
  }
  const glm::vec4 rest{1.0f, 1.0f, 1.0f, StoredControlTransparency()};
  for (const auto& handle : ImagesToEffect) Tweens::Color(handle.Get(), rest, ColorApplyDuration);
}

void OnPressed::OutlineOff() {
  if (SceneObject* outline = Outline.Get()) outline->SetActive(false);
}

}  // namespace dm
