/*
 * Charges the player's grenade, throws it and carries out the blast, and runs a similar blast for
 * GrenadeExploder. FillBomb counts up to bombMax, ShowBomb then brings in the button, and Throw
 * pushes the bomb and schedules Explode 1.2 s later. Both explosions flash the screen, ask the
 * level runner for the kills, slow the game and scatter debris by the number killed. From the
 * throw until ResetBomb, bombUsed blocks further charging. The tutorial and the slow motion both
 * change the world's time scale, so Throw ends the tutorial first.
 */
#include "game/combat/Grenade.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/DelayDestroyer.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/enemies/Debris.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCar.h"
#include "game/level/LevelRunner.h"
#include "game/services/GA.h"

namespace sr {

namespace {

LevelRunner* Runner() { return gv::core ? gv::core->levelRunner.get() : nullptr; }

void ShowTouchArea(bool on) {
  if (auto* touchDragger = Need(&Core::touchDragger, "core.touchDragger")) touchDragger->object()->setActive(on);
}

// The white full-screen flash of a blast.
void FlashScreen(eng::World& w) {
  if (!gv::core || !gv::core->Flash) return;
  eng::Ref<eng::Image> img = gv::core->Flash;
  // The alpha starts at 0.5, so the flash is half transparent even at its brightest.
  eng::tweens(w)
      .value(*img->object(), 0.5f, 0.0f, 0.5f,
             [img](float a) {
               if (eng::Image* i = img.get()) i->color = Util::GetColor("FFFFFF", a);
             })
      .ease(eng::Ease::OutQuad);
}

// The physics step shrinks with the time scale, so the number of steps per real second stays the
// same: at 0.1 the step is 0.002 s.
void SetSlowMotion(eng::World& w, float v) {
  w.setTimeScale(v);
  w.setFixedDeltaTime(0.02f * w.timeScale());
}

// Both blasts briefly slow the game; the way back starts after `backDelay`.
void SlowMotion(eng::Object& owner, float backDelay) {
  eng::World& w = owner.world();
  eng::World* wp = &w;
  eng::Tweens& tw = eng::tweens(w);
  tw.value(owner, 1.0f, 0.1f, 0.25f, [wp](float v) { SetSlowMotion(*wp, v); }).ease(eng::Ease::OutQuad);
  tw.value(owner, 0.1f, 1.0f, 0.25f, [wp](float v) { SetSlowMotion(*wp, v); })
      .ease(eng::Ease::InQuad)
      .delay(backDelay);
}

void ShowGroundMarker(const eng::Ref<eng::Object>& marker) {
  if (!marker) return;
  marker->setActive(true);
  if (auto* dd = marker->get<DelayDestroyer>()) dd->DestroyMe(5.0f);
}

// Scatters count pieces of debris from owner, coloured like the zombies.
void ScatterDebris(eng::Object& owner, const std::vector<eng::Ref<GrenadePiece>>& pieces, int count) {
  if (pieces.empty()) return;
  eng::World& w = owner.world();
  LevelRunner* lr = Runner();
  // The centre lies one unit below the owner, so pieces placed level with the owner are pushed
  // upwards as well as outwards.
  const eng::vec3 centre = owner.position() - eng::vec3(0, 1, 0);
  for (int i = 0; i < count; ++i) {
    const auto& tpl = pieces[static_cast<size_t>(eng::random().range(0, static_cast<int>(pieces.size())))];
    if (!tpl) continue;
    eng::Object* p = w.clone(*tpl->object(), &owner);
    if (!p) continue;
    if (auto* gp = p->get<GrenadePiece>()) gp->invoke("FadeOut", 0.4f);
    p->setParent(&owner, true);
    p->setActive(true);
    p->setLocalPosition({eng::random().range(-1.0f, 1.0f), 0, eng::random().range(-1.0f, 1.0f)});
    if (auto* r = p->getInChildren<eng::MeshRenderer>(true); r && lr) {
      const eng::MaterialPtr zm = lr->GetZombieColor();
      // A single slot takes the zombie material. With two slots the first keeps its material and
      // the second is recoloured; with more, six copies are supplied.
      const int slots = r->slotCount();
      if (slots <= 1) {
        r->setSharedMaterials({zm});
      } else if (slots == 2) {
        r->setSharedMaterials({r->sharedMaterials()[0], zm});
      } else {
        r->setSharedMaterials({zm, zm, zm, zm, zm, zm});
      }
    }
    p->setLocalScale(2.0f);
    // Debris takes the force itself when present; the plain rigidbody is the fallback.
    if (auto* db = p->get<Debris>())
      db->AddExplosionForce(1000.0f, centre, 3.0f, 0.0f);
    else if (auto* rb = p->get<eng::Rigidbody>())
      rb->addExplosionForce(1000.0f, centre, 3.0f, 0.0f);
  }
}

}  // namespace

// The count rises in steps: 3 kills give 30 pieces, 5 give 80 and 8 give 100. Without kills it is
// 0, which Explode uses to leave out the debris.
int GrenadeDebris(int killed) {
  if (killed <= 0) return 0;
  if (killed <= 2) return 10;
  if (killed <= 4) return 30;
  if (killed <= 7) return 80;
  return 100;
}

// Differs from GrenadeDebris only up to two kills, with 10 pieces for none and 20 for one or two,
// so the count is never 0.
int ExploderDebris(int killed) {
  if (killed <= 0) return 10;
  if (killed <= 2) return 20;
  if (killed <= 4) return 30;
  if (killed <= 7) return 80;
  return 100;
}

// --- Grenade ---

void Grenade::ResetBomb() {
  bombUsed = false;
  bombCounter = 0;
  // A full fill means no charge, since FillBomb lowers it from 1 towards 0.
  if (bombFill) bombFill->fillAmount = 1;
  if (sparkles) sparkles->stop();
  if (auto* bombButton = Need(&Core::bombButton, "core.bombButton")) bombButton->setActive(false);
}

void Grenade::FillBomb() {
  if (bombUsed) return;
  bombCounter += 1;
  // With bombMax 10, the fourth call gives a share of 0.4 and leaves the fill at 0.6.
  const float share = static_cast<float>(bombCounter) / static_cast<float>(bombMax);
  if (bombFill) bombFill->fillAmount = 1.0f - share;
  if (share >= 1.0f) ShowBomb();
}

void Grenade::MaxBomb() {
  // FillBomb adds one more, so with bombMax 10 the share becomes 1.1 and ShowBomb runs, unless
  // bombUsed stops it.
  bombCounter = bombMax;
  FillBomb();
}

void Grenade::ShowBomb() {
  Pulse();
  if (bomb) bomb->setActive(true);
  if (auto* bombButton = Need(&Core::bombButton, "core.bombButton")) bombButton->setActive(true);
  if (sparkles) sparkles->play();
}

void Grenade::Pulse() {
  // ShowBomb can be reached again while a repeat is pending; cancelling it keeps one chain of
  // pulses.
  cancelInvoke("Pulse");
  if (bomb) {
    eng::Tweens& tw = eng::tweens(world());
    tw.cancel(*bomb);
    bomb->setLocalScale(0.3916811f);
    tw.scale(*bomb, eng::vec3(0.43f), 0.1f).pingPong(2);
  }
  invoke("Pulse", 1.5f);
}

void Grenade::PulseArrow() {
  cancelInvoke("PulseArrow");
  if (!bombTutorial) return;
  eng::Object* o = bombTutorial->object();
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*o);
  o->setLocalScale(1.0f);
  tw.scale(*o, 1.25f, 0.07f).pingPong(0);
}

