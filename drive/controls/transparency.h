#pragma once
// The on-screen controls' transparency: a toggle button that opens a slider, and the slider's
// value as the alpha of every listed image and text (stored as "Transparency"). The slider is
// open the first time such a panel is made in the game's life ("TransparencyFirstTime") and
// closed on every later one; the toggle is grey while the slider is open.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Image;
class Slider;
class Text;

class Transparency final : public Component {
 public:
  ComponentHandle<Image> TransparencyButton;
  ComponentHandle<Slider> TransparencySlider;
  std::vector<ComponentHandle<Image>> PanelAllImagesComp;
  std::vector<ComponentHandle<Text>> PanelAllTextComp;
  // The scene's lists (each path with everything under it), resolved when created.
  std::vector<std::string> PanelAllImagesCompPaths, PanelAllTextCompPaths;

  void OnCreate() override;
  void SetTransparency(float alpha);
  void ToggleTransparencySlider();
  void FirstTimeSlider();

 private:
  void TintButton(float grey);
};

}  // namespace dm
