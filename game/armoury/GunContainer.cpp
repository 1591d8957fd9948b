/*
 * Treats the object's children as gun models indexed by gun id and shows one at a time. SetGun
 * fills the list when it is empty; after that only MakeGunList takes it again.
 */
#include "game/armoury/GunContainer.h"

#include "game/combat/Gun.h"
#include "game/core/DataManager.h"

namespace sr {

void GunContainer::MakeGunList() {
  gunBase.clear();
  for (eng::Object* child : object()->children()) gunBase.emplace_back(child);
}

void GunContainer::SetGun(int _id) {
  if (gunBase.empty()) MakeGunList();
  activeGun = _id;
  // An id without a model matches no index, so -1 hides them all.
  for (size_t i = 0; i < gunBase.size(); ++i)
    if (eng::Object* model = gunBase[i].get()) model->setActive(static_cast<int>(i) == _id);
}

eng::Object* GunContainer::GetGun() const {
  if (activeGun < 0 || static_cast<size_t>(activeGun) >= gunBase.size()) return nullptr;
  return gunBase[static_cast<size_t>(activeGun)].get();
}

bool GunContainer::SetEnableState(int _id) {
  const auto& status = pd::saveData().gunStatus;
  const bool owned = _id >= 0 && static_cast<size_t>(_id) < status.size() && status[static_cast<size_t>(_id)] != 0;
  // The silhouette goes on the model at activeGun, while ownership is read for _id, so call SetGun
  // with the same id first.
  if (eng::Object* model = GetGun())
    if (auto* g = model->get<GunBase>()) g->ToggleBlack(!owned);
  return owned;
}

}  // namespace sr
