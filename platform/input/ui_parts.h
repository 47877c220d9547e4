#pragma once
// What kind of interface component a component is, worked out once and kept on the component:
// the layout walks every object every frame, and a chain of dynamic_casts per component (each
// failed one a string compare) would cost more than the rest of the layout together.
#include <cstdint>

namespace dm {

class Component;

enum class UiPartKind : std::uint8_t { Other, RectTransform, Canvas, Button, Slider, Image, Text, Shadow, Outline };

UiPartKind KindOf(const Component& component);

struct UiPart {
  UiPartKind Kind = UiPartKind::Other;
  Component* Pointer = nullptr;
};

}  // namespace dm
