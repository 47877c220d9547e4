#pragma once

namespace dm::detail {

// Sets Bullet's process-wide contact-added callback to the collider material rule.
void InstallMaterialCallback();

}  // namespace dm::detail
