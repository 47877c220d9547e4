#pragma once
// The loading screen: on the first runs it tells the introduction line by line and waits for
// the continue button; then it waits two seconds and loads the tutorial drive or the menu.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/handle.h"

namespace dm {

class GameLoading : public Component {
 public:
  ObjectHandle AboutUsPanel;
  ObjectHandle LoadingPanel;
  ObjectHandle LetsGo;
  std::vector<std::string> Dialogues;
  ComponentHandle<Text> Dialoguetext;
  std::int32_t dialoguenumber = 0;

  GameLoading();
  void OnCreate() override;
  // The continue button's operation (assets/scenes/game_loading.json).
  void LetsGoOn();

 private:
  Sequence TellAboutUs();
  Sequence LoadSceneCo();
};

}  // namespace dm
