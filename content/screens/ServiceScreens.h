#pragma once
// The survivor's question with its morale bars, the icon bursts, the settings and rating
// popups, the survey, the no-reward notice, the first-level hints and the hidden debug menu.
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace sr {

class Core;

// Builds the screens on the main canvas (below the black overlays, above the HUD and the
// between-level screens), the review component beside Core, and sets Core's fields.
void BuildServiceScreens(eng::World& w, Core& core, eng::Object* canvas);

}  // namespace sr
