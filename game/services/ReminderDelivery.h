#pragma once
// Shows a reminder that comes due while the game is running (the desktop has no system
// scheduler of ours to do it). Checks twice a minute.
#include "engine/core/Component.h"

namespace sr {

class ReminderDelivery : public eng::ComponentT<ReminderDelivery> {
 public:
  static constexpr const char* kTypeName = "ReminderDelivery";
  static constexpr float kCheckPeriod = 30.0f;

  void start() override { invokeRepeating("Deliver", kCheckPeriod, kCheckPeriod); }
  void Deliver();

  void describe(eng::Describer& d) override { d.op("Deliver", &ReminderDelivery::Deliver); }
};

}  // namespace sr
