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

// Installs the desktop service layers over options.dataDir and builds the main scene into
// world; Core starts with the first frame. The window layer may replace haptics and audio
// afterwards. Returns false on a fatal error (already logged).
bool bootGame(eng::World& world, const LaunchOptions& options);

// Puts every run-time static back to its launch value (bootGame does this first).
void resetRunState();

}  // namespace sr
