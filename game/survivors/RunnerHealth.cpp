/*
 * Copies the level's death counter into the fill of a survivor's health bar.
 */
#include "game/survivors/RunnerHealth.h"

#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"

namespace sr {

void RunnerHealth::SetHealth() {
  LevelRunner* level = Need(&Core::levelRunner, "core.levelRunner");
  if (!level) return;
  const int32_t max = level->deathCounterMax;
  const int32_t now = level->deathCounter;
  // A maximum of 0 counts as full; 999 of 1000 gives 0.999, which reveals the container.
  const float fraction = max != 0 ? static_cast<float>(now) / static_cast<float>(max) : 1.0f;
  if (healthBar) healthBar->fillAmount = fraction;
  if (fraction < 1 && container) container->setActive(true);
}

}  // namespace sr
