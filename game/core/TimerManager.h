#pragma once
// The safe house's income: every resident's job pays its salary into the cash box once per
// period (60 s, 20 s while the rewarded double speed runs), for the whole run, whether or not
// the safe house is shown. Timed calls in game time; nothing here is saved.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

namespace sr {

// What the timers drive on the live safe-house screen. The screen implements it and hands
// itself to TimerManager::screen when it is built.
class SalaryScreen {
 public:
  virtual ~SalaryScreen() = default;
  virtual void AnimateJobBar(float period) = 0;
  virtual void PaySalary() = 0;
  virtual void RefreshTimer(int32_t secondsLeft) = 0;
  // The double-speed badge, and the job bar's fill colour while it runs.
  virtual void ShowDoubleSpeeder(bool on) = 0;
  virtual void SetJobFillColor(const eng::vec4& color) = 0;
};

class TimerManager : public eng::ComponentT<TimerManager> {
 public:
  static constexpr const char* kTypeName = "TimerManager";
  static constexpr float kPeriod = 60.0f;
  static constexpr float kDoublePeriod = 20.0f;
  static constexpr int32_t kDoubleSeconds = 301;  // the first countdown step shows 300

  int32_t secondsDoubleSpeed = 0;
  // The live safe-house screen: a component that also implements SalaryScreen.
  eng::Ref<eng::Component> screen;

  void Begin();
  void StartDoubleTime();
  void EndDouble();
  void LoopMoneyGet();
  void LoopDoubleSpeed();

  void describe(eng::Describer& d) override {
    d.field("secondsDoubleSpeed", secondsDoubleSpeed);
    d.field("screen", screen);
    d.op("Begin", &TimerManager::Begin);
    d.op("StartDoubleTime", &TimerManager::StartDoubleTime);
    d.op("EndDouble", &TimerManager::EndDouble);
    d.op("LoopMoneyGet", &TimerManager::LoopMoneyGet);
    d.op("LoopDoubleSpeed", &TimerManager::LoopDoubleSpeed);
  }

 private:
  SalaryScreen* Screen() const;
};

}  // namespace sr
