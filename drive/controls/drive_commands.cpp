/*
 * Turns key and controller chords into the command strings that the cockpit's buttons send, and
 * lists the same bindings in a help overlay. OnCreate loads the key map first, because the shared
 * driving bindings and the help rows are both taken from it. Each OnFrame settles the help
 * overlay, then whether the player is driving, and after that sends pressed commands and lets a
 * held pedal change gear. Both routes end in Send, which records the command and passes it to
 * PlayController::OnBtnClick. The help rows are built once, so a later change to the map would not
 * show in them.
 */
#include "drive/controls/drive_commands.h"

#include <algorithm>
#include <cmath>

#include "drive/play_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui_factory.h"
#include "platform/input/input_state.h"
#include "platform/vehicle/player_driver_input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace dm {
namespace {

bool Held(const InputState& input, const std::string& part, bool pad) {
  return pad ? input.IsPadButtonHeld(part) : input.IsKeyHeld(part);
}

bool Pressed(const InputState& input, const std::string& part, bool pad) {
  return pad ? input.WasPadButtonPressed(part) : input.WasKeyPressed(part);
}

// A controller part as its players call it: "LB", "D-pad up".
std::string PadCaption(const std::string& part) {
  // A part that is not in the table, such as "A", is shown under its own name.
  static const std::pair<const char*, const char*> captions[] = {
      {"LeftShoulder", "LB"}, {"RightShoulder", "RB"}, {"LeftStick", "LS click"}, {"RightStick", "RS click"},
      {"DPadUp", "D-pad up"}, {"DPadDown", "D-pad down"}, {"DPadLeft", "D-pad left"}, {"DPadRight", "D-pad right"}};
  for (const auto& [name, caption] : captions)
    if (part == name) return caption;
  return part;
}

// Alternatives are joined with " / " and the parts of a chord with "+": for a controller, "Y" and
// "LeftShoulder+DPadUp" become "Y / LB+D-pad up". An empty list gives "-".
std::string Joined(const std::vector<std::string>& names, bool pad = false) {
  std::string out;
  for (const std::string& name : names) {
    std::string chord;
    for (const std::string& part : ChordParts(name)) chord += (chord.empty() ? "" : "+") + (pad ? PadCaption(part) : part);
    out += (out.empty() ? "" : " / ") + chord;
  }
  return out.empty() ? "-" : out;
}

// "Left/Right  A/D": each left key with its right partner.
std::string Pairs(const std::vector<std::string>& left, const std::vector<std::string>& right) {
  std::string out;
  // The shorter list is padded with "-": Left and A against Right alone gives "Left/Right  A/-".
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "-", r = i < right.size() ? right[i] : "-";
    out += (out.empty() ? "" : "  ") + l + "/" + r;
  }
  return out.empty() ? "-" : out;
}

std::string AxisName(PadAxis axis) {
  switch (axis) {
    case PadAxis::LeftX: return "left stick";
    case PadAxis::LeftY: return "left stick up/down";
    case PadAxis::RightX: return "right stick";
    case PadAxis::RightY: return "right stick up/down";
    case PadAxis::TriggerLeft: return "LT";
    case PadAxis::TriggerRight: return "RT";
  }
  return "";
}

}  // namespace

// The last part must go down in this frame and the earlier ones must already be held. For
// "LeftShoulder+DPadUp", holding DPadUp and then pressing LeftShoulder does not count.
bool ChordPressed(const std::string& chord, const InputState& input, bool pad) {
  const std::vector<std::string> parts = ChordParts(chord);
  // The empty test comes first because back() and end() - 1 need at least one part. A single-part
  // chord leaves nothing for all_of to check, which counts as true.
  if (parts.empty() || !Pressed(input, parts.back(), pad)) return false;
  return std::all_of(parts.begin(), parts.end() - 1, [&](const std::string& p) { return Held(input, p, pad); });
}

void DriveCommands::OnCreate() {
  map_ = DriveKeyMap::Load();
  DrivingBindings::Of(GetEngine()) = map_.Driving;
  BuildHelpRows();
  if (SceneObject* help = HelpOverlay.Get()) help->SetActive(false);
}

