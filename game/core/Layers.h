#pragma once
// The scene's physics layers. Layer pairs that never collide are set up by Core at start; the
// aim ray sees every layer but kIgnoreRay.
#include "engine/physics/Physics.h"

namespace sr {

struct Layers {
  // Out of the aim ray: bullets, zombie roots, fragments, debris, the grenade. They do not
  // collide among themselves either.
  static constexpr int kIgnoreRay = eng::Physics::kIgnoreRaycastLayer;
  static constexpr int kTrailer = 3;        // the zombie car's trailer, which bullets strike
  static constexpr int kNoSurvivor = 10;    // passes through survivors
  static constexpr int kNoGun = 14;         // passes through the gun
  static constexpr int kGun = 15;           // the player's gun
  static constexpr int kSurvivor = 17;      // survivors
  static constexpr int kBuilding = 18;      // a street chunk's buildings (hidden for close shots)
};

}  // namespace sr
