#pragma once
// The seam between the executable and the game: the app owns the world and the loop, the game
// builds its main scene into the world.
#include <cstdint>
#include <string>

#include "engine/core/World.h"

namespace sr {

struct LaunchOptions {
  uint64_t seed = 0;
  std::string dataDir;  // persistent data folder, already created
  int screenWidth = 1080;
  int screenHeight = 2340;
  bool headless = false;
  bool automation = false;
};

// Builds the main scene into world. Returns false on a fatal error (already logged).
bool bootGame(eng::World& world, const LaunchOptions& options);

}  // namespace sr
