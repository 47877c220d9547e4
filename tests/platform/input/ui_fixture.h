#pragma once
// A headless engine with interface helpers: canvases, rects, buttons, and a layout of them at
// a chosen framebuffer size.
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_factory.h"
#include "platform/input/ui_layout.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {

struct UiFixture : EngineFixture {
  UiLayout layout;
  glm::ivec2 framebuffer{1280, 720};
  std::vector<std::string> events;  // "Name.Press", "Name.Release", "Name.Click"

  const UiLayout& Layout() {
    layout.Build(*engine, framebuffer);
    return layout;
  }
  SceneObject* NewCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    return Ui::CreateCanvas(*engine, name, sortOrder);
  }
  // A button at a centre point (canvas units, y up) that journals its events.
  Button* AddButton(SceneObject* parent, const std::string& name, glm::vec2 center, glm::vec2 size = {160, 60}) {
    Button* button = Ui::CreateButton(parent, name, name, {0, 0}, center - size * 0.5f, size, {0.2f, 0.4f, 0.8f, 1});
    button->OnPress.AddListener([this, name] { events.push_back(name + ".Press"); });
    button->OnRelease.AddListener([this, name] { events.push_back(name + ".Release"); });
    button->OnClick.AddListener([this, name] { events.push_back(name + ".Click"); });
    return button;
  }
  // A full-canvas panel that takes pointers.
  SceneObject* Blocker(SceneObject* parent, const std::string& name) {
    SceneObject* panel = Ui::CreateStretched(parent, name);
    Ui::AddImage(panel, {0, 0, 0, 0.5f});
    return panel;
  }
  // Canvas units (y up) of a 1280 x 720 window to pixels (y down).
  static glm::vec2 Pixel(glm::vec2 units) { return {units.x, 720.0f - units.y}; }
  glm::vec2 CentreOf(const SceneObject* object) { return Layout().Find(object)->Rect.Center(); }
};

}  // namespace dm::test
