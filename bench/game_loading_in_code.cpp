/*
 * Builds the loading screen object by object on one canvas: backdrop, shade, introduction card and
 * loading panel, then a music source beside it. The GameLoading component comes last, because it
 * is given handles to the panels, the button and the text made before it. The introduction's words
 * come from the startup JSON, while the title, labels and layout are fixed here. Both panels and
 * the continue button are left inactive, so only the backdrop and the shade start out active.
 */
#include "bench/game_loading_in_code.h"

#include "core/audio_controller.h"
#include "platform/assets/asset_data.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "startup/game_loading.h"
#include "startup/loading_bar.h"
#include "startup/title_backdrop.h"

namespace dm {
namespace {

using Ui::Rgba;
constexpr const char* kStartupData = "data/startup.json";

// A file that yields no value becomes an empty object, so the lookups below still work and fall
// back to an empty text and no dialogue lines.
nlohmann::json StartupData() { return Assets::LoadJson(kStartupData).value_or(nlohmann::json::object()); }

// The anchor is the middle of the parent's top edge, so a negative y moves the title down into the
// screen, as the caller's -150 does.
SceneObject* Title(SceneObject* canvas, float y) {
  SceneObject* title = Ui::CreateRect(canvas, "Title", {0.5f, 1.0f}, {0, y}, {1100, 150});
  Ui::AddText(title, "DUNMARROW", 128, Rgba(0xFFF4E0), TextAnchor::MiddleCenter, FontFace::Bold);
  auto* outline = title->AddComponent<Outline>();
  outline->EffectColor = Rgba(0x2A1A2E, 0.9f);
  outline->EffectDistance = {3, 3};
  auto* shadow = title->AddComponent<Shadow>();
  shadow->EffectColor = Rgba(0x000000, 0.45f);
  shadow->EffectDistance = {0, -8};
  return title;
}

// A rounded track with a fill that grows over the loading wait.
SceneObject* LoadingBarWidget(SceneObject* parent, glm::vec2 position) {
  // The corner radii follow from the sizes: the track is 22 high with radius 11, and the inset of
  // 3 on each side leaves a fill 16 high with radius 8, so both have fully round ends.
  SceneObject* track = Ui::CreateRect(parent, "LoadingBar", {0.5f, 0.5f}, position, {620, 22});
  Ui::AddImage(track, Rgba(0x000000, 0.35f), SpriteShape::RoundedRectangle, 11);
  SceneObject* fill = Ui::CreateStretched(track, "Fill", 3);
  Image* image = Ui::AddImage(fill, Rgba(0xF6C453), SpriteShape::RoundedRectangle, 8);
  image->Fill = FillMethod::Horizontal;
  image->SetFillAmount(0.0f);
  auto* bar = track->AddComponent<LoadingBar>();
  bar->Fill = image->HandleAs<Image>();
  return track;
}

// The menu's calm music bed, looping on the music group while the introduction is told.
void MusicSource(Engine& engine) {
  auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
  music->Clip = SoundLibrary::Get("MenuMusic");
  music->Loop = true;
  music->Volume = 0.8f;
  // Without an audio system on the engine the source keeps its default output group, so the screen
  // can still be built.
  if (AudioSystem* audio = AudioSystem::Of(engine)) music->OutputGroup = audio->Mixer().FindGroup("Music");
  music->PlayOnEnable = true;
}

}  // namespace

void BuildGameLoadingInCode(Engine& engine) {
  const nlohmann::json data = StartupData();

  SceneObject* canvas = Ui::CreateCanvas(engine, "Canvas");
  BuildTitleBackdrop(canvas);
  SceneObject* shade = Ui::CreateStretched(canvas, "Shade");
  // The shade covers the whole canvas and is only a tint, so it is kept from being a target for
  // pointer hits.
  Ui::AddImage(shade, Rgba(0x120C18, 0.35f))->RaycastTarget = false;

  // The introduction: a card with the lines and the continue button.
  SceneObject* about = Ui::CreateRect(canvas, "AboutUsPanel", {0.5f, 0.5f}, {0, 10}, {1040, 600});
  Ui::AddImage(about, Rgba(0x1B1622, 0.86f), SpriteShape::RoundedRectangle, 28);
  about->AddComponent<Shadow>()->EffectDistance = {0, -10};
  SceneObject* heading = Ui::CreateRect(about, "Heading", {0.5f, 1.0f}, {0, -26}, {960, 56});
  Ui::AddText(heading, "A word before you drive", 38, Rgba(0xF6C453), TextAnchor::MiddleCenter, FontFace::Bold);
  SceneObject* lines = Ui::CreateStretched(about, "Dialoguetext");
  // The margins of 124 and 96 leave room for the button, 74 high at offset 28, and for the
  // heading, 56 high at offset 26.
  lines->GetComponent<RectTransform>()->Stretch(60, 124, 60, 96);
  Text* dialogue = Ui::AddText(lines, Assets::Get<std::string>(data, "DialogueStartText", "", kStartupData), 25,
                               Rgba(0xF4EEE6), TextAnchor::UpperLeft);
  dialogue->LineSpacing = 1.1f;
  Button* letsGo =
      Ui::CreateButton(about, "LetsGo", "LET'S GO", {0.5f, 0.0f}, {0, 28}, {300, 74}, Rgba(0x3FA34D), 32);
  letsGo->Object().SetActive(false);

  SceneObject* loading = Ui::CreateStretched(canvas, "LoadingPanel");
  Title(loading, -150);
  SceneObject* label = Ui::CreateRect(loading, "Label", {0.5f, 0.5f}, {0, -20}, {600, 50});
  Ui::AddText(label, "Loading...", 32, Rgba(0xFBE3C2));
  label->AddComponent<Shadow>()->EffectColor = Rgba(0, 0.45f);
  LoadingBarWidget(loading, {0, -70});
  loading->SetActive(false);

  MusicSource(engine);

  SceneObject* controller = engine.CreateObject("GameLoading");
  auto* gameLoading = controller->AddComponent<GameLoading>();
  gameLoading->AboutUsPanel = about->Handle();
  gameLoading->LoadingPanel = loading->Handle();
  gameLoading->LetsGo = letsGo->Object().Handle();
  gameLoading->Dialoguetext = dialogue->HandleAs<Text>();
  gameLoading->Dialogues = Assets::Get<std::vector<std::string>>(data, "Dialogues", {}, kStartupData);
  about->SetActive(false);

  // The listener keeps a handle, not a pointer, because the button's callback may outlive the
  // component. If the component is gone, the click still sounds but nothing else happens.
  const ComponentHandle<GameLoading> target = gameLoading->HandleAs<GameLoading>();
  letsGo->OnClick.AddListener([target] {
    AudioController::Instance()->PlayButtonClick();
    if (GameLoading* g = target.Get()) g->LetsGoOn();
  });
}

}  // namespace dm
