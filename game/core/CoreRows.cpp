// Commands Core answers itself.
#include "game/Subsystems.h"
#include "game/core/Core.h"

namespace sr {

namespace {
constexpr CommandRow kCommands[] = {
    // The city map's play button starts the next street.
    {Press::Click, "play",
     [](Core& c, ButtonCore*) {
       Haptic();
       c.PlayNextLevel();
     }},
};
}  // namespace

SubsystemRows CoreRows() { return {"core", kCommands, {}}; }

}  // namespace sr
