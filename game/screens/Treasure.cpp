/*
 * Opens the chest in one call: the lid swings, the runner inside is activated and rises, the
 * overlay switches to its thanks, and the save data gains one survivor. The motion plays on
 * through tweens after the save data has already changed. EndTreasure is scheduled on the level
 * runner for five seconds later, well after the longest tween started here (0.5 s).
 */
#include "game/screens/Treasure.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/MainUI.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/screens/TreasureUI.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"

namespace sr {

using eng::Ease;

void Treasure::Open() {
  eng::Tweens& tw = eng::tweens(world());
  Core* core = gv::core.get();
  LevelRunner* lr = core ? Need(core->levelRunner, "core.levelRunner") : nullptr;

  if (treasureCap) tw.rotate(*treasureCap, eng::vec3(0, 0, 101.6f), 0.5f).ease(Ease::OutBack);
  RunningMan* man = Need(runner, "treasure.runner");
  if (man) {
    man->object()->setActive(true);
    man->SetChestMode();
    man->savedPath = "RunningMan";
  }
  if (lr) lr->cancelInvoke("ShakeTreasure");
  if (core && core->mainUI)
    if (TreasureUI* ui = Need(core->mainUI->treasure, "core.mainUI.treasure")) ui->FireThankYou();
  // Motion still running on the chest is dropped, so it can't compete with the move to the settled
  // height.
  tw.cancel(*object());
  tw.move(*object(), eng::Axis::Y, kSettledY, 0.1f).ease(Ease::OutQuad);
  if (man) {
    eng::Object& o = *man->object();
    // Only the height is replaced; x and z stay as placed.
    eng::vec3 p = o.localPosition();
    p.y = kRunnerStartY;
    o.setLocalPosition(p);
    tw.move(o, eng::Axis::Y, kRunnerUpY, 0.5f).ease(Ease::OutBack);
  }
  if (openBurst) openBurst->play();
  if (sfxOpen) gv::PlaySFX(*sfxOpen, 1.0f);

  // The survivor joins the newcomers like a rescued runner.
  SaveData& s = pd::saveData();
  // One entry goes to each of the six lists below, so lists of equal length stay equal. Without a
  // runner the looks are stored as -1.
  s.savedCount += 1;
  s.safeHousePeoplePre.push_back("RunningMan");
  const HeadDynamic* head = man ? man->head.get() : nullptr;
  // A dog gets -1 for hair even if it has a head.
  s.safeHousePeoplePreHair.push_back(man && man->isDog ? -1 : (head ? head->randomHair : -1));
  s.safeHousePeoplePreDress.push_back(man ? man->randomDress : -1);
  s.safeHousePeoplePreShirt.push_back(man ? man->randomShirt : -1);
  s.safeHousePeoplePrePants.push_back(man ? man->randomPants : -1);
  s.safeHousePeoplePreHat.push_back(man ? man->randomHat : -1);
  if (lr) lr->invoke("EndTreasure", 5.0f);
}

void Treasure::describe(eng::Describer& d) {
  d.field("cashHolder", cashHolder);
  d.field("cashTxt", cashTxt);
  d.field("cashAmt", cashAmt);
  d.field("cashExplode", cashExplode);
  d.field("treasureCap", treasureCap);
  d.field("runner", runner);
  d.field("openBurst", openBurst);
  d.field("sfxLand", sfxLand);
  d.field("sfxOpen", sfxOpen);
  d.op("Open", &Treasure::Open);
}

}  // namespace sr
