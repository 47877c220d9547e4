/*
 * Opens game controllers and the first usable accelerometer through SDL and keeps InputState told
 * of what is connected. Open handles the devices present at that moment; HandleEvent then follows
 * arrivals, departures and sensor readings. Controllers are kept by SDL instance id, which stays
 * the same while a device is connected, unlike its device index. Writes to InputState are skipped
 * when there is no current engine.
 */
#include "platform/window/game_devices.h"

#include <filesystem>

#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input_state.h"

namespace dm {
namespace {
// The input of the engine in use; none once the session's engine has gone (the devices close
// again as they are destroyed, after it).
InputState* Input() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &InputState::Of(*engine) : nullptr;
}
}  // namespace

GameDevices::~GameDevices() { Close(); }

void GameDevices::Open() {
  // The mappings are loaded before the joysticks are looked at, because SDL treats a joystick as a
  // game controller only if it has a mapping for it.
  const std::filesystem::path mappings = Assets::Root() / "gamecontrollerdb.txt";
  std::error_code ec;
  if (std::filesystem::exists(mappings, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(mappings.string().c_str());
    if (added < 0)
      Log::Warning("input", "cannot read controller mappings from " + mappings.string() + ": " + SDL_GetError());
    else
      Log::Info("input", std::to_string(added) + " controller mappings from " + mappings.string());
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  OpenSensors();
}

// Can be called repeatedly: the map is emptied and the sensor pointer nulled, so a second call,
// such as the destructor's, closes nothing twice.
void GameDevices::Close() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
  UpdateConnected();
  if (InputState* input = Input()) input->HasTilt = false;
}

void GameDevices::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL also reports controllers that were present at startup as added, so one that Open has
  // already opened can arrive here again.
  if (controllers_.count(id)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning("input", std::string("cannot open a game controller: ") + SDL_GetError());
    return;
  }
  controllers_[id] = controller;
  Log::Info("input", std::string("game controller: ") + (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?"));
  UpdateConnected();
}

void GameDevices::OpenSensors() {
  // Stops at the first accelerometer that opens; one that fails to open leaves the pointer null
  // and the search goes on.
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
  if (InputState* input = Input()) input->HasTilt = accelerometer_ != nullptr;
}

void GameDevices::UpdateConnected() {
  if (InputState* input = Input()) input->PadConnected = !controllers_.empty();
}

void GameDevices::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL puts the device index in `which`; for a removed one it is the
      // instance id, the key of controllers_.
      OpenController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // Without this, a button or stick held while unplugging would stay held. The fields are
        // not kept per controller, so the removal clears them for the remaining ones too.
        if (InputState* input = Input()) {
          input->PadAxes.fill(0.0f);
          input->PadButtonsHeld.clear();
        }
        UpdateConnected();
      }
      break;
    case SDL_SENSORUPDATE:
      if (accelerometer_ && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
        if (InputState* input = Input()) input->Tilt = {event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]};
      break;
    default:
      break;
  }
}

}  // namespace dm
