#pragma once
// A known street scene for looking at the renderer and timing it: street chunks, walking
// figures of a dozen parts each, flying fragments and particle effects, lit by a dusk sun.
// Only for the demo tool and the render benchmark; the game builds its own scenes.
#include "engine/core/World.h"

namespace sr::demo {

struct DemoOptions {
  int figures = 60;
  int fragments = 300;
  int chunks = 3;
  bool particles = true;
  uint64_t seed = 7;
};

struct DemoCounts {
  int renderers = 0;
  int objects = 0;
};

DemoCounts buildStreet(eng::World& world, const DemoOptions& o);

// A HUD on the game's UI: bars, reticle, icons, labels with spans, kept moving.
void buildHud(eng::World& world);

}  // namespace sr::demo
