/*
 * Shows or hides a menu button's lock badge and starts or stops the pulse of its earnings badge,
 * where stopping has to cancel both the pending "Pulse" call and the running tween.
 */
#include "game/city/CityMenuBtn.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/Pulse.h"

namespace sr {

void CityMenuBtn::ToggleLocked(bool _locked) {
  if (locked) locked->setActive(_locked);
}

void CityMenuBtn::Pulse() { StandardPulse(*this, earnings.get(), kEarningsRest, kEarningsPeak); }

void CityMenuBtn::KillPulse() {
  // The badge keeps whatever size it had.
  cancelInvoke("Pulse");
  if (earnings) eng::tweens(world()).cancel(*earnings);
}

void CityMenuBtn::describe(eng::Describer& d) {
  d.field("locked", locked);
  d.field("newObj", newObj);
  d.field("earnings", earnings);
  d.op("Pulse", &CityMenuBtn::Pulse);
  d.op("KillPulse", &CityMenuBtn::KillPulse);
}

}  // namespace sr
