/*
 * Slides the bar from kStartY to kShownY in 0.3 seconds and sets its fill, a fraction where 1 is
 * full; Boss::HitMe writes the same fill directly.
 */
#include "game/enemies/BossMeter.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace sr {

void BossMeter::Intro() {
  eng::Object& o = *object();
  o.setActive(true);
  eng::vec3 p = o.localPosition();
  // Reset on each call, so a repeated Intro slides in from the same place.
  p.y = kStartY;
  o.setLocalPosition(p);
  eng::tweens(world()).move(o, eng::Axis::Y, kShownY, 0.3f).ease(eng::Ease::OutQuad);
  if (fill) fill->fillAmount = 1;
}

void BossMeter::UpdateBoss(float _perc) {
  if (fill) fill->fillAmount = _perc;
}

void BossMeter::describe(eng::Describer& d) {
  d.field("fill", fill);
  d.op("Intro", &BossMeter::Intro);
}

}  // namespace sr
