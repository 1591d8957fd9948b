/*
 * Schedules the local reminder and drives the popup that asks about it. StartNotifications clears
 * what is pending, registers the channel and then schedules a reminder dated from the local clock.
 */
#include "game/services/NotifyQuestion.h"

#include <chrono>

#include "game/core/Pulse.h"
#include "game/core/Util.h"
#include "platform/services/Services.h"

namespace sr {

plat::NotificationChannel NotifyQuestion::Channel() {
  return {"brackmoorChannel", "Brackmoor", "Generic notifications", plat::Importance::High};
}

plat::Notification NotifyQuestion::Reminder(plat::TimePoint localNow) {
  // The last string must equal the channel id in Channel(), under which the reminder is shown.
  return {"Cash Box full!", "Come on and get your cash, it's ready! :D",
          localNow + std::chrono::minutes(kReminderMinutes), "icon_0", "brackmoorChannel"};
}

void NotifyQuestion::StartNotifications() {
  auto& service = plat::services().notifications;
  if (!service) return;
  // Cancelling first keeps a single reminder: a start 40 minutes after another moves the due time
  // instead of adding a second one.
  service->cancelAll();
  service->registerChannel(Channel());
  service->schedule(Reminder(Util::LocalNow()));
}

void NotifyQuestion::Open() { object()->setActive(true); }

void NotifyQuestion::Close() { object()->setActive(false); }

void NotifyQuestion::Pulse() { StandardPulse(*this, pulser.get()); }

void NotifyQuestion::KillPulse() { KillStandardPulse(*this, pulser.get()); }

}  // namespace sr
