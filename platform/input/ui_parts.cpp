#include "platform/input/ui_parts.h"

#include <unordered_map>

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
  // Ids are never reused within a run, so an entry never goes stale; the table is only
  // emptied now and then so that the dead do not pile up.
  thread_local std::unordered_map<std::uint64_t, UiPartKind> kinds;
  if (auto it = kinds.find(component.Id()); it != kinds.end()) return it->second;
  if (kinds.size() > 65536) kinds.clear();
  const UiPartKind kind = Classify(component);
  kinds.emplace(component.Id(), kind);
  return kind;
}

}  // namespace dm
