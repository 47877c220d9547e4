#pragma once
// The menu's look in one place: its colours and the few widget shapes every panel is made of
// (cards, big buttons, option rows, sliders, message boxes). Every pressable widget is at least
// 80 reference pixels on its short side, so it is a comfortable thumb target on a phone.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/slider.h"

namespace dm::MenuUi {

inline constexpr float kTarget = 80.0f;  // smallest side of a pressable widget
inline constexpr float kGap = 16.0f;     // at least the 13 px a thumb needs between targets

glm::vec4 Ink();        // body text
glm::vec4 Gold();       // gold figures and highlights
glm::vec4 Card();       // panel backing
glm::vec4 Go();         // the button that moves the player on
glm::vec4 Neutral();    // ordinary buttons
glm::vec4 Danger();     // quit, reset

// A rounded, shadowed backing panel centred at `position` from `anchor`.
SceneObject* CreateCard(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A text label with a soft shadow for contrast over the 3D view.
Text* CreateLabel(SceneObject* parent, std::string name, std::string content, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size, float fontSize, glm::vec4 color, TextAnchor alignment = TextAnchor::MiddleCenter,
                  FontFace face = FontFace::Regular);
// A button with a caption (child "Text") and, when `icon` is not empty, an icon left of it.
Button* CreateBigButton(SceneObject* parent, std::string name, std::string caption, std::string icon, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, glm::vec4 color, float fontSize = 28.0f);
// A square icon button (a back cross, an arrow).
Button* CreateIconButton(SceneObject* parent, std::string name, std::string icon, glm::vec2 anchor, glm::vec2 position,
                         glm::vec4 color, float side = kTarget);
// The back button of a panel, top right, named "Back" so Escape and a controller's B press it.
Button* CreateBackButton(SceneObject* parent);
// A horizontal slider with a track, a fill and a handle big enough to drag with a thumb.
Slider* CreateSlider(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, float width,
                     float minValue, float maxValue, glm::vec4 fillColor);
// Clicks run `action` (which plays its own sound).
void OnClick(Button* button, std::function<void()> action);
// A panel that slides in from `offset` below (or beside) its laid-out place whenever it shows.
void SlideIn(SceneObject* panel, glm::vec2 offset, float seconds = 0.35f);

}  // namespace dm::MenuUi
