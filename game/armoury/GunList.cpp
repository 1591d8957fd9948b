/*
 * Turns a fire rate into a wait between shots and finds the gun in use.
 */
#include "game/armoury/GunList.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "game/core/gv.h"

namespace sr {

int GunList::ShotWaitSteps(float fireRate) {
  // Rounded up because the countdown moves in whole steps: 7 - 3.2 = 3.8 takes 4. Rates of 7 or
  // more still wait one step.
  return std::max(1, static_cast<int>(std::ceil(7.0f - fireRate)));
}

const GunListEntry& GunList::GunInUse() {
  const int id = gv::GetGunID();
  assert(id >= 0 && id < static_cast<int>(guns.size()));
  return guns[static_cast<std::size_t>(id)];
}

}  // namespace sr
