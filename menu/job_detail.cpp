/*
 * Fills a job card's texts once, at creation, so JobReward has to be set before that. A location
 * that has not been chosen gives an empty text, and a card without "JobDetails" is left alone.
 */
#include "menu/job_detail.h"

#include <string>

#include "core/game_controller.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene_object.h"

namespace dm {

void JobDetail::OnCreate() {
  SceneObject* details = Object().FindChild("JobDetails");
  if (!details) return;
  auto set = [details](const char* name, const std::string& content) {
    if (SceneObject* o = details->FindChild(name))
      if (Text* text = o->GetComponent<Text>()) text->Content = content;
  };
  set("LocationFromText", GameController::StartingLocation.value_or(""));
  set("LocationToText", GameController::DestinationLocation.value_or(""));
  set("RewardText", std::to_string(JobReward));
}

}  // namespace dm
