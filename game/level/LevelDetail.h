#pragma once
// The tuning of one street level. Made by LevelDetails::GetLevelDetails() and shared with the
// running level, which may change it in place (a retry then starts from the changed record).
#include <cstdint>

#include "game/enemies/ZombieType.h"

namespace sr {

struct LevelDetail {
  const ZombieType* _zomb = nullptr;  // a row of ZombieTypes::zombies
  int32_t sendMore = 0;               // reinforcement rounds after the first zombies are down
  int32_t sendMoreCount = 3;          // zombies per round; -1 means 8
  int32_t extra = -1;                 // 0 none, 1 wave, 2 car, 3 windows, 4 hangers; -1 rotate
  int32_t sendCount = -1;             // zombies placed at level start
  int32_t sendBomber = -1;            // 1: a walking bomb at level start
  int32_t eliteCount = -1;            // added to the placed count by the level setup, even -1

  // Row of _zomb in ZombieTypes::zombies, -1 if unset.
  int KindIndex() const;
};

}  // namespace sr
