#pragma once
// The adverts and outreach services as scene files name them. Their field tables here are
// the one list of their scene values: the scene files and data files are checked against
// them, BuildAdsServices applies the data files through them and `print outreach` reads
// through them.
namespace dm {

class Component;

void RegisterAdsSceneTypes();

}  // namespace dm