void Grenade::KillPulse() {
  cancelInvoke("Pulse");
  cancelInvoke("PulseArrow");
  if (bomb) {
    eng::tweens(world()).cancel(*bomb);
    // This is well below the pulse's rest scale of about 0.39, which the next Pulse sets again.
    bomb->setLocalScale(0.1f);
  }
}

bool Grenade::TutorialShowing() const { return bombTutorial && bombTutorial->object()->activeSelf(); }

// Does nothing while the hint is already up or when no zombie is alive. Otherwise time runs at a
// fifth and the touch area is off until EndTutorial restores both.
void Grenade::ShowTutorial() {
  LevelRunner* lr = Runner();
  if (TutorialShowing() || !lr || lr->aliveZombies <= 0) return;
  world().setTimeScale(0.2f);
  if (bombTutorial) bombTutorial->object()->setActive(true);
  ShowTouchArea(false);
  lr->isFiring = false;
  if (lr->gun) {
    lr->gun->ToggleBlocker(false);
    lr->gun->DisableTargetFull();
  }
  PulseArrow();
}

void Grenade::EndTutorial() {
  // Throw calls this every time. Without a hint showing it returns before touching the time scale,
  // and past this test bombTutorial is known to be set.
  if (!TutorialShowing()) return;
  world().setTimeScale(1);
  bombTutorial->object()->setActive(false);
  ShowTouchArea(true);
  if (auto* touchDragger = Need(&Core::touchDragger, "core.touchDragger")) touchDragger->ResetTarget();
}

