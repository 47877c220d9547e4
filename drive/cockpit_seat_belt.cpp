// The seat belt. The truck runs the watch every physics step (while StopTruckVol is clear and
// the belt open) and calls StartSeatBeltWarning above 10 km/h and StopSeatBeltWarning at 10
// km/h or less; the chime repeats every 4 s and the icon blinks red and white until then.
// Once fastened, the belt stays so for the drive.
#include "drive/play_controller.h"
#include "platform/engine/graphic.h"

namespace dm {
namespace {

constexpr double ChimeEverySeconds = 4.0;
constexpr double BlinkSeconds = 0.5;

}  // namespace

void PlayController::TintSeatBelt(glm::vec4 color) {
  if (Text* icon = SeatbeltImage.Get()) icon->Color = {color.r, color.g, color.b, ControlsAlpha()};
}

void PlayController::StartSeatBeltWarning() {
  IsCheckingSeatBelt = true;
  StartSequence("FastenSeatBeltCo");
  StartSequence("SeatBeltBlinking");
}

void PlayController::StopSeatBeltWarning() {
  IsCheckingSeatBelt = false;
  StopSequence("FastenSeatBeltCo");
  StopSequence("SeatBeltBlinking");
  TintSeatBelt({1.0f, 0.0f, 0.0f, 1.0f});
}

Sequence PlayController::FastenSeatBeltCo() {
  for (;;) {
    PlayClipOn(SeatBeltAudioSource, SeatBeltWarning);
    co_await WaitRealSeconds(ChimeEverySeconds);
  }
}

Sequence PlayController::SeatBeltBlinking() {
  for (;;) {
    TintSeatBelt({1.0f, 0.0f, 0.0f, 1.0f});
    co_await WaitRealSeconds(BlinkSeconds);
    TintSeatBelt({1.0f, 1.0f, 1.0f, 1.0f});
    co_await WaitRealSeconds(BlinkSeconds);
  }
}

void PlayController::SeatBelt() {
  IsSeatBeltFastened = true;
  IsCheckingSeatBelt = false;
  StopSequence("FastenSeatBeltCo");
  StopSequence("SeatBeltBlinking");
  TintSeatBelt({0.0f, 1.0f, 0.0f, 1.0f});
  PlayClipOn(SeatBeltAudioSource, SeatBeltFastened);
}

}  // namespace dm
