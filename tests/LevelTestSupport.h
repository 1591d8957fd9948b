#pragma once
// A booted main scene inside a street level, with helpers to look at and drive the level
// through its real components.
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInput.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/DataManager.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieTypes.h"
#include "game/level/LevelDetails.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRunner.h"
#include "game/screens/SimpleLevelBar.h"

namespace sr::test {

class LevelFixture : public SceneFixture {
 protected:
  // Boots into the level of hiddenLevelID `level` (the start sequence begins it).
  void StartAt(int level) {
    SaveData d = pd::saveData();
    d.hiddenLevelID = level;
    // The grenade tutorial has been seen, unless a test wants it: it slows the game to 0.2.
    if (tutorialSeen) d.bombTutorial = 1;
    WriteSave(d);  // the start sequence loads it
    Boot();
    Frames(1);
  }
  // Boots with a tuning record of our own, as a retry or the cache would hand it over.
  void StartWith(const LevelDetail& d, int level = 12) {
    LevelDetails::cachedDetail = std::make_shared<LevelDetail>(d);
    LevelDetails::savedLevel = 1;
    StartAt(level);
  }
  // Rebuilds the current level, as the "retry" command does.
  void Rebuild(bool retry) {
    gv::didRetry = retry;
    core_->levelManager->InitLevel(false);
    Frames(1);
  }

  bool tutorialSeen = true;

  LevelRunner& Runner() { return *core_->levelRunner; }
  std::vector<Zombie*> Living() {
    std::vector<Zombie*> out;
    for (auto& z : Runner().zombies)
      if (z && !z->isDestroyed) out.push_back(z.get());
    return out;
  }
  // Body hits until the zombie dies, as the aim ray delivers them.
  void Kill(Zombie& z) {
    for (int i = 0; i < 100 && z.alive() && !z.isDestroyed; ++i) z.HitMe(z.object()->position(), false);
  }
  void KillAll() {
    for (Zombie* z : Living()) Kill(*z);
  }
  // A screen point whose aim ray lands on the object: the middle of the pixels that do, or with
  // `bottomEdge` of those in the lowest rows (below what stands on it).
  eng::vec3 ScreenPointOn(const eng::Object& target, bool bottomEdge = false) {
    const eng::Camera& cam = *core_->mainCamera;
    const eng::vec3 c = cam.worldToScreenPoint(target.position());
    eng::Physics& physics = world_.system<eng::Physics>();
    eng::vec3 sum(0);
    int n = 0, rows = 0;
    for (float y = c.y - 300; y < c.y + 300 && !(bottomEdge && rows == 4); y += 4) {
      const int before = n;
      for (float x = c.x - 300; x < c.x + 300; x += 4)
        if (auto hit = physics.raycast(cam.screenPointToRay({x, y})); hit && hit->object == &target) {
          sum += eng::vec3(x, y, 0);
          ++n;
        }
      if (n > before) ++rows;
    }
    if (n == 0) {
      ADD_FAILURE() << "no aim ray reaches " << target.name;
      return c;
    }
    return sum / static_cast<float>(n);
  }
  // The finger goes down and drags the reticle onto a screen point; it stays down.
  eng::vec2 DragReticleTo(const eng::vec3& screen) {
    eng::UiInput& ui = world_.system<eng::UiInput>();
    const TouchDragger& td = *core_->touchDragger;
    eng::vec2 finger{540, 800};
    ui.pointerDown(0, finger);
    Frames(1);
    finger.x += 20;
    ui.pointerMove(0, finger);  // past the drag threshold; this much is lost
    Frames(1);
    // How far the reticle goes on screen for a step of the finger.
    const eng::vec3 before = td.dragRef->position();
    finger += eng::vec2(10, 10);
    ui.pointerMove(0, finger);
    Frames(1);
    const eng::vec3 gain = (td.dragRef->position() - before) / 10.0f;
    const eng::vec3 d = screen - td.dragRef->position();
    finger += eng::vec2(d.x / gain.x, d.y / gain.y);
    ui.pointerMove(0, finger);
    Frames(1);
    EXPECT_NEAR(td.dragRef->position().x, screen.x, 1.0f);
    EXPECT_NEAR(td.dragRef->position().y, screen.y, 1.0f);
    return finger;
  }
  SimpleLevelBar& Bar() { return *core_->mainUI->levelBar; }
  static LevelDetail Detail(int kind, int sendCount, int eliteCount = 0, int sendMore = 0, int extra = 0) {
    LevelDetail d;
    d._zomb = &ZombieTypes::zombies[static_cast<size_t>(kind)];
    d.sendCount = sendCount;
    d.eliteCount = eliteCount;
    d.sendMore = sendMore;
    d.extra = extra;
    return d;
  }
};

}  // namespace sr::test
