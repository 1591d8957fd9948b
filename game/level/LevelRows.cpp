// The street level's commands: fire, reload, grenade and the retry of a lost level.
#include "game/Subsystems.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/gv.h"
#include "game/combat/Gun.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRunner.h"
#include "game/screens/Retry.h"

namespace sr {

namespace {
// Handlers look up their targets through Core at each press rather than holding on to them,
// because InitLevel replaces the level and its runner.
constexpr CommandRow kCommands[] = {
    {Press::Down, "tap",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* m = Need(c.levelManager, "core.levelManager")) m->ButtonDown();
     }},
    {Press::Up, "tap",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* m = Need(c.levelManager, "core.levelManager")) m->ButtonUp();
     }},
    {Press::Click, "tapReload",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* ui = Need(c.mainUI, "core.mainUI"))
         if (auto* r = Need(ui->reloader, "core.mainUI.reloader")) r->TapFill();
     }},
    {Press::Click, "throwBomb",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* lr = Need(c.levelRunner, "core.levelRunner")) lr->ThrowGrenade();
     }},
    {Press::Click, "retry",
     [](Core& c, ButtonCore*) {
       Haptic();
       LevelRunner* level = Need(c.levelRunner, "core.levelRunner");
       // Read before InitLevel, which clears the old level and puts a new runner into
       // core.levelRunner. Without a runner the retry is an ordinary street.
       const bool isBoss = level && level->isBoss;
       // Must be set before InitLevel, since the new runner reads it while building: a sendCount
       // of 10 then gives 7 zombies before elites are added.
       gv::didRetry = true;
       if (auto* m = Need(c.levelManager, "core.levelManager")) m->InitLevel(isBoss);
       if (auto* r = Need(c.retry, "core.retry")) r->Close();
     }},
};
}  // namespace

SubsystemRows LevelRows() { return {"level", kCommands, {}}; }

}  // namespace sr
