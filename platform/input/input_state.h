#pragma once
// What the player is doing with keys, game controller, pointers and the device's tilt, as
// plain data. The window host writes it from its events before each frame; driving code reads
// it, and reads it the same way headless, where it stays at rest unless a test sets it.
#include <array>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace dm {

class Engine;

enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

struct InputState {
  // Physical keys by name, layout-independent (the key where W sits on a US keyboard is "W"):
  // "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "LeftShift", "RightShift",
  // "LeftCtrl", "Return", "Escape", "Tab", "F1", "1"...
  std::set<std::string, std::less<>> KeysHeld;
  std::set<std::string, std::less<>> KeysPressed;  // went down since the last frame

  // Controller buttons by name: "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick",
  // "RightStick", "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight".
  std::set<std::string, std::less<>> PadButtonsHeld;
  std::set<std::string, std::less<>> PadButtonsPressed;
  // Sticks in -1..1 (x right, y down, as the controller reports), triggers in 0..1.
  std::array<float, 6> PadAxes{};
  bool PadConnected = false;

  // The accelerometer in m/s², gravity included, in the device's own axes; HasTilt is false on
  // a machine without one (steer with keys or a pad there).
  glm::vec3 Tilt{0.0f};
  bool HasTilt = false;

  // Pointers that went down on no widget drag the camera: movement this frame in pixels
  // (y down) and whether one is down now. Scroll is wheel notches this frame (up positive).
  glm::vec2 DragDelta{0.0f};
  bool Dragging = false;
  float Scroll = 0.0f;
  glm::ivec2 ScreenSize{0};  // the drawable, in pixels

  bool IsKeyHeld(std::string_view name) const { return KeysHeld.find(name) != KeysHeld.end(); }
  bool WasKeyPressed(std::string_view name) const { return KeysPressed.find(name) != KeysPressed.end(); }
  bool IsPadButtonHeld(std::string_view name) const { return PadButtonsHeld.find(name) != PadButtonsHeld.end(); }
  bool WasPadButtonPressed(std::string_view name) const {
    return PadButtonsPressed.find(name) != PadButtonsPressed.end();
  }
  float Axis(PadAxis axis) const { return PadAxes[static_cast<std::size_t>(axis)]; }

  // Drops what lasts one frame (presses, drag and scroll); the host calls it before each
  // frame's events.
  void BeginFrame();
  // Back to rest: nothing held, nothing pressed.
  void ReleaseAll();
  // The window lost focus: no key may stay down, but what was pressed this frame before the
  // focus went still happened (a quick tap just as another window opens counts).
  void ReleaseHeld();

  // An engine's input, kept in its services: the window feeds its own engine's, and a second
  // engine (a headless one beside the window) stays at rest.
  static InputState& Of(Engine& engine);
  // That of the engine in use.
  static InputState& Current();
};

// How interface navigation shares keys with driving. The drive can turn DrivingKeysNavigate off
// so that the arrow keys only steer and Space only brakes, leaving Tab, Return and the pad's
// d-pad to move and confirm the focus.
struct NavigationOptions {
  bool DrivingKeysNavigate = true;
  static NavigationOptions& Of(Engine& engine);  // kept in the engine's services
  static NavigationOptions& Current();            // of the engine in use
};

}  // namespace dm
