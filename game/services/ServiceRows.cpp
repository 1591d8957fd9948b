// The reminder question and the settings' language button.
#include "game/Subsystems.h"
#include "game/core/Core.h"
#include "game/services/GA.h"

namespace sr {

namespace {
// Both answers close the popup, but only "notifyYes" schedules. The pulse and the log come before
// the notifier is looked up, so a press is recorded even when that reference is missing.
constexpr CommandRow kCommands[] = {
    {Press::Click, "notifyYes",
     [](Core& c, ButtonCore*) {
       Haptic();
       GA::LogCustom("notifyYes");
       if (auto* n = Need(c.notifier, "core.notifier")) {
         // Replaces the reminder set at start-up, so its delay counts from this press.
         n->StartNotifications();
         n->Close();
       }
     }},
    {Press::Click, "notifyNo",
     [](Core& c, ButtonCore*) {
       Haptic();
       GA::LogCustom("notifyNo");
       if (auto* n = Need(c.notifier, "core.notifier")) n->Close();
     }},
    {Press::Click, "language", [](Core&, ButtonCore*) { Haptic(); }},
};
}  // namespace

SubsystemRows ServiceRows() { return {"services", kCommands, {}}; }

}  // namespace sr
