#pragma once
// The house video: what the local SDK shows for a loaded rewarded video. It covers the screen
// under its own canvas, above every game canvas, with a countdown, a progress bar, a close
// button and a "learn more" link. Watched to the end it reports the reward and closes itself;
// closed early it reports only the close.
//
//   HouseVideo (canvas)
//     Backdrop, Picture/Title, Picture/Line, Countdown, Progress/Fill, Close, LearnMore
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Engine;
class Image;
class Text;
struct AdsSdkSettings;

inline constexpr int kHouseVideoSortOrder = 30000;

class HouseVideoPlayer : public Component {
 public:
  double StartedAt = 0.0;  // engine real time
  double Duration = 15.0;
  std::string ClickThroughUrl;
  ComponentHandle<Text> Countdown;
  ComponentHandle<Image> ProgressFill;

  double Remaining() const;
  // The player's close button: before the end, no reward.
  void Close();
  void LearnMore();

  void OnFrame() override;

 private:
  void Refresh();
  void Finish();
  bool done_ = false;
};

// Builds the video on the engine's current scene; it survives scene loads until it closes.
ObjectHandle BuildHouseVideo(Engine& engine, const AdsSdkSettings& settings);

}  // namespace dm
