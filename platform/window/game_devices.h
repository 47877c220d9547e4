#pragma once
// Game controllers (SDL's controller API with its built-in mapping database, plus
// assets/gamecontrollerdb.txt when present) and the accelerometer, opened as they appear.
#include <map>

#include <SDL.h>

namespace dm {

class GameDevices {
 public:
  GameDevices() = default;
  ~GameDevices();
  GameDevices(const GameDevices&) = delete;
  GameDevices& operator=(const GameDevices&) = delete;

  // Loads the extra mappings and opens what is connected now.
  void Open();
  void Close();
  // Device arrivals and departures, and accelerometer readings into InputState.
  void HandleEvent(const SDL_Event& event);

 private:
  void OpenController(int deviceIndex);
  void OpenSensors();
  void UpdateConnected();

  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  SDL_Sensor* accelerometer_ = nullptr;
};

}  // namespace dm
