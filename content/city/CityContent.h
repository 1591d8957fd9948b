#pragma once
// The city map between streets: the resource template "City" (terrains, street lines, mini
// zombies, the map car) and the city screen's overlay, banner and elite notice.
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace sr {
class Core;
}

namespace sr::content {

// Registers "City" (once per process).
void RegisterCityTemplate();
// Builds the city screen, the banner and the elite popup on the main canvas and hands them to
// core (cityUI, elite, home.gunBanner).
void BuildCity(eng::World& w, eng::Object* canvas, Core& core);

// Town names, shown in turn, one city after another.
extern const char* const kTownNames[];
extern const int kTownNameCount;

}  // namespace sr::content
