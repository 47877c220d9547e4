#pragma once
// Short-hands for building interface trees in code, the way a scene file would lay them out.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"

namespace dm::Ui {

SceneObject* CreateCanvas(Engine& engine, std::string name, int sortOrder = 0);
// A rect anchored at one point of its parent (anchor = pivot), at an offset from it.
SceneObject* CreateRect(SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A rect stretched over its parent with margins.
SceneObject* CreateStretched(SceneObject* parent, std::string name, float margin = 0.0f);
Image* AddImage(SceneObject* object, glm::vec4 color, SpriteShape shape = SpriteShape::Rectangle, float cornerRadius = 12.0f);
Text* AddText(SceneObject* object, std::string content, float fontSize, glm::vec4 color,
              TextAnchor alignment = TextAnchor::MiddleCenter, FontFace face = FontFace::Regular);
// A rounded button with a centred label child named "Text".
Button* CreateButton(SceneObject* parent, std::string name, std::string label, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, float fontSize = 30.0f);

glm::vec4 Rgba(unsigned hex, float alpha = 1.0f);  // 0xRRGGBB

}  // namespace dm::Ui
