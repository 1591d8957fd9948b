/*
 * Shows and hides a popup, activating its object before the content grows from scale zero over 0.3
 * s with an overshoot.
 */
#include "game/screens/NoRewardAvailablePopup.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace sr {

void NoRewardAvailablePopup::Open() {
  object()->setActive(true);
  if (!content) return;
  content->setLocalScale(0.0f);
  eng::tweens(world()).scale(*content, 1.0f, 0.3f).ease(eng::Ease::OutBack);
}

void NoRewardAvailablePopup::Close() { object()->setActive(false); }

}  // namespace sr
