/*
 * Picks the building's sign and opens its door through a chain of delayed calls: ConfigureMe
 * starts OpenDoors, which slides the door and then switches off the two door objects. The delayed
 * calls name methods by string, and describe lists those same names as ops, so rename them
 * together.
 */
#include "game/armoury/GunShopGame.h"

#include "engine/tween/Tweens.h"
#include "game/core/gv.h"

namespace sr {

void GunShopGame::ConfigureMe() {
  // Both signs go off first, so configuring the building again cannot leave the previous sign
  // showing.
  if (storageSign) storageSign->setActive(false);
  if (gunShopSign) gunShopSign->setActive(false);
  // A safe house shows neither sign and never schedules the door.
  if (gv::isSafeHouse == 1) return;
  if (gunShopSign && gv::isGunShop == 1) gunShopSign->setActive(true);
  if (storageSign && gv::isStorage == 1) storageSign->setActive(true);
  invoke("OpenDoors", 5.2f);
}

void GunShopGame::OpenDoors() {
  if (door) eng::tweens(world()).move(*door, eng::Axis::Y, 3.82f, 0.8f).ease(eng::Ease::InQuad);
  // The door objects go at 0.6 s and 0.7 s, shortly before the 0.8 s slide ends.
  invoke("TurnOffDoor0", 0.6f);
  invoke("TurnOffDoor1", 0.7f);
}

void GunShopGame::TurnOffDoor(size_t i) {
  if (i < doors.size() && doors[i]) doors[i]->setActive(false);
}
// The delayed call passes no argument, so each index has its own wrapper.
void GunShopGame::TurnOffDoor0() { TurnOffDoor(0); }
void GunShopGame::TurnOffDoor1() { TurnOffDoor(1); }

void GunShopGame::describe(eng::Describer& d) {
  d.field("door", door);
  d.field("doors", doors);
  d.field("signTxt", signTxt);
  d.field("signObjects", signObjects);
  d.field("storageSign", storageSign);
  d.field("gunShopSign", gunShopSign);
  d.field("isSafeHouse", isSafeHouse);
  d.op("ConfigureMe", &GunShopGame::ConfigureMe);
  d.op("OpenDoors", &GunShopGame::OpenDoors);
  d.op("TurnOffDoor0", &GunShopGame::TurnOffDoor0);
  d.op("TurnOffDoor1", &GunShopGame::TurnOffDoor1);
}

}  // namespace sr
