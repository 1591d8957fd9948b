/*
 * Sets up the street-end stops in one call: the 3D templates are registered first, then four
 * screens are built on the shared canvas and their pointers stored in core. A repeated call would
 * overwrite those pointers.
 */
#include "content/safehouse/Interludes.h"

#include "content/armoury/GunShop.h"
#include "content/safehouse/Hiring.h"
#include "content/safehouse/Storage.h"
#include "game/armoury/GunShopUI.h"
#include "game/core/Core.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/safehouse/StorageUI.h"
#include "game/screens/FullSafePopup.h"

namespace sr::content {

void BuildInterludes(eng::World& w, eng::Object* canvas, Core& core) {
  RegisterGunShopTemplates();
  RegisterHiringTemplates();
  RegisterStorageTemplates();
  core.gunShop = BuildGunShopScreen(w, canvas);
  core.safeHouse = BuildHiringScreen(w, canvas);
  core.storageShop = BuildStorageScreen(w, canvas);
  // Over the hiring screen.
  core.fullSafe = BuildFullSafePopup(w, canvas);
}

}  // namespace sr::content
