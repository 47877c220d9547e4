// The settings screen: six sections behind tabs. Display holds four option rows, Control the
// steering scheme with previews of the on-screen controls on the chosen side and their
// transparency, Sound three volume sliders in decibels, then the privacy and about texts and
// the reset.
#include "menu/game_play_ui_controller.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_factory.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui_draw/icons.h"

namespace dm {
namespace {

using namespace MenuUi;
using Ui::Rgba;
using Menu = ComponentHandle<GamePlayUIController>;

// Volume sliders run from -50 dB to +10 dB; the bottom stop is silence, which the mixer reaches
// at -80 dB, so a player can mute a group without the slider's travel being mostly inaudible.
constexpr float kVolumeFloor = -50.0f;
constexpr float kVolumeTop = 10.0f;
// The floor and the silence level are repeated in menu_scene_setup.cpp, where SliderVolume does
// the same mapping for sliders bound by name. Change both places together, or the two kinds of
// slider will mute differently.
constexpr float kSilence = -80.0f;

// Makes the area that one tab shows. The left inset of 256 clears the tab column, which starts at
// 24 and is 208 wide, and leaves a gap of 24; the top inset of 110 lines up with the column's top.
// In the 912 by 676 card this leaves 632 by 542, so rows 620 wide fit, and the lowest row has to
// end within 542.
SceneObject* Section(SceneObject* card, const char* name) {
  SceneObject* section = Ui::CreateStretched(card, name);
  section->GetComponent<RectTransform>()->Stretch(256, 24, 24, 110);
  return section;
}

// A row: a label, a left arrow, the state text over its option pills, a right arrow.
void OptionRow(SceneObject* section, const char* name, const char* label, int options, float y, Menu menu,
               void (GamePlayUIController::*step)(int), ComponentHandle<Text>& stateText, ObjectHandle& holder) {
  // Rows hang from the section's top left corner, so y is zero or negative and grows downwards.
  // Inside the row, positions are measured from the middle of its left edge.
  SceneObject* row = Ui::CreateRect(section, name, {0.0f, 1.0f}, {0, y}, {620, 96});
  // The label's 196 units end just before the left arrow at 200. Wrapping is off so that a long
  // caption stays on one line.
  CreateLabel(row, "Label", label, {0.0f, 0.5f}, {0, 0}, {196, 60}, 21, Ink(), TextAnchor::MiddleLeft, FontFace::Bold)->Wrap = false;
  Button* left = CreateIconButton(row, "Left", Icons::ChevronLeft, {0.0f, 0.5f}, {200, 0}, Neutral());
  Button* right = CreateIconButton(row, "Right", Icons::ChevronRight, {0.0f, 0.5f}, {540, 0}, Neutral());
  // The handle is captured by value and resolved at the click, so a button that outlives the
  // controller does nothing. The step is a member pointer, which lets one row builder serve
  // different settings; the arrows differ just in passing -1 or +1.
  OnClick(left, [menu, step] {
    if (auto* m = menu.Get()) (m->*step)(-1);
  });
  OnClick(right, [menu, step] {
    if (auto* m = menu.Get()) (m->*step)(+1);
  });
  // The text starts empty because the row does not know the current setting. The controller writes
  // it through stateText, which refers to one of its own members.
  Text* state = CreateLabel(row, "State", "", {0.0f, 0.5f}, {296, 14}, {228, 48}, 30, Gold(), TextAnchor::MiddleCenter,
                            FontFace::Bold);
  stateText = state->HandleAs<Text>();
  const float pill = 30.0f, gap = 10.0f;
  // Pills are centred under the state text, which starts at 296 and is 228 wide. Five options need
  // 5 * 30 + 4 * 10 = 190, so the strip starts at 296 + 19 = 315; three need 110 and start at 355.
  const float width = float(options) * pill + float(options - 1) * gap;
  SceneObject* bg = Ui::CreateRect(row, "Bg", {0.0f, 0.5f}, {296 + (228 - width) / 2, -26}, {width, 12});
  for (int i = 0; i < options; ++i) {
    // Object names count from 1 while positions count from 0: the first pill is "Option (1)" at x
    // 0, the second "Option (2)" at x 40.
    SceneObject* option = Ui::CreateRect(bg, "Option (" + std::to_string(i + 1) + ")", {0.0f, 0.5f},
                                         {float(i) * (pill + gap), 0}, {pill, 12});
    Ui::AddImage(option, {1, 1, 1, 1}, SpriteShape::RoundedRectangle, 6)->RaycastTarget = false;
  }
  holder = bg->Handle();
}

// Rows are 136 apart, 96 for the row and 40 of space. The fourth starts at -408 and ends at 504,
// inside the section's 542, so a fifth at this spacing would not fit.
void DisplaySection(SceneObject* card, GamePlayUIController& m, Menu menu) {
  SceneObject* section = Section(card, "DisplaySec");
  OptionRow(section, "Graphics", "GRAPHICS", 5, 0, menu, &GamePlayUIController::ChangeGraphics, m.GraphicsStateText,
            m.GraphicsBg);
  OptionRow(section, "Shadows", "SHADOWS", 4, -136, menu, &GamePlayUIController::ChangeShadows, m.ShadowsStateText,
            m.ShadowsBg);
  OptionRow(section, "AntiAliasing", "SMOOTHING", 4, -272, menu, &GamePlayUIController::ChangeAntiAliasing,
            m.AntiAliasingStateText, m.AntiAliasingBg);
  OptionRow(section, "CameraFar", "DISTANCE", 3, -408, menu, &GamePlayUIController::ChangeCameraFar,
            m.CameraFarText, m.CameraFarBg);
  m.DisplaySec = section->Handle();
}

// A small picture of the drive's screen with its controls on one side: what the drive will
// show for this scheme.
void SidePreview(SceneObject* holder, const char* side, const char* scheme) {
  // The comparison goes through std::string because comparing two char pointers would compare
  // addresses. A side other than "Left" is drawn as the right one.
  const bool left = std::string(side) == "Left";
  SceneObject* screen = Ui::CreateStretched(holder, side);
  Ui::AddImage(screen, Rgba(0x0E1A24), SpriteShape::RoundedRectangle, 10)->RaycastTarget = false;
  // Glyphs are Text components, and that matters: PreviewTransparency looks for Text under the
  // holder and sets its alpha, so the controls fade while the screen's background image stays. The
  // 0.9 here lasts until that first runs.
  auto glyph = [screen](const char* name, Icons::Icon icon, float anchorX, float x, float size) {
    SceneObject* o = Ui::CreateRect(screen, name, {anchorX, 0.0f}, {x, 8}, {size, size});
    Ui::AddText(o, std::string(icon), size * 0.8f, {1, 1, 1, 0.9f}, TextAnchor::MiddleCenter, FontFace::Icons);
  };
  // The pedals take the edge opposite the steering, and inward flips the offsets so they point
  // into the picture. With "Left" the gas glyph is anchored at the right edge with offset -8; with
  // "Right" it is at the left edge with +8.
  const float steerAnchor = left ? 0.0f : 1.0f;
  const float pedalAnchor = left ? 1.0f : 0.0f;
  const float inward = left ? 1.0f : -1.0f;
  const std::string kind = scheme;
  if (kind == "Arrows") {
    glyph("LeftArrow", Icons::ArrowLeft, steerAnchor, inward * 8, 40);
    glyph("RightArrow", Icons::ArrowRight, steerAnchor, inward * 54, 40);
  } else if (kind == "Steering") {
    glyph("Wheel", Icons::SteeringWheel, steerAnchor, inward * 10, 60);
  }
  glyph("Gas", Icons::Speed, pedalAnchor, -inward * 8, 40);
  // With tilt the handbrake takes the steering side; otherwise it sits beside the pedal.
  if (kind == "Tilt")
    glyph("Handbrake", Icons::HandBrake, steerAnchor, inward * 8, 40);
  else
    glyph("Handbrake", Icons::HandBrake, pedalAnchor, -inward * 54, 40);
}

// Each scheme gets a button, a hidden tick and a pair of previews. The table holds pointers to the
// controller's own handles, so the loop can fill them in without a branch per scheme.
void ControlSection(SceneObject* card, GamePlayUIController& m, Menu menu) {
  SceneObject* section = Section(card, "ControlSec");
  struct Scheme {
    const char* Name;
    const char* Caption;
    Icons::Icon Glyph;
    ComponentHandle<Button>* Handle;
    ObjectHandle* Holder;
  };
  const Scheme schemes[] = {{"Arrows", "ARROWS", Icons::ArrowRight, &m.ArrowsBtn, &m.ArrowsSidesHolder},
                            {"Steering", "WHEEL", Icons::SteeringWheel, &m.SteeringBtn, &m.SteeringSidesHolder},
                            {"Tilt", "TILT", Icons::Mobile, &m.TiltBtn, &m.TiltSidesHolder}};
  float x = 0.0f;
  for (const Scheme& scheme : schemes) {
    Button* button = CreateBigButton(section, scheme.Name, scheme.Caption, std::string(scheme.Glyph), {0.0f, 1.0f},
                                     {x, 0}, {196, 96}, Neutral(), 26);
    SceneObject& object = button->Object();
    // The inset of -4 makes the frame reach 4 units beyond the button on each side. It starts with
    // alpha 0, so it is invisible until its colour is changed, and it ignores the pointer so that
    // clicks reach the button.
    SceneObject* frame = Ui::CreateStretched(&object, "Frame", -4);
    Ui::AddImage(frame, {1, 1, 1, 0.0f}, SpriteShape::RoundedRectangle, 30)->RaycastTarget = false;
    SceneObject* mark = Ui::CreateRect(&object, "Mark", {1.0f, 1.0f}, {6, 6}, {36, 36});
    Ui::AddImage(mark, Go(), SpriteShape::Circle)->RaycastTarget = false;
    SceneObject* tick = Ui::CreateStretched(mark, "Tick");
    Ui::AddText(tick, std::string(Icons::Check), 20, {1, 1, 1, 1}, TextAnchor::MiddleCenter, FontFace::Icons);
    mark->SetActive(false);
    *scheme.Handle = button->HandleAs<Button>();
    // The handler keeps its own copy of the name, since the table is local to this function and
    // the click comes long after it has returned.
    const std::string name = scheme.Name;
    OnClick(button, [menu, name] {
      if (auto* mm = menu.Get()) mm->SetVehicleControl(name);
    });
    // The holder shares its button's x, and -108 puts it 12 below the button's 96.
    SceneObject* holder = Ui::CreateRect(section, std::string(scheme.Name) + "SidesHolder", {0.0f, 1.0f}, {x, -108},
                                         {196, 96});
    // Both previews fill the same holder and so cover one another; they are told apart by the
    // names "Left" and "Right".
    SidePreview(holder, "Left", scheme.Name);
    SidePreview(holder, "Right", scheme.Name);
    *scheme.Holder = holder->Handle();
    // The buttons start at 0, 212 and 424, and the last ends at 620, the width of the rows below.
    x += 196 + 16;
  }

  SceneObject* side = Ui::CreateRect(section, "ControlSide", {0.0f, 1.0f}, {0, -224}, {620, 96});
  CreateLabel(side, "Label", "SIDE", {0.0f, 0.5f}, {0, 0}, {190, 60}, 24, Ink(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  Button* left = CreateIconButton(side, "Left", Icons::ChevronLeft, {0.0f, 0.5f}, {200, 0}, Neutral());
  Button* right = CreateIconButton(side, "Right", Icons::ChevronRight, {0.0f, 0.5f}, {540, 0}, Neutral());
  OnClick(left, [menu] {
    if (auto* mm = menu.Get()) mm->ChangeControlSide(-1);
  });
  OnClick(right, [menu] {
    if (auto* mm = menu.Get()) mm->ChangeControlSide(+1);
  });
  Text* state = CreateLabel(side, "State", "LEFT", {0.0f, 0.5f}, {296, 14}, {228, 48}, 30, Gold(),
                            TextAnchor::MiddleCenter, FontFace::Bold);
  m.ControlSideText = state->HandleAs<Text>();
  // Two pills of 30 and a gap of 10 make 70, and (228 - 70) / 2 = 79 centres them under the state
  // text, as OptionRow works out for its rows.
  SceneObject* bg = Ui::CreateRect(side, "ControlSideBg", {0.0f, 0.5f}, {296 + 79, -26}, {70, 12});
  for (int i = 0; i < 2; ++i) {
    SceneObject* option = Ui::CreateRect(bg, "Option (" + std::to_string(i + 1) + ")", {0.0f, 0.5f},
                                         {float(i) * 40, 0}, {30, 12});
    Ui::AddImage(option, {1, 1, 1, 1}, SpriteShape::RoundedRectangle, 6)->RaycastTarget = false;
  }
  m.ControlSideBg = bg->Handle();

  SceneObject* alpha = Ui::CreateRect(section, "Transparency", {0.0f, 1.0f}, {0, -336}, {620, 96});
  CreateLabel(alpha, "Label", "OPACITY", {0.0f, 0.5f}, {0, 0}, {190, 60}, 24, Ink(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  // The range stops at 0.2, so the slider cannot make the on-screen controls vanish.
  Slider* slider = CreateSlider(alpha, "Slider", {0.0f, 0.5f}, {200, 0}, 420, 0.2f, 1.0f, Gold());
  PreferenceStore& prefs = PreferenceStore::Current();
  // The stored number is an alpha despite its key: 1 is opaque. HasKey tells a missing preference
  // from a stored one, and a missing one counts as 1. Setting the value without notifying keeps
  // this from being treated as a player's change.
  slider->SetValueWithoutNotify(prefs.HasKey("Transparency") ? prefs.GetFloat("Transparency") : 1.0f);
  slider->OnValueChanged.AddListener([](float value) { PreferenceStore::Current().SetFloat("Transparency", value); });
  // Tilt reads the motion sensor; a desktop has none, and says what steers instead.
  Text* note = CreateLabel(section, "TiltNote",
                           "Tilt steers with the device's motion sensor; on a computer without one, with a controller's "
                           "stick or the arrow keys.",
                           {0.0f, 1.0f}, {0, -424}, {620, 56}, 20, Ink(), TextAnchor::UpperLeft, FontFace::Regular);
  note->Wrap = true;
  m.ControlSec = section->Handle();
}

void VolumeRow(SceneObject* section, const char* name, const char* label, Icons::Icon glyph, float y, Menu menu,
               void (GamePlayUIController::*set)(float), ComponentHandle<Slider>& handle) {
  SceneObject* row = Ui::CreateRect(section, name, {0.0f, 1.0f}, {0, y}, {620, 96});
  CreateLabel(row, "Icon", std::string(glyph), {0.0f, 0.5f}, {0, 0}, {50, 50}, 30, Gold(), TextAnchor::MiddleCenter,
              FontFace::Icons);
  CreateLabel(row, "Label", label, {0.0f, 0.5f}, {60, 0}, {140, 60}, 24, Ink(), TextAnchor::MiddleLeft, FontFace::Bold);
  Slider* slider = CreateSlider(row, "Slider", {0.0f, 0.5f}, {200, 0}, 420, kVolumeFloor, kVolumeTop, Gold());
  // The bottom stop jumps straight to silence: -50 is sent as -80, while -49 is sent as -49. Using
  // <= also catches a value that lands slightly below the floor.
  slider->OnValueChanged.AddListener([menu, set](float value) {
    if (auto* m = menu.Get()) (m->*set)(value <= kVolumeFloor ? kSilence : value);
  });
  handle = slider->HandleAs<Slider>();
}

void SoundSection(SceneObject* card, GamePlayUIController& m, Menu menu) {
  SceneObject* section = Section(card, "SoundSec");
  VolumeRow(section, "Master", "ALL SOUND", Icons::Volume, 0, menu, &GamePlayUIController::MasterVolume,
            m.MasterVolumeSlider);
  VolumeRow(section, "Music", "MUSIC", Icons::Music, -136, menu, &GamePlayUIController::MusicVolume, m.MusicVolumeSlider);
  VolumeRow(section, "Sfx", "EFFECTS", Icons::Bolt, -272, menu, &GamePlayUIController::SfxVolume, m.SfxVolumeSlider);
  m.SoundSec = section->Handle();
}

// Writes the new section's handle into the caller's member. PrivacySection and ResetSection rely
// on that, as they fetch the section back from the member to add their buttons, so this call has
// to come first in both.
void TextSection(SceneObject* card, const char* name, const std::string& body, ObjectHandle& handle) {
  SceneObject* section = Section(card, name);
  Text* text = CreateLabel(section, "Text", body, {0.0f, 1.0f}, {0, 0}, {620, 240}, 24, Ink(), TextAnchor::UpperLeft);
  text->LineSpacing = 1.15f;
  handle = section->Handle();
}

void PrivacySection(SceneObject* card, GamePlayUIController& m, Menu menu, const std::string& body) {
  TextSection(card, "PrivacySec", body, m.PrivacySec);
  SceneObject* section = m.PrivacySec.Get();
  // The body text's box is 240 high, so a button at -250 starts just below it.
  Button* policy = CreateBigButton(section, "Policy", "PRIVACY POLICY", std::string(Icons::Privacy), {0.0f, 1.0f},
                                   {0, -250}, {360, kTarget}, Neutral(), 24);
  OnClick(policy, [menu] {
    if (auto* mm = menu.Get()) mm->OpenPrivacy();
  });
  CreateLabel(section, "AdsLabel", "ADVERTS", {0.0f, 1.0f}, {0, -350}, {620, 40}, 24, Gold(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  Button* relevant = CreateBigButton(section, "ShowRelevant", "PERSONALISED", "", {0.0f, 1.0f}, {0, -400},
                                     {300, kTarget}, Go(), 24);
  // 300 for the first button and a gap of 16 give the 316; the pair ends at 616, within the 620 of
  // the text above.
  Button* irrelevant = CreateBigButton(section, "ShowIrrelevant", "NOT PERSONALISED", "", {0.0f, 1.0f}, {316, -400},
                                       {300, kTarget}, Neutral(), 24);
  OnClick(relevant, [menu] {
    if (auto* mm = menu.Get()) mm->Gdpr("ShowRelevant");
  });
  OnClick(irrelevant, [menu] {
    if (auto* mm = menu.Get()) mm->Gdpr("ShowIrrelevant");
  });
}

void ResetSection(SceneObject* card, GamePlayUIController& m, Menu menu) {
  TextSection(card, "ResetSec", "Put graphics, controls and volumes back to how they were on the first run?", m.ResetSec);
  Button* reset = CreateBigButton(m.ResetSec.Get(), "Reset", "RESET SETTINGS", std::string(Icons::Restart),
                                  {0.0f, 1.0f}, {0, -140}, {400, 90}, Danger(), 28);
  OnClick(reset, [menu] {
    if (auto* mm = menu.Get()) mm->ResetSettings();
  });
}

}  // namespace

// Needs parts.menu, parts.canvas and parts.engine set beforehand, as it uses them without a check.
// It fills the controller's handles while building, so the controller can work the panel
// afterwards without searching for objects by name.
void BuildSettingsPanel(MenuSceneParts& parts) {
  GamePlayUIController& m = *parts.menu;
  const Menu menu = m.HandleAs<GamePlayUIController>();
  SceneObject* panel = Ui::CreateStretched(parts.canvas, "SettingsPanel");
  Ui::AddImage(panel, Rgba(0x000000, 0.72f));
  SceneObject* card = CreateCard(panel, "Card", {0.5f, 0.5f}, {0, 0}, {912, 676});
  SlideIn(card, {0, -760});
  CreateLabel(card, "Heading", "SETTINGS", {0.0f, 1.0f}, {28, -22}, {400, 70}, 44, Gold(), TextAnchor::MiddleLeft,
              FontFace::Bold);
  OnClick(CreateBackButton(card), [menu] {
    if (auto* mm = menu.Get()) mm->BackFrom("Settings");
  });

  struct Tab {
    const char* Name;
    const char* Caption;
    Icons::Icon Glyph;
    ComponentHandle<Button>* Handle;
  };
  const Tab tabs[] = {{"Display", "DISPLAY", Icons::Display, &m.DisplaySecBtn},
                      {"Control", "CONTROLS", Icons::Gamepad, &m.ControlSecBtn},
                      {"Sound", "SOUND", Icons::Volume, &m.SoundSecBtn},
                      {"Privacy", "PRIVACY", Icons::Privacy, &m.PrivacySecBtn},
                      {"AboutUs", "ABOUT", Icons::Info, &m.AboutUsSecBtn},
                      {"Reset", "RESET", Icons::Restart, &m.ResetSecBtn}};
  // The height is six buttons and five gaps of 12, written out by hand. Adding a tab means
  // changing both counts as well as the table.
  SceneObject* column = Ui::CreateRect(card, "Tabs", {0.0f, 1.0f}, {24, -110}, {208, 6 * kTarget + 5 * 12});
  float y = 0.0f;
  for (const Tab& tab : tabs) {
    Button* button = CreateBigButton(column, std::string(tab.Name) + "SecBtn", tab.Caption, std::string(tab.Glyph),
                                     {0.0f, 1.0f}, {0, -y}, {208, kTarget}, Neutral(), 22);
    *tab.Handle = button->HandleAs<Button>();
    // The bare name, such as "Display", goes to OpenSettingSec, while the button object is called
    // "DisplaySecBtn".
    const std::string name = tab.Name;
    OnClick(button, [menu, name] {
      if (auto* mm = menu.Get()) mm->OpenSettingSec(name);
    });
    y += kTarget + 12;
  }

  // The sections occupy the same rectangle, so the controller needs their handles to show one at a
  // time.
  DisplaySection(card, m, menu);
  ControlSection(card, m, menu);
  SoundSection(card, m, menu);
  // A missing key gives an empty text. value() throws if texts is not a JSON object, so menu.json
  // has to be read into parts before this runs.
  PrivacySection(card, m, menu, parts.texts.value("PrivacyText", std::string()));
  TextSection(card, "AboutUsSec", parts.texts.value("AboutText", std::string()), m.AboutUsSec);
  ResetSection(card, m, menu);

  // Without an audio system the groups are left as they were, and the panel is still built.
  if (AudioSystem* audio = AudioSystem::Of(*parts.engine)) {
    AudioMixer& mixer = audio->Mixer();
    m.MasterAMG = &mixer.Master();
    m.MusicAMG = mixer.FindGroup("Music");
    m.SfxAMG = mixer.FindGroup("Sfx");
  }
  m.SettingsPanel = panel->Handle();
  // The panel is hidden last, once it is complete and its handle stored, so the menu starts with
  // the settings closed.
  panel->SetActive(false);
}

}  // namespace dm
