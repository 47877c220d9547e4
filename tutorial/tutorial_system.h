#pragma once
// Lifts one control in front of the instruction pages: the control gets a drawing layer of
// its own (a canvas with override sorting, order 2), drawn and hit above the pages' shade
// (order 1) and below the loading and closing panels (their canvas sits higher). One control
// is lifted at a time: lifting the next puts the last back in its place.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class TutorialSystem final : public Component {
 public:
  static constexpr int FrontSortingOrder = 2;

  // The control lifted now, if any.
  ObjectHandle bringOnFront;

  // A path of this scene; an empty path only puts the last control back.
  void BringOnFront(const std::string& path);
  void BringObjectOnFront(ObjectHandle object);
};

}  // namespace dm
