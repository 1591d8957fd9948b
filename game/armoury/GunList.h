#pragma once
// The thirteen guns; a gun's id is its index. Read only.
#include <array>

#include "game/armoury/GunListEntry.h"

namespace sr {

class GunList {
 public:
  static constexpr int kLaserID = 9;  // the trial-offer gun, runs on a charge bar

  static constexpr std::array<GunListEntry, 13> guns{{
      // cost, ammo, power, fireRate, ammoImage, spread, reloadSpd, _name, isReward
      {250, 12, 1, -4.0f, 0, 1, 0.1f, "Pistol", false},
      {2500, 10, 2, 2.0f, 0, 0, 0.1f, "Launcher", true},
      {3850, 35, 1, 3.0f, 1, 0, 0.1f, "SMG", true},
      {2500, 16, 3, 0.0f, 0, 0, 0.1f, "Tactical SG", true},
      {4500, 35, 1, 3.2f, 1, 0, 0.1f, "Assault", true},
      {3500, 25, 2, 2.0f, 0, 0, 0.1f, "Machine Gun", true},
      {1650, 30, 1, 1.0f, 0, 0, 0.1f, "Repeater", true},
      {8250, 30, 1, 2.0f, 0, 0, 0.1f, "N-16", true},
      {2000, 16, 1, -2.0f, 0, 0, 0.1f, "Rifle", true},
      {5500, 9999, 1, 2.0f, 0, 0, 0.1f, "Laser", true},
      {2500, 60, 1, 4.0f, 1, 0, 0.1f, "Mini-Gun", true},
      {250, 30, 1, 0.0f, 0, 0, 0.1f, "AK-57", true},
      {100, 15, 1, -2.0f, 0, 0, 0.1f, "Kolt 45", true},
  }};

  // Physics steps between automatic shots while the finger is held: the level restarts its
  // countdown at 7 - fireRate, counts down by one per step (not below 0) and fires at 0.
  static int ShotWaitSteps(float fireRate);

  // The entry of the gun in use (gv::GetGunID()).
  static const GunListEntry& GunInUse();
};

}  // namespace sr
