#pragma once
// The street-end stops in the main scene: the gun shop, the safe-house hiring with its
// full-house popup, and the storage room.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace sr {
class Core;
}

namespace sr::content {

// Registers the buildings and rooms, builds the screens on the main canvas (hidden) and sets
// Core's gunShop, safeHouse, fullSafe and storageShop.
void BuildInterludes(eng::World& w, eng::Object* canvas, Core& core);

}  // namespace sr::content
