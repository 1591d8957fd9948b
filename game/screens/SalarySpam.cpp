/*
 * Gold rises by 2 before UpdateCoins is called; the token destroys its own object 0.9 s later.
 */
#include "game/screens/SalarySpam.h"

#include "engine/core/World.h"
#include "game/core/DataManager.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"

namespace sr {

void MoneySpawn::FireMoney() {
  pd::saveData().gold += 2;
  if (Core* core = Need(CurrentCore(), "core")) core->UpdateCoins();
  invoke("FinishKill", 0.9f);
}

void MoneySpawn::FinishKill() { world().destroy(object()); }

}  // namespace sr
