#include "game/armoury/GunContainer.h"

namespace sr {

void GunContainer::MakeGunList() {
  gunBase.clear();
  for (eng::Object* child : object()->children()) gunBase.emplace_back(child);
}

void GunContainer::SetGun(int _id) {
  if (gunBase.empty()) MakeGunList();
  activeGun = _id;
  for (size_t i = 0; i < gunBase.size(); ++i)
    if (eng::Object* model = gunBase[i].get()) model->setActive(static_cast<int>(i) == _id);
}

eng::Object* GunContainer::GetGun() const {
  if (activeGun < 0 || static_cast<size_t>(activeGun) >= gunBase.size()) return nullptr;
  return gunBase[static_cast<size_t>(activeGun)].get();
}

}  // namespace sr
