/*
 * Assembles interface objects from scene objects and components: a canvas as root, rects below it,
 * graphics added onto those. Children are created in their parent's engine and copy its layer at
 * that moment, so changing the parent's layer later leaves them as they were. The returned
 * pointers don't pass ownership to the caller.
 */
#include "platform/engine/ui_factory.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui_effects.h"

namespace dm::Ui {

SceneObject* CreateCanvas(Engine& engine, std::string name, int sortOrder) {
  SceneObject* canvas = engine.CreateObject(std::move(name));
  canvas->SetLayer(5);
  canvas->AddComponent<Canvas>()->SortOrder = sortOrder;
  canvas->AddComponent<RectTransform>();
  return canvas;
}

SceneObject* CreateRect(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  SceneObject* object = parent->GetEngine().CreateObject(std::move(name), parent);
  object->SetLayer(parent->Layer());
  auto* rect = object->AddComponent<RectTransform>();
  // One point serves as both anchors and the pivot, so position is measured between matching
  // points: anchor (1, 0) with position (-10, 10) offsets the object's own (1, 0) corner from the
  // parent's.
  rect->SetAnchors(anchor, anchor);
  rect->Pivot = anchor;
  rect->AnchoredPosition = position;
  rect->SizeDelta = size;
  return object;
}

SceneObject* CreateStretched(SceneObject* parent, std::string name, float margin) {
  SceneObject* object = parent->GetEngine().CreateObject(std::move(name), parent);
  object->SetLayer(parent->Layer());
  object->AddComponent<RectTransform>()->Stretch(margin, margin, margin, margin);
  return object;
}

Image* AddImage(SceneObject* object, glm::vec4 color, SpriteShape shape, float cornerRadius) {
  auto* image = object->AddComponent<Image>();
  image->Color = color;
  image->Shape = shape;
  image->CornerRadius = cornerRadius;
  return image;
}

Text* AddText(SceneObject* object, std::string content, float fontSize, glm::vec4 color, TextAnchor alignment,
              FontFace face) {
  auto* text = object->AddComponent<Text>();
  text->Content = std::move(content);
  text->FontSize = fontSize;
  text->Color = color;
  text->Alignment = alignment;
  text->Face = face;
  return text;
}

Button* CreateButton(SceneObject* parent, std::string name, std::string label, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, float fontSize) {
  SceneObject* object = CreateRect(parent, std::move(name), anchor, position, size);
  // The corner radius follows the height: a button 50 high gets 15.
  AddImage(object, color, SpriteShape::RoundedRectangle, size.y * 0.3f);
  // The shadow must share the object with the image, since it affects a graphic of its own object.
  auto* shadow = object->AddComponent<Shadow>();
  shadow->EffectColor = {0, 0, 0, 0.35f};
  shadow->EffectDistance = {0, -4};
  auto* button = object->AddComponent<Button>();
  // The caption is a stretched child, so it follows the button's size.
  SceneObject* caption = CreateStretched(object, "Text");
  AddText(caption, std::move(label), fontSize, {1, 1, 1, 1}, TextAnchor::MiddleCenter, FontFace::Bold);
  return button;
}

glm::vec4 Rgba(unsigned hex, float alpha) {
  // Red sits in the highest of the three bytes: 0xFF8000 gives about (1, 0.502, 0). Bits above the
  // lowest 24 are ignored, so opacity comes only from alpha.
  return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f, alpha};
}

}  // namespace dm::Ui
