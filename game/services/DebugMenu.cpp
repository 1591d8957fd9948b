/*
 * Pauses the game behind a hidden menu and applies the menu's actions. Open saves the time scale
 * and the drag control's active state, and Close puts both back, so the two belong in pairs.
 * TriggerBtn finds a button by its id, lets it step to its next option and then acts on that
 * option through the save data, the core's managers or the render settings. The button list is
 * gathered from the holder's children on first use.
 */
#include "game/services/DebugMenu.h"

#include <spdlog/spdlog.h>

#include <iterator>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Pulse.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"

namespace sr {

namespace {
// The physics step at time scale 1. Open and Close multiply it by the scale, so half speed gives
// 0.01.
constexpr float kPhysicsStep = 0.02f;
constexpr const char* kDebugZombies[] = {"Zombie_basic", "Zombie_stick", "Zombie_among", "Zombie_ghoul",
                                         "Zombie_bomb"};
}  // namespace

void DebugMenu::Open() {
  // Presses one to four only count. Open doesn't reset the counter, so after the fifth each
  // further press opens the menu at once.
  if (++debugCount < kPressesToOpen) return;
  eng::World& w = world();
  // Must be read before the pause sets the scale to zero, as Close restores this value.
  savedTimeScale = w.timeScale();
  w.setTimeScale(0.0f);
  w.setFixedDeltaTime(w.timeScale() * kPhysicsStep);
  if (invisDebugBtn) invisDebugBtn->setActive(false);
  eng::Object* aim = gv::core && gv::core->touchDragger ? gv::core->touchDragger->object() : nullptr;
  // A drag control that was already off has to stay off after Close, so its state is kept.
  touchDraggerState = aim && aim->activeSelf();
  if (aim) aim->setActive(false);
  object()->setActive(true);
  RefreshBtns();
}

void DebugMenu::Close() {
  eng::World& w = world();
  w.setTimeScale(savedTimeScale);
  w.setFixedDeltaTime(savedTimeScale * kPhysicsStep);
  object()->setActive(false);
  if (invisDebugBtn) invisDebugBtn->setActive(true);
  if (gv::core && gv::core->touchDragger) gv::core->touchDragger->object()->setActive(touchDraggerState);
}

void DebugMenu::MakeBtns() {
  // Clearing first keeps a repeated call from listing the same buttons twice.
  btns.clear();
  if (!btnsHolder) return;
  for (eng::Object* c : btnsHolder->children())
    if (auto* b = c->get<DebugBtn>()) btns.emplace_back(b);
}

void DebugMenu::RefreshBtns() {
  if (btns.empty()) MakeBtns();
  for (auto& b : btns)
    if (b) b->RefreshMe();
}

void DebugMenu::TriggerBtn(int _id) {
  if (btns.empty()) MakeBtns();
  DebugBtn* pressed = nullptr;
  // If two buttons share an id, the last one is used.
  for (auto& b : btns)
    if (b && b->myID == _id) pressed = b.get();
  // The tap comes before the option is read: with two options and the index at 0, this press acts
  // on option 1. A missing button or an empty list counts as option 0.
  if (pressed) pressed->ButtonTapped();
  const int option = pressed && !pressed->optionsStr.empty() ? pressed->optionsLoc : 0;
  SaveData& s = pd::saveData();
  Core* core = gv::core.get();
  switch (_id) {
    case 0:
      s.gunStatus.assign(13, 1);
      s.currentVehicle = 1;
      break;
    case 2:
      // Close restores the saved time scale, so the level doesn't restart while paused.
      Close();
      if (core)
        if (LevelManager* lm = Need(core->levelManager, "core.levelManager"))
          lm->InitLevel(core->levelRunner && core->levelRunner->isBoss);
      break;
    case 3:
      // Option 1 hides the layer and any other value shows it.
      if (hud) hud->setActive(option != 1);
      else if (core)
        if (MainUI* ui = Need(core->mainUI, "core.mainUI")) ui->object()->setActive(option != 1);
      break;
    case 4:
      if (core)
        if (Runner_SceneManager* sm = Need(core->sceneManager, "core.sceneManager"))
          sm->ToggleAllBuildings(option != 1);
      break;
    case 5:
      s.gold += kDebugGold;
      if (core) core->UpdateCoins();
      break;
    case 6: SetFog(option); break;
    case 7:
      if (option >= 0 && option < static_cast<int>(std::size(kDebugZombies))) gv::debugZombiePath = kDebugZombies[option];
      break;
    default: spdlog::error("debug menu: no action for button {}", _id); break;
  }
}

void DebugMenu::SetFog(int index) {
  // An index outside the table is ignored and the present fog stays.
  if (index < 0 || index >= static_cast<int>(std::size(kFogColors))) return;
  const eng::vec4 c = Util::GetColor(kFogColors[index], 1);
  // Fog and camera background get the same colour, so fully fogged objects merge with what lies
  // behind them.
  world().system<eng::RenderSettings>().fogColor = c;
  if (gv::core)
    if (eng::Camera* cam = Need(gv::core->mainCamera, "core.mainCamera")) cam->backgroundColor = c;
}

void DebugMenu::RandomFog() { SetFog(eng::random().range(0, static_cast<int32_t>(std::size(kFogColors)))); }

void DebugMenu::Pulse() { StandardPulse(*this, pulser.get()); }
void DebugMenu::KillPulse() { KillStandardPulse(*this, pulser.get()); }

void DebugMenu::describe(eng::Describer& d) {
  d.field("debugCount", debugCount);
  d.field("invisDebugBtn", invisDebugBtn);
  d.field("touchDraggerState", touchDraggerState);
  d.field("btnsHolder", btnsHolder);
  d.field("btns", btns);
  d.field("savedTimeScale", savedTimeScale);
  d.field("pulser", pulser);
  d.field("hud", hud);
  d.op("Open", &DebugMenu::Open);
  d.op("Close", &DebugMenu::Close);
  d.op("MakeBtns", &DebugMenu::MakeBtns);
  d.op("RefreshBtns", &DebugMenu::RefreshBtns);
  d.op("RandomFog", &DebugMenu::RandomFog);
  d.op("Pulse", &DebugMenu::Pulse);
  d.op("KillPulse", &DebugMenu::KillPulse);
}

}  // namespace sr