void DriveCommands::OnDisable() {
  // Leaving the drive gives the arrows back to the interface.
  NavigationOptions::Of(GetEngine()).DrivingKeysNavigate = true;
}

// Needs the panel to be visible and game time to be running. PauseCo takes away both, so keys send
// no commands during a pause.
bool DriveCommands::IsDriving() const {
  const SceneObject* panel = PlayPanel.Get();
  return panel && panel->ActiveInHierarchy() && GetEngine().Time().TimeScale > 0.0;
}

bool DriveCommands::IsHelpOpen() const {
  const SceneObject* help = HelpOverlay.Get();
  return help && help->ActiveSelf();
}

void DriveCommands::ToggleHelp() {
  if (SceneObject* help = HelpOverlay.Get()) help->SetActive(!help->ActiveSelf());
}

void DriveCommands::OnFrame() {
  const InputState& input = InputState::Of(GetEngine());
  const bool helpKey = std::any_of(map_.HelpKeys.begin(), map_.HelpKeys.end(), [&](const std::string& k) { return ChordPressed(k, input, false); }) ||
                       std::any_of(map_.HelpPad.begin(), map_.HelpPad.end(), [&](const std::string& b) { return ChordPressed(b, input, true); });
  // One condition and one toggle: a help key and Escape in the same frame do not cancel each other
  // out. Escape and B can close the help but not open it.
  if (helpKey || (IsHelpOpen() && (input.WasKeyPressed("Escape") || input.WasPadButtonPressed("B")))) ToggleHelp();
  // Worked out after the toggle, so the frame that opens the help already counts as not driving.
  const bool driving = IsDriving() && !IsHelpOpen();
  NavigationOptions::Of(GetEngine()).DrivingKeysNavigate = !driving;
  if (!driving) {
    // Drops a half-finished hold, so time gathered before a pause or the help does not count
    // towards a gear change afterwards.
    gearHeld_ = 0.0;
    return;
  }
  // The press that closes the help must not also send a command bound to the same chord.
  if (!helpKey) SendPressedCommands(input);
  ChooseGear(GetEngine().Time().DeltaTime);
}

void DriveCommands::SendPressedCommands(const InputState& input) {
  // Of the bindings a press completes, the longest chord wins: "LeftShoulder+DPadUp" does not
  // also send what DPadUp alone sends.
  for (bool pad : {false, true}) {
    std::vector<std::pair<const KeyCommand*, std::vector<std::string>>> hits;
    for (const KeyCommand& command : map_.Commands)
      for (const std::string& chord : pad ? command.Pad : command.Keys)
        if (ChordPressed(chord, input, pad)) hits.push_back({&command, ChordParts(chord)});
    // Group by the pressed (last) part; send the longest chord of each group.
    std::vector<std::string> triggers;
    // Two different parts pressed in the same frame form two groups, and each group sends its own
    // command.
    for (const auto& hit : hits)
      if (std::find(triggers.begin(), triggers.end(), hit.second.back()) == triggers.end()) triggers.push_back(hit.second.back());
    for (const std::string& trigger : triggers) {
      const KeyCommand* best = nullptr;
      std::size_t bestParts = 0;
      // With chords of equal length the strict comparison keeps the first, so the order in
      // map_.Commands decides.
      for (const auto& [command, parts] : hits)
        if (parts.back() == trigger && parts.size() > bestParts) {
          best = command;
          bestParts = parts.size();
        }
      if (best) Send(best->Command);
    }
  }
}

// Recorded before the controller is looked up, so Sent() also lists commands that had no
// controller to go to.
void DriveCommands::Send(const std::string& command) {
  sent_.push_back(command);
  if (PlayController* controller = Controller.Get()) controller->OnBtnClick(command);
}

