#pragma once
// One gun of the catalogue. The save record keeps only gun ids; everything else is here.
#include <string_view>

namespace sr {

struct GunListEntry {
  int cost = 0;            // price in money
  int ammo = 10;           // magazine size; the laser's 9999 stands for its charge bar
  int power = 1;           // damage per body hit: 1 low, 2 medium, 3 high
  float fireRate = 0.0f;   // higher is faster; see GunList::ShotWaitSteps
  int ammoImage = 0;       // bullet icon style of the HUD meter
  int spread = 1;          // kept with the gun, not used in play
  float reloadSpd = 0.1f;  // reload time factor
  std::string_view _name;  // shown name
  bool isReward = false;   // kept with the gun, not used in play
};

}  // namespace sr
