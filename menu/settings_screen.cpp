// The settings screen's duties of the menu controller: sections, the graphics profile with its
// shadow, anti-aliasing and camera-distance choices (each an option row: a state text and
// option images, the chosen one red), and the three volumes.
#include <array>

#include "core/audio_controller.h"
#include "core/game_controller.h"
#include "menu/game_play_ui_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/scene_object.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/quality_settings.h"

namespace dm {
namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

// One choice of a settings row: the string kept in the preferences and the text on screen. Its
// place in the array plus one is the index used by the Current... fields and by the "Option (n)"
// children, so reordering a table changes those indices too.
struct OptionRow {
  const char* Stored;
  const char* Shown;
};
// "Custom" has no entry in `kProfiles`; it stands for a mix of single choices that no profile
// describes.
constexpr std::array<OptionRow, 5> kGraphics{{{"Low", "LOW"}, {"Medium", "MEDIUM"}, {"High", "HIGH"},
                                              {"Special", "SPECIAL"}, {"Custom", "CUSTOM"}}};
constexpr std::array<OptionRow, 4> kShadows{{{"Off", "OFF"}, {"Low", "LOW"}, {"Medium", "MEDIUM"}, {"High", "HIGH"}}};
constexpr std::array<OptionRow, 4> kAntiAliasing{{{"Off", "OFF"}, {"2X", "2X"}, {"4X", "4X"}, {"8X", "8X"}}};
constexpr std::array<OptionRow, 3> kCameraFar{{{"400m", "400m"}, {"600m", "600m"}, {"800m", "800m"}}};

// What a graphics profile sets. Each choice is held twice, as the stored string and as its 1-based
// place in the matching table, and the two have to agree: "Medium" shadows are the third row of
// `kShadows`, hence index 3.
struct Profile {
  const char* Name;
  int QualityLevel;
  const char* Shadows;
  const char* AntiAliasing;
  const char* CameraFar;
  int ShadowsIndex, AntiAliasingIndex, CameraFarIndex;
};
constexpr std::array<Profile, 4> kProfiles{{{"Low", 0, "Off", "Off", "400m", 1, 1, 1},
                                            {"Medium", 2, "Low", "2X", "400m", 2, 2, 1},
                                            {"High", 3, "Medium", "4X", "600m", 3, 3, 2},
                                            {"Special", 5, "High", "8X", "800m", 4, 4, 3}}};

void Click() { AudioController::Instance()->PlaySFX("BtnClick"); }

// Colours for an option row: red at the chosen 1-based index, white elsewhere.
std::vector<glm::vec4> Tints(std::size_t count, int chosen) {
  std::vector<glm::vec4> colors(count, kWhite);
  // An index of 0 or one past the end leaves every option white. `Tints(4, 2)` gives white, red,
  // white, white.
  if (chosen >= 1 && std::size_t(chosen) <= count) colors[std::size_t(chosen) - 1] = kRed;
  return colors;
}

// Entry i colours the child named "Option (i + 1)". A missing holder, child or image is passed
// over, so a partly built row does no harm.
void TintOptions(ObjectHandle holder, const std::vector<glm::vec4>& colors) {
  SceneObject* bg = holder.Get();
  if (!bg) return;
  for (std::size_t i = 0; i < colors.size(); ++i)
    if (SceneObject* option = bg->FindChild("Option (" + std::to_string(i + 1) + ")"))
      if (Image* image = option->GetComponent<Image>()) image->Color = colors[i];
}

// One step with one step of wrap-around; 0 when the result is outside the options by more.
template <std::size_t N>
int Step(int index, int step) {
  // With four options, 4 + 1 wraps to 1 and 1 - 1 wraps to 4, while 4 + 2 gives 0, which callers
  // take as "change nothing". A step of 0 returns a valid index unchanged, and
  // `SetGraphicsProfile` relies on that.
  index += step;
  if (index == 0) return int(N);
  if (index == int(N) + 1) return 1;
  return index >= 1 && index <= int(N) ? index : 0;
}

// Shows a stored value on its row; an unrecognised value leaves index, text and tints alone.
template <std::size_t N>
void ShowStored(const std::array<OptionRow, N>& rows, const char* key, std::int32_t& index,
                const ComponentHandle<Text>& text, ObjectHandle holder) {
  const std::string stored = PreferenceStore::Current().GetString(key);
  for (std::size_t i = 0; i < N; ++i) {
    if (stored != rows[i].Stored) continue;
    // The index is derived from the stored string, so the preferences decide and the field in
    // memory follows them.
    index = std::int32_t(i + 1);
    if (Text* t = text.Get()) t->Content = rows[i].Shown;
    TintOptions(holder, Tints(N, index));
    return;
  }
}

// Takes the 1-based place in `kShadows`, where 1 is Off; other numbers are ignored.
void ApplyShadows(int index) {
  switch (index) {
    case 1: QualitySettings::SetShadows(ShadowQuality::Disable); break;
    case 2:
      // Off disables shadows altogether, and a resolution alone would not bring them back, so they
      // are switched on first.
      QualitySettings::SetShadows(ShadowQuality::All);
      QualitySettings::SetShadowResolution(ShadowResolution::Low);
      break;
    case 3: QualitySettings::SetShadowResolution(ShadowResolution::Medium); break;
    case 4:
      QualitySettings::SetShadows(ShadowQuality::All);
      QualitySettings::SetShadowResolution(ShadowResolution::High);
      break;
    default: break;
  }
}

// Puts one value in three places: the slider, the mixer and the preferences. It is passed on
// unconverted, so the slider's range has to be in the units of the mixer parameter. A missing
// slider or group is skipped, and the value is stored all the same.
void SetVolume(AudioMixerGroup* group, const char* parameter, const char* key, float value,
               const ComponentHandle<Slider>& slider) {
  // Setting the value without notifying keeps the slider from reporting a change, which would call
  // the volume method again from within itself.
  if (Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
  if (group) group->Mixer().SetFloat(parameter, value);
  PreferenceStore::Current().SetFloat(key, value);
}

}  // namespace

// An unknown name still plays the sound but leaves the open section as it is. Each call sets
// exactly one flag, in the parameter order of `SetSections`.
void GamePlayUIController::OpenSettingSec(const std::string& secname) {
  AudioController::Instance()->PlaySFX("Transition");
  if (secname == "Display")
    SetSections(true, false, false, false, false, false);
  else if (secname == "Control")
    SetSections(false, true, false, false, false, false);
  else if (secname == "Sound")
    SetSections(false, false, true, false, false, false);
  else if (secname == "Privacy")
    SetSections(false, false, false, true, false, false);
  else if (secname == "AboutUs")
    SetSections(false, false, false, false, true, false);
  else if (secname == "Reset")
    SetSections(false, false, false, false, false, true);
}

void GamePlayUIController::SetSections(bool isdisplay, bool iscontrol, bool issound, bool isprivacy, bool isaboutus,
                                       bool isreset) {
  // Pairs each section with its tab button. The order must match `flags` below, because the loop
  // joins the two arrays by index.
  const std::array<std::pair<ObjectHandle, ComponentHandle<Button>>, 6> sections{{{DisplaySec, DisplaySecBtn},
                                                                                  {ControlSec, ControlSecBtn},
                                                                                  {SoundSec, SoundSecBtn},
                                                                                  {PrivacySec, PrivacySecBtn},
                                                                                  {AboutUsSec, AboutUsSecBtn},
                                                                                  {ResetSec, ResetSecBtn}}};
  const std::array<bool, 6> flags{isdisplay, iscontrol, issound, isprivacy, isaboutus, isreset};
  for (std::size_t i = 0; i < sections.size(); ++i) {
    SetActive(sections[i].first, flags[i]);
    // The tab of the open section cannot be pressed, while the others can.
    if (Button* tab = sections[i].second.Get()) tab->Interactable = !flags[i];
  }
}

// Stores the new choice first and then lets `SetGraphicsProfile` read it back and apply it.
// Stepping right from "SPECIAL" (4) stores "Custom", which matches no profile, so the single
// choices stay as they were.
void GamePlayUIController::ChangeGraphics(int LeftOrRight) {
  Click();
  const int index = Step<5>(CurrentGraphics, LeftOrRight);
  // Overwritten below when the step was valid. Otherwise the sum stands only until
  // `SetGraphicsProfile` ends in `SetSettings`, which resets the index from a recognised stored
  // value.
  CurrentGraphics += LeftOrRight;
  if (index) {
    CurrentGraphics = index;
    PreferenceStore::Current().SetString("Graphics", kGraphics[std::size_t(index) - 1].Stored);
  }
  SetGraphicsProfile();
}

// Works in two ways. A step of 1 or -1 is the player's own choice and turns the profile into
// "Custom"; a step of 0 comes from `SetGraphicsProfile` and only applies the index already set.
// The anti-aliasing and camera-distance methods follow the same pattern.
void GamePlayUIController::ChangeShadows(int LeftOrRight) {
  Click();
  const int index = Step<4>(CurrentShadows, LeftOrRight);
  CurrentShadows += LeftOrRight;
  if (index) {
    CurrentShadows = index;
    PreferenceStore::Current().SetString("Shadows", kShadows[std::size_t(index) - 1].Stored);
    ApplyShadows(index);
  }
  // Without this return, applying a profile such as "High" would at once overwrite it with
  // "Custom".
  if (LeftOrRight == 0) return;
  PreferenceStore::Current().SetString("Graphics", "Custom");
  // No profile is called "Custom", so this call changes no quality setting and just refreshes the
  // rows through `SetSettings`.
  SetGraphicsProfile();
}

void GamePlayUIController::ChangeAntiAliasing(int LeftOrRight) {
  Click();
  const int index = Step<4>(CurrentAntiAliasing, LeftOrRight);
  CurrentAntiAliasing += LeftOrRight;
  if (index) {
    CurrentAntiAliasing = index;
    PreferenceStore::Current().SetString("AntiAliasing", kAntiAliasing[std::size_t(index) - 1].Stored);
    // The setting counts from zero: "OFF" (1) passes 0 and "8X" (4) passes 3.
    QualitySettings::SetAntiAliasing(index - 1);
  }
  if (LeftOrRight == 0) return;
  PreferenceStore::Current().SetString("Graphics", "Custom");
  SetGraphicsProfile();
}

// Stores the choice only; unlike the other two rows, it makes no `QualitySettings` call.
void GamePlayUIController::ChangeCameraFar(int LeftOrRight) {
  Click();
  const int index = Step<3>(CurrentCameraFar, LeftOrRight);
  CurrentCameraFar += LeftOrRight;
  if (index) {
    CurrentCameraFar = index;
    PreferenceStore::Current().SetString("CameraFar", kCameraFar[std::size_t(index) - 1].Stored);
  }
  if (LeftOrRight == 0) return;
  PreferenceStore::Current().SetString("Graphics", "Custom");
  SetGraphicsProfile();
}

// Applies the stored profile and refreshes the whole screen. For "High" it sets quality level 3,
// stores "Medium", "4X" and "600m", and sets the indices to 3, 3 and 2. A name without a profile
// skips straight to the refresh.
void GamePlayUIController::SetGraphicsProfile() {
  PreferenceStore& prefs = PreferenceStore::Current();
  const std::string stored = prefs.GetString("Graphics");
  for (const Profile& profile : kProfiles) {
    if (stored != profile.Name) continue;
    // The level goes first so that the shadow and anti-aliasing calls further down have the last
    // word over whatever it brings with it.
    QualitySettings::SetQualityLevel(profile.QualityLevel, true);
    prefs.SetString("Shadows", profile.Shadows);
    prefs.SetString("AntiAliasing", profile.AntiAliasing);
    prefs.SetString("CameraFar", profile.CameraFar);
    CurrentShadows = profile.ShadowsIndex;
    CurrentAntiAliasing = profile.AntiAliasingIndex;
    CurrentCameraFar = profile.CameraFarIndex;
    // The zero steps act on the indices assigned just above, so those assignments must come first.
    ChangeShadows(0);
    ChangeAntiAliasing(0);
    ChangeCameraFar(0);
    break;
  }
  SetSettings();
}

// This and the three methods like it only recolour a row; the stored choice and the current index
// are untouched.
void GamePlayUIController::ChangeGraphicsColor(const std::vector<glm::vec4>& colors) { TintOptions(GraphicsBg, colors); }
void GamePlayUIController::ChangeShadowsColor(const std::vector<glm::vec4>& colors) { TintOptions(ShadowsBg, colors); }
void GamePlayUIController::ChangeAntiAliasingColor(const std::vector<glm::vec4>& colors) {
  TintOptions(AntiAliasingBg, colors);
}
void GamePlayUIController::ChangeCameraFarColor(const std::vector<glm::vec4>& colors) { TintOptions(CameraFarBg, colors); }

// The mixer parameter and the preference key have different names, here "MasterEx" and
// "MasterVolume"; the other two volumes follow the same scheme.
void GamePlayUIController::MasterVolume(float masterVolume) {
  SetVolume(MasterAMG, "MasterEx", "MasterVolume", masterVolume, MasterVolumeSlider);
}
void GamePlayUIController::MusicVolume(float musicVolume) {
  SetVolume(MusicAMG, "MusicEx", "MusicVolume", musicVolume, MusicVolumeSlider);
}
void GamePlayUIController::SfxVolume(float sfxVolume) {
  SetVolume(SfxAMG, "SfxEx", "SfxVolume", sfxVolume, SfxVolumeSlider);
}

// Brings the screen in line with the preferences. For the four option rows this changes only
// index, text and colours and makes no quality call.
void GamePlayUIController::SetSettings() {
  ShowStored(kGraphics, "Graphics", CurrentGraphics, GraphicsStateText, GraphicsBg);
  ShowStored(kShadows, "Shadows", CurrentShadows, ShadowsStateText, ShadowsBg);
  ShowStored(kAntiAliasing, "AntiAliasing", CurrentAntiAliasing, AntiAliasingStateText, AntiAliasingBg);
  ShowStored(kCameraFar, "CameraFar", CurrentCameraFar, CameraFarText, CameraFarBg);
  ApplyStoredControls();
  PreferenceStore& prefs = PreferenceStore::Current();
  // The volumes go through the same methods that set a new value, so this also updates the mixer
  // and writes back the value just read.
  MasterVolume(prefs.GetFloat("MasterVolume"));
  MusicVolume(prefs.GetFloat("MusicVolume"));
  SfxVolume(prefs.GetFloat("SfxVolume"));
}

void GamePlayUIController::ResetSettings() {
  // The reset has to come first: `SetSettings` reads the preferences, and in the other order the
  // screen would go on showing the old values.
  GameController::Instance()->ResetSettings();
  SetSettings();
}

}  // namespace dm
