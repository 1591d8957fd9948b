/*
 * Takes the street off the screen and puts a room, its cover and the money display in place,
 * through free functions that keep no state. Apart from FadeCover they reach the game through
 * gv::core and do nothing when it is absent.
 */
#include "game/level/StreetEndScene.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTween.h"
#include "game/core/Core.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/screens/SimpleLevelBar.h"

namespace sr {

void HideStreetForRoom() {
  Core* core = Need(gv::core, "gv.core");
  if (!core) return;
  if (auto* s = Need(core->sceneManager, "core.sceneManager")) s->object()->setActive(false);
  if (auto* rig = Need(core->cameraMover, "core.cameraMover")) {
    // A tween still running would move the rig off the pose set next, so the cancel comes first.
    eng::tweens(core->world()).cancel(*rig);
    rig->setLocalPosition(Core::kStreetCamPos);
    rig->setLocalEulerAngles(Core::kStreetCamRot);
  }
  if (auto* lr = Need(core->levelRunner, "core.levelRunner")) lr->object()->setActive(false);
}

eng::Object* MakeRoom(std::string_view templateName) {
  Core* core = Need(gv::core, "gv.core");
  if (!core) return nullptr;
  eng::Object* room = core->Instant(std::string(templateName), nullptr, kRoomPos, eng::vec3(1), eng::vec3(0));
  if (!room) spdlog::error("room template \"{}\" is missing", templateName);
  else room->setActive(true);
  return room;
}

void ShowMoneyDisplay(bool on) {
  Core* core = Need(gv::core, "gv.core");
  if (!core) return;
  MainUI* ui = Need(core->mainUI, "core.mainUI");
  if (MoneyUI* m = ui ? Need(ui->money, "core.mainUI.money") : nullptr) m->object()->setActive(on);
}

void FadeCover(eng::Image* cover, float from, float to, float duration, float delay) {
  if (!cover) return;
  cover->object()->setActive(true);
  const eng::vec4 c = Util::GetColor(kCoverHex, from);
  // The start colour is set at once, so the cover already shows it during the delay. From 1 to 0
  // over 0.5 s after 0.2 s, it is opaque until 0.2 and clear at 0.7; it stays active afterwards.
  cover->color = c;
  eng::tweenColor(*cover, c, eng::vec4(eng::vec3(c), to), duration).delay(delay);
}

}  // namespace sr
