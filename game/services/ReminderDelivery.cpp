/*
 * Asks the notification service, if present, to deliver what is due by the same local clock that
 * dates the reminders.
 */
#include "game/services/ReminderDelivery.h"

#include "game/core/Util.h"
#include "platform/services/Services.h"

namespace sr {

void ReminderDelivery::Deliver() {
  if (auto& n = plat::services().notifications) n->deliverDue(Util::LocalNow());
}

}  // namespace sr
