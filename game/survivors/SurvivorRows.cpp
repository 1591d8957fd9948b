// The grab: judged on the press, not the release.
#include "game/Subsystems.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/survivors/GrabMeter.h"

namespace sr {

namespace {
constexpr CommandRow kCommands[] = {
    {Press::Down, "grabMeter",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* ui = Need(c.mainUI, "core.mainUI"))
         if (auto* g = Need(ui->grabMeter, "core.mainUI.grabMeter")) g->GrabResult();
     }},
};
}  // namespace

SubsystemRows SurvivorRows() { return {"survivors", kCommands, {}}; }

}  // namespace sr
