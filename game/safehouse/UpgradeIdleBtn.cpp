/*
 * Fills in the button's value, price and affordability marker, and plays its tap and countdown
 * effects. SetDetails picks its formulas by _id from gv and compares the price with the gold in
 * the save, so it has to run again whenever either changes. RefreshTimer is driven from outside
 * with the seconds left and keeps no time itself; at zero it hands control to SafeHouseLiveUI.
 */
#include "game/safehouse/UpgradeIdleBtn.h"

#include <cstdio>
#include <fmt/format.h>

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/safehouse/SafeHouseLiveUI.h"

namespace sr {

void UpgradeIdleBtn::SetDetails() {
  const SaveData& save = pd::saveData();
  int64_t cost = 0;
  switch (_id) {
    case kCashBox:
      cost = gv::GetCashCost();
      if (valueTxt) valueTxt->text = fmt::format("${}", gv::GetCashValue());
      break;
    case kCapacity:
      cost = gv::GetMaxCost();
      if (valueTxt)
        valueTxt->text = fmt::format("{}/{}", save.safeHousePeople.size(), gv::GetMaxValue());
      break;
    case kSpeed:
      cost = gv::GetSpeedCost();
      if (valueTxt) valueTxt->text = fmt::format("+{}%", gv::GetSpeedValue());
      break;
    // Double speed has no price: cost stays 0, so the marker is off for a player with no gold.
    default: break;
  }
  if (costTxt) costTxt->text = fmt::format("${}", cost);
  // Exact gold is enough: 50 gold against a cost of 50 leaves the marker off.
  if (unavailable) unavailable->setActive(save.gold < cost);
}

void UpgradeIdleBtn::Tapped() {
  eng::Tweens& tw = eng::tweens(world());
  // Quick taps restart the bounce from 0.8 instead of stacking tweens.
  tw.cancel(*object());
  object()->setLocalScale(0.8f);
  tw.scale(*object(), 1.0f, 0.3f).ease(eng::Ease::OutElastic);
}

void UpgradeIdleBtn::RefreshTimer(int32_t secondsLeft) {
  if (secondsLeft > 0) {
    if (rewardVideoIcon) rewardVideoIcon->setActive(false);
    if (rewardTimerTxt) {
      rewardTimerTxt->object()->setActive(true);
      char buf[16];
      // 125 seconds left gives "02:05".
      std::snprintf(buf, sizeof buf, "%02d:%02d", secondsLeft / 60, secondsLeft % 60);
      rewardTimerTxt->text = Util::FixDateString(buf);
    }
    return;
  }
  if (rewardVideoIcon) rewardVideoIcon->setActive(true);
  if (rewardTimerTxt) rewardTimerTxt->object()->setActive(false);
  if (gv::core)
    if (SafeHouseLiveUI* ui = Need(gv::core->safeHouseLive, "core.safeHouseLive")) ui->EndReward();
}

}  // namespace sr
