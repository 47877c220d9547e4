/*
 * Turns a scene object and its descendants into one JSON tree, reading state and changing none.
 * ObjectToJson writes the object's own fields, gathers an entry under "widgets" for each component
 * type it knows, then calls itself on the children with one level less to go. Parts that don't
 * apply are left out rather than written as null, so a reader must test for a key before using it.
 */
#include "platform/automation/widget_json.h"

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_effects.h"

namespace dm {
namespace {
// A brace list of plain numbers becomes a JSON array, so a position reads as [x, y].
nlohmann::json Vec(glm::vec2 v) { return {v.x, v.y}; }
nlohmann::json Vec(glm::vec3 v) { return {v.x, v.y, v.z}; }
nlohmann::json Vec(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

nlohmann::json ObjectToJson(const SceneObject& object, int depth) {
  nlohmann::json j;
  j["name"] = object.Name();
  j["path"] = object.Path();
  j["tag"] = object.Tag();
  j["layer"] = object.Layer();
  j["active"] = object.ActiveSelf();
  j["activeInHierarchy"] = object.ActiveInHierarchy();
  const Transform& t = object.GetTransform();
  j["localPosition"] = Vec(t.LocalPosition());
  j["localScale"] = Vec(t.LocalScale());

  nlohmann::json widgets = nlohmann::json::object();
  if (const auto* rect = object.GetComponent<RectTransform>()) {
    // The anchors, pivot, position and size are the rect's stored settings; screenMin and
    // screenSize come from this computed rectangle.
    const UiRect r = rect->WorldRect();
    widgets["rect"] = {{"anchorMin", Vec(rect->AnchorMin)}, {"anchorMax", Vec(rect->AnchorMax)},
                       {"pivot", Vec(rect->Pivot)},         {"anchoredPosition", Vec(rect->AnchoredPosition)},
                       {"sizeDelta", Vec(rect->SizeDelta)}, {"screenMin", Vec(r.Min)},
                       {"screenSize", Vec(r.Size)}};
  }
  if (const auto* canvas = object.GetComponent<Canvas>()) widgets["canvas"] = {{"sortOrder", canvas->SortOrder}, {"overrideSorting", canvas->OverrideSorting}};
  if (const auto* text = object.GetComponent<Text>())
    widgets["text"] = {{"text", text->Content}, {"color", Vec(text->Color)}, {"fontSize", text->FontSize},
                       {"enabled", text->Enabled()}};
  if (const auto* image = object.GetComponent<Image>())
    widgets["image"] = {{"color", Vec(image->Color)}, {"fillAmount", image->FillAmount()},
                        {"enabled", image->Enabled()}};
  if (const auto* button = object.GetComponent<Button>())
    widgets["button"] = {{"interactable", button->Interactable}, {"pressed", button->IsPressed()},
                         {"enabled", button->Enabled()}};
  if (const auto* slider = object.GetComponent<Slider>())
    widgets["slider"] = {{"value", slider->Value()}, {"min", slider->MinValue}, {"max", slider->MaxValue},
                         {"interactable", slider->Interactable}};
  // Outlines are found as shadows too, so the cast picks the key. Each key holds one effect: with
  // two plain shadows, the later one replaces the earlier.
  for (const Shadow* effect : object.GetComponents<Shadow>()) {
    const bool outline = dynamic_cast<const Outline*>(effect) != nullptr;
    widgets[outline ? "outline" : "shadow"] = {{"enabled", effect->Enabled()},
                                               {"color", Vec(effect->EffectColor)}};
  }
  if (!widgets.empty()) j["widgets"] = widgets;

  // With depth 1 the direct children are printed with depth 0 and stop there; nothing in the
  // output marks children that were cut off.
  if (depth > 0 && object.ChildCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (const SceneObject* child : object.Children()) children.push_back(ObjectToJson(*child, depth - 1));
    j["children"] = children;
  }
  return j;
}

}  // namespace dm
