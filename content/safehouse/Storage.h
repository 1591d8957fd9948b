#pragma once
// The storage room: a store room with six supply crates on pallets and the prize inside each,
// and its screen with one button per crate and the best-prize display.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace sr {
class StorageUI;
}

namespace sr::content {

// Registers "StorageShop". Safe to call more than once.
void RegisterStorageTemplates();
StorageUI* BuildStorageScreen(eng::World& w, eng::Object* canvas);

}  // namespace sr::content
