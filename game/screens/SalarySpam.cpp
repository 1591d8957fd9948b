#include "game/screens/SalarySpam.h"

#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/screens/Links.h"

namespace sr {

void MoneySpawn::FireMoney() {
  pd::saveData().gold += 2;
  call(links().updateCoins);
  invoke("FinishKill", 0.9f);
}

void MoneySpawn::FinishKill() { world().destroy(object()); }

}  // namespace sr