void Grenade::Throw() {
  SaveData& save = pd::saveData();
  if (save.firstGrenade == 0) {
    save.firstGrenade = 1;
    GA::LogCustom("UsedBombFirstTime");
  }
  EndTutorial();
  bombUsed = true;
  if (bombBkgd) bombBkgd->setActive(false);
  if (bombTxt) bombTxt->setActive(false);
  if (bomb)
    if (auto* rb = bomb->get<eng::Rigidbody>()) {
      // A kinematic body ignores forces, so this must be switched off before the pushes, which add
      // up to (-50, 500, 600).
      rb->isKinematic = false;
      rb->addForce(eng::vec3(0, 0, 1) * 600.0f);
      rb->addForce(eng::vec3(0, 1, 0) * 500.0f);
      rb->addForce(eng::vec3(-1, 0, 0) * 50.0f);
    }
  invoke("Explode", 1.2f);
}

void Grenade::Explode() {
  eng::World& w = world();
  FlashScreen(w);
  if (bomb) bomb->setActive(false);
  LevelRunner* lr = Runner();
  const int killed = lr ? lr->GrenadeExploded() : 0;
  if (particles) particles->play();
  ShowGroundMarker(groundMarker);
  SlowMotion(*object(), 0.15f);
  int count = GrenadeDebris(killed);
  // A zombie car beyond this x is blown up as well, and 25 pieces then replace the count from the
  // kills, whether that was 0 or 100.
  if (lr && lr->zombieCar && lr->zombieCar->object()->localPosition().x > -35.04f) {
    lr->zombieCar->ExplodeCar();
    count = 25;
  } else if (count == 0) {
    // The flash, particles, marker and slow motion have already started; only the debris is left
    // out.
    return;
  }
  ScatterDebris(*object(), pieces, count);
}

void Grenade::describe(eng::Describer& d) {
  d.field("pieces", pieces);
  d.field("particles", particles);
  d.field("sparkles", sparkles);
  d.field("groundMarker", groundMarker);
  d.field("bomb", bomb);
  d.field("bombBkgd", bombBkgd);
  d.field("bombTxt", bombTxt);
  d.field("bombFill", bombFill);
  d.field("bombTutorial", bombTutorial);
  d.field("bombCounter", bombCounter);
  d.field("bombMax", bombMax);
  d.field("bombUsed", bombUsed);
  d.op("Pulse", &Grenade::Pulse);
  d.op("PulseArrow", &Grenade::PulseArrow);
  d.op("Explode", &Grenade::Explode);
}

// --- GrenadeExploder ---

void GrenadeExploder::Explode() {
  eng::World& w = world();
  FlashScreen(w);
  if (bomb) bomb->setActive(false);
  LevelRunner* lr = Runner();
  // Without a runner or a zomb the kills count as 0, which still gives 10 pieces.
  const int killed = lr && zomb ? lr->GrenadeExplodedZomb(*zomb) : 0;
  if (particles) particles->play();
  ShowGroundMarker(groundMarker);
  SlowMotion(*object(), 0.0f);
  ScatterDebris(*object(), pieces, ExploderDebris(killed));
}

void GrenadeExploder::describe(eng::Describer& d) {
  d.field("pieces", pieces);
  d.field("particles", particles);
  d.field("groundMarker", groundMarker);
  d.field("zomb", zomb);
  d.field("bomb", bomb);
}

// --- GrenadePiece ---

void GrenadePiece::FadeOut() {
  // The shrinking and the delayed destroy both take 0.5 s, so the piece goes as it reaches zero
  // size. With the 0.4 s wait from ScatterDebris it lasts about 0.9 s.
  eng::tweens(world()).scale(*object(), eng::vec3(0), 0.5f).ease(eng::Ease::InOutQuad);
  invoke("DestroyMe", 0.5f);
}

void GrenadePiece::DestroyMe() { world().destroy(object()); }

}  // namespace sr
