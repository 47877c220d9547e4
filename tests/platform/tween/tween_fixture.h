#pragma once
// A headless engine with its tween system, and a target object carrying an image and a rect.
#include <gtest/gtest.h>

#include "platform/engine/graphic.h"
#include "platform/engine/rect_transform.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "tests/platform/engine/engine_fixture.h"

namespace dm::test {

struct TweenFixture : EngineFixture {
  TweenSystem tweens{*engine, TweenSettings{}};
  SceneObject* target = engine->CreateObject("Target");
  Image* image = target->AddComponent<Image>();
  RectTransform* rect = target->AddComponent<RectTransform>();
  int completions = 0;

  float ScaleX() const { return target->GetTransform().LocalScale().x; }
  std::function<void()> CountCompletion() {
    return [this] { ++completions; };
  }
};

}  // namespace dm::test
