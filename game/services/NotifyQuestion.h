#pragma once
// The cash-box reminder: one local notification 18 hours after the latest start (or "yes"),
// and the small popup that asks whether the player wants it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "platform/services/Notifications.h"

namespace sr {

class NotifyQuestion : public eng::ComponentT<NotifyQuestion> {
 public:
  static constexpr const char* kTypeName = "NotifyQuestion";
  static constexpr int kReminderMinutes = 1080;

  eng::Ref<eng::Object> pulser;

  static plat::NotificationChannel Channel();
  // The reminder as scheduled at local time `now`.
  static plat::Notification Reminder(plat::TimePoint localNow);

  void StartNotifications();
  void Open();
  void Close();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override {
    d.field("pulser", pulser);
    d.op("StartNotifications", &NotifyQuestion::StartNotifications);
    d.op("Open", &NotifyQuestion::Open);
    d.op("Close", &NotifyQuestion::Close);
    d.op("Pulse", &NotifyQuestion::Pulse);
    d.op("KillPulse", &NotifyQuestion::KillPulse);
  }
};

}  // namespace sr
