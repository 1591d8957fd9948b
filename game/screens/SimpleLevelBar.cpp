/*
 * Copies HUD values to the screen when called: a fill ratio and the saved gold total, with an
 * optional pop.
 */
#include "game/screens/SimpleLevelBar.h"

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/DataManager.h"

namespace sr {

void SimpleLevelBar::SetBar() {
  if (fill) fill->fillAmount = current / maxBar;
}

void MoneyUI::UpdateGold(bool _anim) {
  if (moneyTxt) {
    std::string t = "$";
    t += std::to_string(pd::saveData().gold);
    moneyTxt->text = std::move(t);
  }
  if (!_anim || !moneyContainer) return;
  eng::Tweens& tw = eng::tweens(world());
  // A second call within 0.3 s drops the running shrink, so the pop restarts from 1.2.
  tw.cancel(*moneyContainer);
  moneyContainer->setLocalScale(1.2f);
  tw.scale(*moneyContainer, 1.0f, 0.3f).ease(eng::Ease::OutQuad);
}

}  // namespace sr
