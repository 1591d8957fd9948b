#pragma once
// The main scene: the camera rig, the canvas with the HUD and popups, Core and its services.
#include "engine/core/World.h"
#include "content/Game.h"

namespace sr {

class Core;

// Builds the scene into world; Core starts with the first frame. Returns the Core.
Core* BuildMainScene(eng::World& world, const LaunchOptions& options);

}  // namespace sr
