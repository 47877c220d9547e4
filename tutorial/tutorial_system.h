#pragma once
// Lifts the controls a page teaches in front of the instruction pages: each gets a drawing
// layer of its own (a canvas with override sorting, order 2), drawn and hit above the pages'
// shade (order 1) and below the loading and closing panels (their canvas sits higher). One
// page's controls are lifted at a time: lifting the next puts the last back in their place.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class TutorialSystem final : public Component {
 public:
  static constexpr int FrontSortingOrder = 2;

  // The first control lifted now, if any.
  ObjectHandle bringOnFront;

  // Paths of this scene split by ";" (a pedal pair, the wheel and the arrows); an empty path
  // only puts the last controls back.
  void BringOnFront(const std::string& paths);
  void BringObjectOnFront(ObjectHandle object);

 private:
  void PutBack();
  void Lift(ObjectHandle handle);

  std::vector<ObjectHandle> lifted_;
};

}  // namespace dm
