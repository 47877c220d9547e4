// Friction and bounciness per collider inside a compound. A Bullet body has one material, so
// bodies whose colliders differ ask for this callback and each new contact point takes the
// product of the two colliders' own values, as between two separate bodies.
#include "platform/physics/physics_materials.h"

#include "platform/physics/physics_internal.h"

namespace dm::detail {
namespace {

void MaterialOf(const btCollisionObjectWrapper* wrapper, int index, btScalar& friction, btScalar& restitution) {
  const btCollisionObject* object = wrapper->getCollisionObject();
  if (const ColliderSlot* slot = SlotOf(object, index)) {
    friction = slot->Owner->Friction();
    restitution = slot->Owner->Bounciness();
    return;
  }
  friction = object->getFriction();
  restitution = object->getRestitution();
}

bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                      const btCollisionObjectWrapper* wrapper1, int, int index1) {
  btScalar f0, r0, f1, r1;
  MaterialOf(wrapper0, index0, f0, r0);
  MaterialOf(wrapper1, index1, f1, r1);
  point.m_combinedFriction = btMin(f0 * f1, btScalar(10));
  point.m_combinedRestitution = r0 * r1;
  return true;
}

}  // namespace

void InstallMaterialCallback() { gContactAddedCallback = &CombineMaterials; }

}  // namespace dm::detail
