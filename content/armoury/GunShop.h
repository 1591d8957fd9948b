#pragma once
// The gun shop: the shop front that rolls up the street (also the storage stop's building),
// the safe house front, the showroom with its clerk and two guns on display, and the shop's
// screen with the two offer cards.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace sr {
class GunShopUI;
}

namespace sr::content {

// Registers "GunShop", "SafeHouse" and "GunShop3D". Safe to call more than once.
void RegisterGunShopTemplates();
// The shop screen on the main canvas, hidden.
GunShopUI* BuildGunShopScreen(eng::World& w, eng::Object* canvas);

}  // namespace sr::content
