#pragma once
// The drive's keyboard and game controller beyond the pedals and steering: each cockpit
// command's key and button (from the key map) sent to PlayController.OnBtnClick, the help
// overlay that lists them (F1 or the controller's Start), and the automatic gear choice:
// holding the brake at a standstill selects "Reverse", the gas at a standstill in reverse
// selects "Drive". While the driving panel is up and the help is closed, the arrow keys and
// the d-pad belong to driving and never move the interface focus.
#include <string>
#include <vector>

#include "drive/controls/drive_key_map.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class PlayController;
struct InputState;

class DriveCommands final : public Component {
 public:
  ComponentHandle<PlayController> Controller;
  ObjectHandle PlayPanel;    // driving while it is shown and time runs
  ObjectHandle HelpOverlay;  // the help panel
  ObjectHandle HelpRows;     // where the help lines are laid out
  float StandstillKmh = 1.0f;
  float GearHoldSeconds = 0.3f;  // the pedal is held this long at a standstill first

  const DriveKeyMap& Map() const { return map_; }
  // The commands sent so far this drive, oldest first (for scripts).
  const std::vector<std::string>& Sent() const { return sent_; }
  bool IsDriving() const;
  bool IsHelpOpen() const;
  void ToggleHelp();

  void OnCreate() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Send(const std::string& command);
  void SendPressedCommands(const InputState& input);
  void ChooseGear(double dt);
  void BuildHelpRows();

  DriveKeyMap map_;
  std::vector<std::string> sent_;
  double gearHeld_ = 0.0;
  bool gearLatched_ = false;  // a pedal that chose a gear must be let go before it chooses again
};

// Whether a chord is pressed now: its last part went down this frame and the others are held.
bool ChordPressed(const std::string& chord, const InputState& input, bool pad);

}  // namespace dm
