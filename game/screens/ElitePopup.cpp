/*
 * Shows a notice that pops in, holds back its pulsing button for a second and hides the city's
 * tap-to-play text while it is up. Open and Close are a pair: what Open hides on the city screen,
 * Close brings back. ShowOk runs between them by a delayed invoke and starts the pulse, which
 * Close stops.
 */
#include "game/screens/ElitePopup.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/city/CityUI.h"
#include "game/core/Core.h"
#include "game/core/Pulse.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"

namespace sr {

namespace {
void ShowTapToPlay(bool on) {
  if (!gv::core) return;
  if (CityUI* ui = Need(gv::core->cityUI, "core.cityUI"))
    if (ui->tapToPlayTxt) ui->tapToPlayTxt->object()->setActive(on);
}
}  // namespace

void ElitePopup::Open() {
  object()->setActive(true);
  if (pulser) pulser->setActive(false);
  if (container) {
    eng::Tweens& tw = eng::tweens(world());
    tw.cancel(*container);
    // Starting from zero lets the container grow in, with OutBack overshooting 1.0 before it
    // settles.
    container->setLocalScale(0.0f);
    tw.scale(*container, 1.0f, 0.3f).ease(eng::Ease::OutBack);
  }
  ShowTapToPlay(false);
  invoke("ShowOk", 1.0f);
}

void ElitePopup::ShowOk() {
  if (pulser) pulser->setActive(true);
  Pulse();
}

void ElitePopup::Close() {
  KillPulse();
  ShowTapToPlay(true);
  object()->setActive(false);
}

void ElitePopup::Pulse() { StandardPulse(*this, pulser.get()); }
void ElitePopup::KillPulse() { KillStandardPulse(*this, pulser.get()); }

void ElitePopup::describe(eng::Describer& d) {
  d.field("pulser", pulser);
  d.field("container", container);
  d.op("Open", &ElitePopup::Open);
  d.op("ShowOk", &ElitePopup::ShowOk);
  d.op("Close", &ElitePopup::Close);
  d.op("Pulse", &ElitePopup::Pulse);
  d.op("KillPulse", &ElitePopup::KillPulse);
}

}  // namespace sr
