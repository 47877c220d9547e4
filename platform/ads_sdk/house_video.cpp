/*
 * Builds the house video's canvas and runs it until it ends or is closed. BuildHouseVideo lays out
 * the picture, countdown, bar and buttons, then adds a HouseVideoPlayer holding the start time,
 * the length and handles to the parts it updates. Each frame the player works out the time left;
 * at zero it tells the SDK core the video was watched, while an earlier close reports that
 * instead. Both endings set done_ and destroy the canvas.
 */
#include "platform/ads_sdk/house_video.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_sdk/ads_sdk_core.h"
#include "platform/ads_sdk/ads_sdk_runtime.h"
#include "platform/ads_sdk/ads_sdk_settings.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

using Ui::Rgba;

// Null when no SDK runtime is current; the video can then still close, just without a report.
AdsSdkCore* LiveCore() {
  AdsSdkRuntime* runtime = AdsSdkRuntime::Current();
  return runtime ? &runtime->Core() : nullptr;
}

// Whole seconds, rounded up: the count never shows 0 while the reward is still to come.
std::string CountdownText(double seconds) {
  return "Reward in " + std::to_string(int(std::ceil(seconds))) + " s";
}

}  // namespace

// Derived from the start time rather than counted down, so uneven frames add no drift: started at
// 100 with a length of 15, it gives 6 at 109.
double HouseVideoPlayer::Remaining() const {
  return std::max(0.0, StartedAt + Duration - GetEngine().Time().RealTime);
}

void HouseVideoPlayer::OnFrame() {
  if (done_) return;
  if (Remaining() <= 0.0) {
    Finish();
    return;
  }
  Refresh();
}

void HouseVideoPlayer::Refresh() {
  const double remaining = Remaining();
  if (Text* text = Countdown.Get()) text->Content = CountdownText(remaining);
  // With 6 of 15 seconds left the bar stands at 0.6. A zero Duration is never divided by, as
  // OnFrame finishes the video first.
  if (Image* fill = ProgressFill.Get()) fill->SetFillAmount(float(1.0 - remaining / Duration));
}

void HouseVideoPlayer::Finish() {
  // Set before the report, so a Close or LearnMore that still reaches this object does nothing and
  // just one ending is reported.
  done_ = true;
  if (AdsSdkCore* core = LiveCore()) core->VideoWatchedToEnd();
  GetEngine().Destroy(&Object());
}

void HouseVideoPlayer::Close() {
  if (done_) return;
  done_ = true;
  if (AdsSdkCore* core = LiveCore()) core->VideoClosedEarly();
  GetEngine().Destroy(&Object());
}

void HouseVideoPlayer::LearnMore() {
  if (done_) return;
  if (AdsSdkCore* core = LiveCore()) core->VideoLeftApplication();
  if (!ClickThroughUrl.empty()) UrlOpener::Open(ClickThroughUrl);
}

ObjectHandle BuildHouseVideo(Engine& engine, const AdsSdkSettings& settings) {
  SceneObject* canvas = Ui::CreateCanvas(engine, "HouseVideo", kHouseVideoSortOrder);
  engine.MarkSurvivesSceneLoad(canvas);

  // Opaque and a pointer target: nothing of the game shows through or takes a tap.
  Ui::AddImage(Ui::CreateStretched(canvas, "Backdrop"), Rgba(0x000000));
  SceneObject* picture = Ui::CreateStretched(canvas, "Picture", 24);
  Image* sky = Ui::AddImage(picture, Rgba(0x3B2A1E), SpriteShape::Gradient);
  sky->GradientTop = Rgba(0xE8A25C);
  sky->RaycastTarget = false;
  Ui::AddText(Ui::CreateRect(picture, "Title", {0.5f, 0.5f}, {0, 70}, {1000, 140}), settings.HouseTitle, 110,
              Rgba(0xFFF4E0), TextAnchor::MiddleCenter, FontFace::Bold);
  Ui::AddText(Ui::CreateRect(picture, "Line", {0.5f, 0.5f}, {0, -40}, {1000, 60}), settings.HouseLine, 36,
              Rgba(0xFBE3C2));

  Text* countdown = Ui::AddText(Ui::CreateRect(canvas, "Countdown", {0.0f, 1.0f}, {48, -44}, {420, 50}), "", 30,
                                Rgba(0xFFFFFF), TextAnchor::MiddleLeft, FontFace::Bold);
  SceneObject* track = Ui::CreateRect(canvas, "Progress", {0.5f, 0.0f}, {0, 36}, {1180, 10});
  Ui::AddImage(track, Rgba(0xFFFFFF, 0.25f), SpriteShape::RoundedRectangle, 5)->RaycastTarget = false;
  Image* fill = Ui::AddImage(Ui::CreateStretched(track, "Fill"), Rgba(0xF6C453), SpriteShape::RoundedRectangle, 5);
  fill->Fill = FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  fill->RaycastTarget = false;

  Button* close = Ui::CreateButton(canvas, "Close", "CLOSE", {1.0f, 1.0f}, {-40, -36}, {170, 60}, Rgba(0x000000, 0.6f), 26);
  Button* learnMore =
      Ui::CreateButton(canvas, "LearnMore", "LEARN MORE", {1.0f, 0.0f}, {-40, 70}, {240, 64}, Rgba(0x3FA34D), 26);
  learnMore->Object().SetActive(!settings.ClickThroughUrl.empty());

  auto* player = canvas->AddComponent<HouseVideoPlayer>();
  player->StartedAt = engine.Time().RealTime;
  // Taken once here, so later changes to the settings leave a running video alone.
  player->Duration = settings.VideoSeconds;
  player->ClickThroughUrl = settings.ClickThroughUrl;
  player->Countdown = countdown->HandleAs<Text>();
  player->ProgressFill = fill->HandleAs<Image>();
  countdown->Content = CountdownText(settings.VideoSeconds);

  // The listeners hold a handle, not the raw pointer, and look the player up at each click, so a
  // click after it is gone does nothing.
  const ComponentHandle<HouseVideoPlayer> target = player->HandleAs<HouseVideoPlayer>();
  close->OnClick.AddListener([target] {
    if (HouseVideoPlayer* p = target.Get()) p->Close();
  });
  learnMore->OnClick.AddListener([target] {
    if (HouseVideoPlayer* p = target.Get()) p->LearnMore();
  });
  return canvas->Handle();
}

}  // namespace dm
