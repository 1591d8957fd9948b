/*
 * Finds a kind's row by address, so an equal copy yields -1.
 */
#include "game/enemies/ZombieTypes.h"

namespace sr {

int ZombieTypes::IndexOf(const ZombieType* type) {
  for (std::size_t i = 0; i < zombies.size(); ++i) {
    if (&zombies[i] == type) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace sr
