#pragma once
// Places the two long-lived outreach services in the scene being built, with their scene
// values from assets/data/ads.json and assets/data/outreach.json: "AdsManager" and
// "FeedbackMoreGamesGenericShareManager". Call it from the scene that first holds them (the
// welcome scene); copies that a later scene places destroy themselves.
#include "platform/engine/handle.h"

namespace dm {

class Engine;

// `adMayAppearPanel`: the scene's "an advert may appear" notice, if it has one. The values are
// set before the services' creation steps run, inside or outside a scene build.
void BuildAdsServices(Engine& engine, ObjectHandle adMayAppearPanel = {});

}  // namespace dm
