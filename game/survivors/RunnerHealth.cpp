#include "game/survivors/RunnerHealth.h"

#include "game/screens/Links.h"

namespace sr {

void RunnerHealth::SetHealth() {
  const int32_t max = ask(links().deathCounterMax, 1000);
  const int32_t now = ask(links().deathCounter, max);
  const float fraction = max != 0 ? static_cast<float>(now) / static_cast<float>(max) : 1.0f;
  if (healthBar) healthBar->fillAmount = fraction;
  if (fraction < 1 && container) container->setActive(true);
}

}  // namespace sr