// Changes gear when the opposing pedal is held at a standstill for GearHoldSeconds. The time
// counts without a break: letting go or rolling faster than StandstillKmh starts it again from
// zero.
void DriveCommands::ChooseGear(double dt) {
  PlayController* controller = Controller.Get();
  VehicleController* truck = controller ? controller->Truck() : nullptr;
  if (!truck || truck->IsKinematic()) return;
  const DriverInput pedals = ReadPlayerDriverInput();
  const bool reverse = truck->Direction() < 0;
  // The pedal that would carry on into the other gear: the brake going forward, the gas
  // (which brakes in reverse) going back.
  const bool pushing = reverse ? pedals.Throttle > 0.5f : pedals.Brake > 0.5f;
  // Easing the pedal to 0.5 or less is what releases the latch for the next change.
  if (!pushing) {
    gearLatched_ = false;
    gearHeld_ = 0.0;
    return;
  }
  if (gearLatched_ || std::abs(truck->ForwardSpeed()) > StandstillKmh) {
    gearHeld_ = 0.0;
    return;
  }
  gearHeld_ += dt;
  if (gearHeld_ < GearHoldSeconds) return;
  // Without the latch, holding both pedals at a standstill would swap the gear back and forth,
  // once per GearHoldSeconds.
  gearLatched_ = true;
  gearHeld_ = 0.0;
  Send(reverse ? "Drive" : "Reverse");
}

void DriveCommands::BuildHelpRows() {
  SceneObject* rows = HelpRows.Get();
  if (!rows) return;
  struct Line {
    std::string Label, Keys, Pad;
  };
  const DrivingBindings& d = map_.Driving;
  std::vector<Line> lines = {
      {"Gas", Joined(d.ThrottleKeys), AxisName(d.ThrottleAxis)},
      {"Brake, hold: reverse", Joined(d.BrakeKeys), AxisName(d.BrakeAxis)},
      {"Steer", Pairs(d.SteerLeftKeys, d.SteerRightKeys), AxisName(d.SteerAxis)},
      {"Hand brake", Joined(d.HandBrakeKeys), Joined(d.HandBrakePadButtons, true)},
  };
  for (const KeyCommand& command : map_.Commands)
    lines.push_back({command.Label, Joined(command.Keys), Joined(command.Pad, true)});
  lines.push_back({"This help", Joined(map_.HelpKeys), Joined(map_.HelpPad, true)});

  // Two columns of rows, filled top to bottom then left to right.
  const std::size_t perColumn = (lines.size() + 1) / 2;
  const glm::vec4 ink{0.96f, 0.94f, 0.88f, 1.0f}, key{1.0f, 0.82f, 0.35f, 1.0f}, pad{0.6f, 0.85f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // With 5 lines perColumn is 3: rows 0 to 2 fill the left column, and row 4 lands at x 575, y
    // -42. The 42 step leaves a gap of 2 between rows 40 high.
    const float x = i < perColumn ? 0.0f : 575.0f;
    const float y = -float(i % perColumn) * 42.0f;
    SceneObject* row = Ui::CreateRect(rows, "Row (" + std::to_string(i + 1) + ")", {0.0f, 1.0f}, {x, y}, {480, 40});
    auto* rect = row->GetComponent<RectTransform>();
    // The pivot is moved to the top left so that x and y place that corner of the row.
    rect->Pivot = {0.0f, 1.0f};
    auto cell = [&](const char* name, const std::string& content, float left, float width, glm::vec4 colour, FontFace face) {
      SceneObject* c = Ui::CreateRect(row, name, {0.0f, 0.5f}, {left, 0}, {width, 40});
      c->GetComponent<RectTransform>()->Pivot = {0.0f, 0.5f};
      Text* text = Ui::AddText(c, content, 20, colour, TextAnchor::MiddleLeft, face);
      // Wrapped text would run into the neighbouring rows, so long content stays on one line.
      text->Wrap = false;
    };
    cell("Label", lines[i].Label, 0, 218, ink, FontFace::Regular);
    cell("Keys", lines[i].Keys, 222, 172, key, FontFace::Bold);
    // This cell ends at 398 + 167 = 565, beyond the row's own width of 480 but short of the second
    // column at 575. Widening it by more than 10 would make the columns overlap.
    cell("Pad", lines[i].Pad, 398, 167, pad, FontFace::Bold);
  }
}

}  // namespace dm
