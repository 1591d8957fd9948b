#pragma once
// The zombie kinds, in row order. Rows are picked by position: the random pick for generated
// levels stops before the last three rows, so a new kind that may appear at random must be
// inserted before "mini".
#include <array>
#include <cstddef>

#include "game/enemies/ZombieType.h"

namespace sr {

class ZombieTypes {
 public:
  // Constant-initialised, so it is ready before any other static needs it and can never change.
  static constexpr std::array<ZombieType, 10> zombies{{
      // _path,     health, damage, splitter, flying, canBeExtra, canSendMore, allowedRandom, isBomb,
      // walkSpeed
      {"basic", 1, 1, false, false, true, true, true, false, 0.08f},
      {"among", 1, 1, false, false, true, true, true, false, 0.08f},
      {"stick", 1, 1, false, false, true, true, true, false, 0.08f},
      {"ghoul", 1, 1, false, false, true, true, true, false, 0.16f},
      {"bomb", 3, 1, false, false, true, true, true, false, 0.08f},
      {"bat", 1, 1, false, true, false, true, true, false, 0.16f},
      {"blob", 5, 1, true, false, false, false, true, false, 0.08f},
      {"mini", 2, 1, false, false, true, true, false, false, 0.08f},
      {"king", 15, 1, false, false, true, true, false, false, 0.08f},
      {"exploder", 10, 1, false, false, true, true, false, true, 0.12f},
  }};

  // Rows a generated level may draw from: all but the last three.
  static constexpr int RandomRowCount() { return static_cast<int>(zombies.size()) - 3; }

  // Row number of a kind taken from the table (for logs and analytics).
  static int IndexOf(const ZombieType* type);
};

}  // namespace sr
