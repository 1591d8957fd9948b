// The button command router: every button press arrives here with its command name and goes
// to the screen or manager concerned. Commands are matched exactly; unknown ones only log.
#include <spdlog/spdlog.h>

#include <array>
#include <span>
#include <string_view>

#include "game/core/Core.h"
#include "game/combat/Gun.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRunner.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Links.h"
#include "game/screens/Retry.h"
#include "game/services/GA.h"
#include "game/survivors/GrabMeter.h"

namespace sr {

namespace {

using Handler = void (*)(Core&, ButtonCore*);
struct Command {
  std::string_view name;
  Handler run;
};

void Haptic() { Util::Vibrate(HapticType::Selection); }

// Each screen adds its rows as it joins the game, one command per row.
constexpr Command kDownCommands[] = {
    // The grab is judged on the press, not the release.
    {"grabMeter",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.mainUI && c.mainUI->grabMeter) c.mainUI->grabMeter->GrabResult();
     }},
    // Street level: one shot at once
    {"tap",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.levelManager) c.levelManager->ButtonDown();
     }},
};

constexpr Command kUpCommands[] = {
    {"tap",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.levelManager) c.levelManager->ButtonUp();
     }},
};

constexpr Command kClickCommands[] = {
    // Street level
    {"tapReload",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.mainUI && c.mainUI->reloader) c.mainUI->reloader->TapFill();
     }},
    {"throwBomb",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.levelRunner) c.levelRunner->ThrowGrenade();
     }},
    {"retryRewardYes",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.adsRef) c.adsRef->ShowReward("retryGrab");
     }},
    {"retry",
     [](Core& c, ButtonCore*) {
       Haptic();
       const bool isBoss = ask(links().levelIsBoss, false);
       gv::didRetry = true;
       call(links().initLevel, isBoss);
       if (c.retry) c.retry->Close();
     }},
    {"retryRewardNoThanks",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.retryReward) c.retryReward->EndRewardTimer();
     }},
    {"next",
     [](Core& c, ButtonCore*) {
       Haptic();
       c.AutoNext();
       if (c.nextPopup) c.nextPopup->Close();
     }},
    {"TreasureOpen",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.adsRef) c.adsRef->ShowReward("bossChest");
     }},
    // Home screen (no haptic on the choice)
    {"homeChoice0",
     [](Core& c, ButtonCore*) {
       if (c.home) c.home->SelectLeft();
     }},
    {"homeChoice1",
     [](Core& c, ButtonCore*) {
       if (c.home) c.home->SelectRight();
     }},
    // City map
    {"play",
     [](Core& c, ButtonCore*) {
       Haptic();
       c.PlayNextLevel();
     }},
    // Safe house
    {"fullSafeYes",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (c.adsRef) c.adsRef->ShowReward("maxPeople");
     }},
    // Popups
    {"notifyYes",
     [](Core& c, ButtonCore*) {
       Haptic();
       GA::LogCustom("notifyYes");
       if (c.notifier) {
         c.notifier->StartNotifications();
         c.notifier->Close();
       }
     }},
    {"notifyNo",
     [](Core& c, ButtonCore*) {
       Haptic();
       GA::LogCustom("notifyNo");
       if (c.notifier) c.notifier->Close();
     }},
    // Settings
    {"language", [](Core&, ButtonCore*) { Haptic(); }},
};

void Dispatch(std::span<const Command> table, Core& core, const std::string& type, ButtonCore* ref) {
  for (const Command& cmd : table)
    if (cmd.name == type) {
      cmd.run(core, ref);
      return;
    }
}

}  // namespace

void Core::ButtonDown(const std::string& _type, ButtonCore* _ref) {
  spdlog::info("Button Down: {}", _type);
  Dispatch(kDownCommands, *this, _type, _ref);
}

void Core::ButtonUp(const std::string& _type, ButtonCore* _ref) {
  spdlog::info("Button Up: {}", _type);
  Dispatch(kUpCommands, *this, _type, _ref);
}

void Core::ButtonClick(const std::string& _type, ButtonCore* _ref) {
  spdlog::info("Button Clicked: {}", _type);
  Dispatch(kClickCommands, *this, _type, _ref);
}

}  // namespace sr
