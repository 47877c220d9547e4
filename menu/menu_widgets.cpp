/*
 * Builds the menu's cards, labels, buttons and sliders by creating plain rects, images and texts
 * with the Ui factory and then adjusting the result. The creating functions attach the new object
 * to the given parent and return a raw pointer to it or to its main component, which the caller
 * goes on to wire or fill. Behaviour is added afterwards: `OnClick` attaches an action to a
 * finished button, and `SlideIn` attaches a transition to a panel that already has its final
 * position. Nothing is kept between calls.
 */
#include "menu/menu_widgets.h"

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "platform/ui_draw/icons.h"
#include "ui/ui_transition.h"

namespace dm::MenuUi {

using Ui::Rgba;

glm::vec4 Ink() { return Rgba(0xF4EEE6); }
glm::vec4 Gold() { return Rgba(0xF6C453); }
glm::vec4 Card() { return Rgba(0x1B1622, 0.99f); }
glm::vec4 Go() { return Rgba(0x3FA34D); }
glm::vec4 Neutral() { return Rgba(0x3A4A6B); }
glm::vec4 Danger() { return Rgba(0xB5473A); }

SceneObject* CreateCard(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  SceneObject* card = Ui::CreateRect(parent, std::move(name), anchor, position, size);
  Ui::AddImage(card, Card(), SpriteShape::RoundedRectangle, 26);
  auto* shadow = card->AddComponent<Shadow>();
  shadow->EffectColor = {0, 0, 0, 0.45f};
  // y points up, so the negative offset drops the shadow below the card.
  shadow->EffectDistance = {0, -10};
  return card;
}

Text* CreateLabel(SceneObject* parent, std::string name, std::string content, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size, float fontSize, glm::vec4 color, TextAnchor alignment, FontFace face) {
  SceneObject* object = Ui::CreateRect(parent, std::move(name), anchor, position, size);
  Text* text = Ui::AddText(object, std::move(content), fontSize, color, alignment, face);
  auto* shadow = object->AddComponent<Shadow>();
  shadow->EffectColor = {0, 0, 0, 0.55f};
  shadow->EffectDistance = {0, -2};
  return text;
}

Button* CreateBigButton(SceneObject* parent, std::string name, std::string caption, std::string icon, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, glm::vec4 color, float fontSize) {
  Button* button = Ui::CreateButton(parent, std::move(name), std::move(caption), anchor, position, size, color, fontSize);
  // Keeps a long caption on one line where it would otherwise break inside the button.
  button->Object().FindChild("Text")->GetComponent<Text>()->Wrap = false;
  if (!icon.empty()) {
    SceneObject& object = button->Object();
    if (SceneObject* caption0 = object.FindChild("Text"))
      caption0->GetComponent<RectTransform>()->Stretch(size.y * 0.8f, 0, 10, 0);
    // On an 80 px high button the icon box is 56 px wide with its middle 44 px from the left edge,
    // and the caption's area begins 64 px in. Both scale with the height, so taller buttons keep
    // the proportions.
    SceneObject* glyph = Ui::CreateRect(&object, "Icon", {0.0f, 0.5f}, {size.y * 0.55f, 0}, {size.y * 0.7f, size.y * 0.7f});
    // With the pivot in the middle, the 0.55 offset places the icon's centre and not one of its
    // edges.
    glyph->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    Ui::AddText(glyph, std::move(icon), fontSize * 1.1f, Ink(), TextAnchor::MiddleCenter, FontFace::Icons);
  }
  return button;
}

// Reuses the button's own caption text as the icon: it is created empty, then given the glyph, the
// icon font and a size that follows the button, 33.6 for the default side of 80. That size
// replaces the 30 passed to the factory.
Button* CreateIconButton(SceneObject* parent, std::string name, std::string icon, glm::vec2 anchor, glm::vec2 position,
                         glm::vec4 color, float side) {
  Button* button = Ui::CreateButton(parent, std::move(name), "", anchor, position, {side, side}, color, 30);
  if (Text* text = button->Object().FindChild("Text")->GetComponent<Text>()) {
    text->Content = std::move(icon);
    text->Face = FontFace::Icons;
    text->FontSize = side * 0.42f;
  }
  return button;
}

// Only places and colours the button; the caller still has to attach the click that closes its
// panel.
Button* CreateBackButton(SceneObject* parent) {
  return CreateIconButton(parent, "Back", Icons::Close, {1.0f, 1.0f}, {-kGap, -kGap}, Danger());
}

Slider* CreateSlider(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, float width,
                     float minValue, float maxValue, glm::vec4 fillColor) {
  SceneObject* root = Ui::CreateRect(parent, std::move(name), anchor, position, {width, kTarget});
  Ui::AddImage(root, {0, 0, 0, 0.001f});  // the whole thumb-high strip takes the drag
  // The track stops 20 px short of the root at each end, because the 44 px handle is centred on
  // its spot and overhangs the track by 22 px at either extreme.
  SceneObject* track = Ui::CreateRect(root, "Track", {0.5f, 0.5f}, {0, 0}, {width - 40, 16});
  Ui::AddImage(track, Rgba(0x000000, 0.45f), SpriteShape::RoundedRectangle, 8)->RaycastTarget = false;
  SceneObject* fill = Ui::CreateStretched(track, "Fill");
  // Both anchors sit on the left edge, so the fill starts with no width; the slider receives it
  // below as the rect to size.
  fill->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
  Ui::AddImage(fill, fillColor, SpriteShape::RoundedRectangle, 8)->RaycastTarget = false;
  SceneObject* handle = Ui::CreateRect(track, "Handle", {0.0f, 0.5f}, {0, 0}, {44, 44});
  handle->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
  Ui::AddImage(handle, Ink(), SpriteShape::Circle)->RaycastTarget = false;
  // The slider sits on the root, whose image is the one that catches the pointer; track, fill and
  // handle have theirs switched off. Only the range is set here, so the starting value is up to
  // the caller.
  auto* slider = root->AddComponent<Slider>();
  slider->MinValue = minValue;
  slider->MaxValue = maxValue;
  slider->FillRect = fill->Handle();
  slider->HandleRect = handle->Handle();
  return slider;
}

// Adds to the button's listeners and replaces none, so two calls on one button run both actions.
void OnClick(Button* button, std::function<void()> action) { button->OnClick.AddListener(std::move(action)); }

// The hidden position is worked out once, from where the panel stands now, so call this after
// placing the panel and only once per panel. A notice at {0, -24} with offset {0, 200} gets {0,
// 176}; moving the panel later does not update it.
void SlideIn(SceneObject* panel, glm::vec2 offset, float seconds) {
  auto* slide = panel->AddComponent<UITransition>();
  slide->IsSpecial = true;
  slide->OutPosition = panel->GetComponent<RectTransform>()->AnchoredPosition + offset;
  slide->InTransitionEffect = Ease::OutCubic;
  slide->OutTransitionEffect = Ease::InCubic;
  slide->TransitionTime = seconds;
}

}  // namespace dm::MenuUi
