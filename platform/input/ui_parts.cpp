#include "platform/input/ui_parts.h"

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_effects.h"

namespace dm {
namespace {

UiPartKind Classify(const Component& c) {
  if (dynamic_cast<const RectTransform*>(&c)) return UiPartKind::RectTransform;
  if (dynamic_cast<const Image*>(&c)) return UiPartKind::Image;
  if (dynamic_cast<const Text*>(&c)) return UiPartKind::Text;
  if (dynamic_cast<const Button*>(&c)) return UiPartKind::Button;
  if (dynamic_cast<const Outline*>(&c)) return UiPartKind::Outline;
  if (dynamic_cast<const Shadow*>(&c)) return UiPartKind::Shadow;
  if (dynamic_cast<const Slider*>(&c)) return UiPartKind::Slider;
  if (dynamic_cast<const Canvas*>(&c)) return UiPartKind::Canvas;
  return UiPartKind::Other;
}

}  // namespace

UiPartKind KindOf(const Component& component) {
  // A component's class never changes, so the first answer stands; the slot keeps the kind
  // plus one, leaving 0 for "not worked out yet".
  if (const std::uint8_t cached = component.CachedUiKind()) return static_cast<UiPartKind>(cached - 1);
  const UiPartKind kind = Classify(component);
  component.CacheUiKind(static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) + 1));
  return kind;
}

}  // namespace dm
