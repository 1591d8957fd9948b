/*
 * Shows the instruction title with a shrinking scale tween and keeps a named timed call repeating.
 * SetInstruction does nothing while no label is set. Pulse schedules itself again on each run
 * until KillPulse cancels the pending call.
 */
#include "game/core/MainUI.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Gun.h"
#include "game/enemies/BossMeter.h"
#include "game/screens/TreasureUI.h"
#include "game/screens/SimpleLevelBar.h"
#include "game/survivors/GrabMeter.h"

namespace sr {

void MainUI::SetInstruction(const std::string& _string) {
  eng::Text* label = titleTxt.get();
  if (!label) return;
  label->text = _string;
  eng::Object& o = *label->object();
  o.setLocalScale(kTitleStartScale);
  // An explicit start, so a second call restarts from the top even while the first still runs.
  eng::tweens(world()).scale(o, kTitleScale, 0.5f).from(eng::vec3(kTitleStartScale)).ease(eng::Ease::OutQuad);
}

void MainUI::describe(eng::Describer& d) {
  d.field("titleTxt", titleTxt);
  d.field("bullets", bullets);
  d.field("reloader", reloader);
  d.field("grabMeter", grabMeter);
  d.field("bossMeter", bossMeter);
  d.field("treasure", treasure);
  d.field("levelBar", levelBar);
  d.field("money", money);
  d.op("Pulse", &MainUI::Pulse);
  d.op("KillPulse", &MainUI::KillPulse);
}

void MainUI::Pulse() {
  // Cancelling first leaves a single pending call however often Pulse is called from outside, so
  // the heartbeats do not multiply.
  cancelInvoke("Pulse");
  invoke("Pulse", 1.5f);
}

void MainUI::KillPulse() { cancelInvoke("Pulse"); }

}  // namespace sr
