#pragma once
// Animation states of the zombie skeleton and the walking bomb's parts.
#include <string>

#include "content/zombies/ZombieRig.h"

namespace sr {
class Zombie;
}

namespace sr::content {

// The controller with every state the zombie code plays ("Spawn", "Idle", "WasHitHead",
// "WasHit2", "Death", "Death1", "Death2", "Eat", "Standing", "Dead").
void AddZombieAnimator(eng::World& w, const ZombieBones& z, const std::string& kind);

// The bomb the exploder carries, with its own blast (GrenadeExploder).
void AddWalkingBomb(eng::World& w, const ZombieBones& z, Zombie& zomb);


}  // namespace sr::content
