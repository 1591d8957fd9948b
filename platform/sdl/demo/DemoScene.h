#pragma once
// A known street scene for looking at the renderer and timing it: street chunks, walking
// figures of a dozen parts each, flying fragments and particle effects, lit by a dusk sun.
// Only for the demo tool and the render benchmark; the game builds its own scenes.
#include "engine/core/World.h"

namespace sr::platform {
class UiRenderer;
}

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

// A HUD drawn straight with the overlay primitives: bars, reticle, icons, labels.
void drawHud(platform::UiRenderer& ui, const eng::vec2& canvas, float time);

}  // namespace sr::demo
