#pragma once
// Building blocks for the test drive's props, in the style of the truck's own parts: a painted
// mesh child, a solid box, an invisible trigger.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/mesh.h"

namespace dm {

class MeshRenderer;
class SceneObject;

namespace PropParts {

// A child drawing `mesh` in `colour` at a local position.
SceneObject* Visual(SceneObject* parent, std::string name, MeshPtr mesh, glm::vec4 colour, glm::vec3 localPosition,
                    float roughness = 0.85f);
// The same, drawn as `coarse` from `coarseFrom` metres away on.
SceneObject* LodVisual(SceneObject* parent, std::string name, MeshPtr mesh, MeshPtr coarse, float coarseFrom,
                       glm::vec4 colour, glm::vec3 localPosition, float roughness = 0.85f);
// A child box that is drawn and solid.
SceneObject* SolidBox(SceneObject* parent, std::string name, glm::vec3 size, glm::vec4 colour, glm::vec3 localPosition,
                      float roughness = 0.85f);
// A child trigger box, not drawn, tagged `tag`.
SceneObject* TriggerBox(SceneObject* parent, std::string name, std::string tag, glm::vec3 size, glm::vec3 localPosition);

glm::quat Yaw(float degrees);

}  // namespace PropParts
}  // namespace dm
