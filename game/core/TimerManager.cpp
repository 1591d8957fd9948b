#include "game/core/TimerManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Object.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/safehouse/JobsList.h"

namespace sr {

SalaryScreen* TimerManager::Screen() const { return dynamic_cast<SalaryScreen*>(screen.get()); }

void TimerManager::Begin() {
  invoke("LoopMoneyGet", kPeriod);
  if (SalaryScreen* s = Screen()) s->AnimateJobBar(kPeriod);
}

void TimerManager::LoopMoneyGet() {
  SaveData& save = pd::saveData();
  for (const int32_t job : save.jobsTracker) {
    save.cashBoxCash += JobsList::SalaryOf(job);
    // The box never holds more than its capacity.
    const int32_t cap = gv::GetCashValue();
    if (save.cashBoxCash >= cap) save.cashBoxCash = cap;
  }
  if (SalaryScreen* s = Screen(); s && screen->object()->activeSelf()) s->PaySalary();
  invoke("LoopMoneyGet", gv::doubleSpeedActive ? kDoublePeriod : kPeriod);
}

void TimerManager::StartDoubleTime() {
  secondsDoubleSpeed = kDoubleSeconds;
  gv::doubleSpeedActive = true;
  cancelInvoke("LoopDoubleSpeed");
  cancelInvoke("LoopMoneyGet");
  invoke("LoopMoneyGet", kDoublePeriod);
  LoopDoubleSpeed();
  if (SalaryScreen* s = Screen()) {
    s->AnimateJobBar(kDoublePeriod);
    s->ShowDoubleSpeeder(true);
    s->SetJobFillColor(Util::GetColor("FF47B2"));
  }
}

void TimerManager::LoopDoubleSpeed() {
  secondsDoubleSpeed -= 1;
  // At 0 the screen ends the reward (EndDouble). Re-arming after that would keep the countdown
  // going below 0 and end the reward again every second, holding the salary tick off for good.
  if (SalaryScreen* s = Screen()) s->RefreshTimer(secondsDoubleSpeed);
  if (gv::doubleSpeedActive) invoke("LoopDoubleSpeed", 1.0f);
}

void TimerManager::EndDouble() {
  gv::doubleSpeedActive = false;
  cancelInvoke("LoopDoubleSpeed");
  cancelInvoke("LoopMoneyGet");
  invoke("LoopMoneyGet", kPeriod);
  if (SalaryScreen* s = Screen()) {
    s->AnimateJobBar(kPeriod);
    s->ShowDoubleSpeeder(false);
  }
}

}  // namespace sr
