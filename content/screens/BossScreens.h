#pragma once
// The boss street's HUD and overlay: the boss bar and the treasure chest's invitation, and the
// boss template itself.
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace sr {

class MainUI;

// Registers "ZombieBoss" and builds the boss bar and the chest overlay on the main canvas
// (hidden), handing them to the HUD.
void BuildBossContent(eng::World& w, eng::Object* canvas, MainUI& ui);

}  // namespace sr
