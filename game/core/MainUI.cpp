#include "game/core/MainUI.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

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

void MainUI::Pulse() {
  cancelInvoke("Pulse");
  invoke("Pulse", 1.5f);
}

void MainUI::KillPulse() { cancelInvoke("Pulse"); }

}  // namespace sr
