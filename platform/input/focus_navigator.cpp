/*
 * Moves a focus among the widgets of a freshly given layout and turns confirm and back keys into
 * button presses and clicks. Next and Move both list the candidates first and then settle the
 * focus through EnsureFocus, which may use up the key just by placing it. The focus is kept as a
 * handle and tested again on each use, so a widget that got disabled or covered stops counting
 * without anyone telling the navigator. ConfirmDown leaves the pressed button for ConfirmUp to
 * release, so the two belong together as a pair.
 */
#include "platform/input/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/engine/button.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"
#include "platform/input/pointer_router.h"
#include "platform/input/ui_layout.h"

namespace dm {
namespace {

// A button decides before a slider: an object carrying both is judged by its button alone.
bool CanTakeFocus(const SceneObject& object) {
  if (const Button* button = object.GetComponent<Button>()) return button->CanInteract();
  if (const Slider* slider = object.GetComponent<Slider>()) return slider->CanInteract();
  return false;
}

// The same test on a laid-out node, whose button and slider the layout has already found.
bool CanTakeFocus(const UiNode& node) {
  if (node.ButtonPart) return node.ButtonPart->CanInteract();
  if (node.SliderPart) return node.SliderPart->CanInteract();
  return false;
}

// Whether a pointer at the widget's centre would reach this very widget.
bool Reachable(const UiLayout& layout, const UiNode& node) {
  // Resolve climbs from the graphic it hits to the nearest button or slider, so a label on top of
  // its own button still counts as reaching it.
  const PointerTarget target = PointerRouter::Resolve(layout, node.Rect.Center());
  const SceneObject* widget = nullptr;
  if (const Button* button = target.ButtonHit.Get()) widget = &button->Object();
  if (const Slider* slider = target.SliderHit.Get()) widget = &slider->Object();
  return widget == node.Object;
}

// How far apart two ranges are along an axis; 0 when they overlap.
float Gap(float minA, float maxA, float minB, float maxB) { return std::max({0.0f, minB - maxA, minA - maxB}); }

// A step is a tenth of the range. Whole-number sliders move at least 1: a range of 0 to 3 gives
// 0.3, which would round to 0 and never move. The sign is put back for a range that runs
// downwards, so a positive direction still heads for MaxValue.
void StepSlider(Slider& slider, int direction) {
  const float range = slider.MaxValue - slider.MinValue;
  float step = range / 10.0f;
  if (slider.WholeNumbers) step = std::max(1.0f, std::round(std::abs(step))) * (range < 0 ? -1.0f : 1.0f);
  slider.SetValue(slider.Value() + step * static_cast<float>(direction));
}

}  // namespace

std::vector<SceneObject*> FocusNavigator::Candidates(const UiLayout& layout) {
  std::vector<SceneObject*> out;
  int topCanvas = -1;
  for (const UiNode& node : layout.Nodes()) {
    if (!CanTakeFocus(node) || node.Rect.Size.x <= 0 || node.Rect.Size.y <= 0) continue;
    if (!Reachable(layout, node)) continue;
    // Nodes come in canvas order, so the first candidate of a higher canvas throws out those
    // gathered from lower ones. A canvas without candidates, such as a plain overlay that covers
    // nothing, leaves the lower ones in place.
    if (node.CanvasIndex > topCanvas) {
      out.clear();
      topCanvas = node.CanvasIndex;
    }
    out.push_back(node.Object);
  }
  return out;
}

// Returning nullptr does not clear focused_: once a covering panel goes away, the same widget is
// focused again, unless navigation has moved the focus meanwhile.
SceneObject* FocusNavigator::Focused(const UiLayout& layout) const {
  SceneObject* object = focused_.Get();
  if (!object || !CanTakeFocus(*object)) return nullptr;
  const UiNode* node = layout.Find(object);
  return node && Reachable(layout, *node) ? object : nullptr;
}

void FocusNavigator::Focus(SceneObject* object) {
  focused_ = object ? object->Handle() : ObjectHandle{};
  ringVisible_ = object != nullptr;
}

void FocusNavigator::PointerUsed(SceneObject* pressedWidget) {
  if (pressedWidget && CanTakeFocus(*pressedWidget)) focused_ = pressedWidget->Handle();
  ringVisible_ = false;
}

void FocusNavigator::Reset() {
  focused_ = {};
  confirming_ = {};
  ringVisible_ = false;
}

// Returns nullptr when it had to place the focus itself, which tells the caller to stop there: the
// first key only shows where the focus is. A focus on a lower canvas than the candidates' is
// replaced as well.
SceneObject* FocusNavigator::EnsureFocus(const UiLayout& layout, const std::vector<SceneObject*>& candidates, bool backwards) {
  SceneObject* current = Focused(layout);
  if (current && std::find(candidates.begin(), candidates.end(), current) != candidates.end()) return current;
  Focus(candidates.empty() ? nullptr : (backwards ? candidates.back() : candidates.front()));
  return nullptr;
}

void FocusNavigator::Next(const UiLayout& layout, bool backwards) {
  const std::vector<SceneObject*> candidates = Candidates(layout);
  SceneObject* current = EnsureFocus(layout, candidates, backwards);
  if (!current) return;
  const auto n = static_cast<long>(candidates.size());
  const long index = std::find(candidates.begin(), candidates.end(), current) - candidates.begin();
  // Stepping back adds n - 1 because % of a negative number stays negative: with 4 candidates,
  // index 0 goes to (0 + 3) % 4 = 3.
  Focus(candidates[static_cast<std::size_t>((index + (backwards ? n - 1 : 1)) % n)]);
}

void FocusNavigator::Move(const UiLayout& layout, NavigationDirection direction) {
  const std::vector<SceneObject*> candidates = Candidates(layout);
  SceneObject* current = EnsureFocus(layout, candidates, false);
  if (!current) return;
  ringVisible_ = true;
  const bool horizontal = direction == NavigationDirection::Left || direction == NavigationDirection::Right;
  const int sign = (direction == NavigationDirection::Right || direction == NavigationDirection::Down) ? 1 : -1;
  // Only left and right are taken by the slider; up and down go on to the search, so the focus can
  // leave it.
  if (Slider* slider = current->GetComponent<Slider>(); slider && horizontal) {
    StepSlider(*slider, sign);
    return;
  }
  const PixelRect from = layout.Find(current)->Rect;
  SceneObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (SceneObject* candidate : candidates) {
    if (candidate == current) continue;
    const PixelRect to = layout.Find(candidate)->Rect;
    const glm::vec2 delta = to.Center() - from.Center();
    const float along = (horizontal ? delta.x : delta.y) * static_cast<float>(sign);
    // Half a pixel of slack keeps widgets whose centres are level with this one from counting as
    // ahead of it.
    if (along <= 0.5f) continue;
    // Widgets level with the current one win over closer ones off to the side.
    const float across = horizontal ? Gap(from.Min.y, from.Max().y, to.Min.y, to.Max().y)
                                    : Gap(from.Min.x, from.Max().x, to.Min.x, to.Max().x);
    const float offset = std::abs(horizontal ? delta.y : delta.x);
    // Lowest score wins. Going right, a widget 100 px away in the same row scores 100, while one
    // 60 px away with a gap of 30 and its centre 50 off scores 60 + 60 + 5 = 125 and loses. On a
    // tie the earlier in draw order stays.
    const float score = along + 2.0f * across + 0.1f * offset;
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  if (best) Focus(best);
}

void FocusNavigator::ConfirmDown(const UiLayout& layout) {
  SceneObject* current = Focused(layout);
  if (!current) return;
  ringVisible_ = true;
  if (Button* button = current->GetComponent<Button>(); button && button->Press()) confirming_ = button->HandleAs<Button>();
}

void FocusNavigator::ConfirmUp(const UiLayout& layout) {
  Button* button = confirming_.Get();
  confirming_ = {};
  if (!button) return;
  button->Release();
  // The release above happens wherever the focus is now, but the click needs it still on this
  // button, so moving away before letting go cancels it.
  if (Focused(layout) == &button->Object()) button->Click();
}

bool FocusNavigator::Back(const UiLayout& layout) {
  const auto isBack = [](const SceneObject& o) {
    const std::string_view name = o.Name();
    return name == "Back" || name == "BackBtn" || name == "Close";
  };
  // The first pass wants a button that a pointer could reach; the second accepts a covered one, as
  // long as it can interact. Both walk backwards through draw order to meet the topmost first, and
  // the first match ends the search whatever its Click returns.
  for (int pass = 0; pass < 2; ++pass) {
    const auto& nodes = layout.Nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      if (!isBack(*it->Object)) continue;
      Button* button = it->Object->GetComponent<Button>();
      if (!button || !button->CanInteract()) continue;
      if (pass == 0 && !Reachable(layout, *it)) continue;
      return button->Click();
    }
  }
  return false;
}

}  // namespace dm
