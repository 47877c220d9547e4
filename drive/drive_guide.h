#pragma once
// What a player needs beyond the driving panel's figures: where the finish is (a pointer and
// the distance), and in Tough mode how the load is doing, piece by piece, from the physics:
// secured (still where it was loaded), loose (shifted on the bed) or lost (off the truck).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Text;
class PlayController;

enum class CargoState { Secured, Loose, Lost };

class DriveGuide final : public Component {
 public:
  static constexpr float LooseMetres = 0.25f;  // moved this far from its place on the bed
  // A loose load settles into the bed for a moment after it is let go: its places are where it
  // lies once that is over.
  static constexpr double SettleSeconds = 2.5;

  ComponentHandle<PlayController> Controller;
  ObjectHandle Pointer;  // turned on screen towards the finish, relative to the truck's heading
  ComponentHandle<Text> PointerText;
  ObjectHandle CargoPanel;  // shown in Tough mode
  ComponentHandle<Text> CargoText;
  ObjectHandle CargoPieces;  // one small square a piece is laid out here, coloured by its state

  // The loaded pieces' states, in load order.
  const std::vector<CargoState>& States() const { return states_; }
  static CargoState StateOf(glm::vec3 placeOnBed, glm::vec3 nowOnBed, bool onTruck);

  void OnFrame() override;

 private:
  void TrackCargo();
  void PointToFinish();
  void ShowPieces();

  struct Piece {
    ObjectHandle Object;
    glm::vec3 Place{0.0f};  // in the truck's frame, when first seen
  };
  std::vector<Piece> pieces_;
  ObjectHandle loadedKind_;
  double settledAt_ = 0.0;  // game time
  std::vector<CargoState> states_;
  std::vector<CargoState> shown_;  // what the squares show, so they are recoloured only on a change
};

}  // namespace dm
