/*
 * Takes a shot from trigger to reload. Gun::SetGunType loads the chosen gun's numbers and model
 * and has to come before firing. Fire then spends a round from gv::bulletCount, launches a clone
 * of the bullet template and, on the last round, opens the Reloader. From there two counters race:
 * BulletMeter puts rounds back one by one while Reloader fills its bar, and whichever ends first
 * leads to FinishReload, which tops up the magazine and brings the aim back. The round counts live
 * in gv, and the classes find each other through gv::core.
 */
#include "game/combat/Gun.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunContainer.h"
#include "game/armoury/GunList.h"
#include "game/armoury/GunsMenu.h"
#include "game/combat/TouchDragger.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/services/TutorialManager.h"

namespace sr {

namespace {

// These lookups go through gv::core on each call and give null while the core, its UI or the
// component isn't there, so callers test the result.
LevelRunner* Runner() { return gv::core ? gv::core->levelRunner.get() : nullptr; }
BulletMeter* Meter() { return gv::core && gv::core->mainUI ? gv::core->mainUI->bullets.get() : nullptr; }
Reloader* TheReloader() {
  return gv::core && gv::core->mainUI ? gv::core->mainUI->reloader.get() : nullptr;
}
TouchDragger* Dragger() { return gv::core ? gv::core->touchDragger.get() : nullptr; }
void ShowTouchArea(bool on) {
  if (TouchDragger* t = Dragger()) t->object()->setActive(on);
}
void Show(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

// --- Gun ---

void Gun::SetGunType() {
  // The present pose is stored as the resting pose that ToggleNearGun(false) goes back to, so call
  // this while the parts are at rest; after ToggleNearGun(true) it would store the near pose
  // instead.
  if (gunLine) {
    defaultGunLinePos = gunLine->localPosition();
    defaultGunLineRot = gunLine->localEulerAngles();
  }
  if (gunContainer) {
    defaultGunContainerPos = gunContainer->object()->localPosition();
    defaultGunContainerRot = gunContainer->object()->localEulerAngles();
  }
  const int id = gv::GetGunID();
  const GunListEntry& entry = GunList::guns[static_cast<size_t>(id)];
  // bulletMax comes first because filling the magazine and building the meter below both read it.
  gv::bulletMax = entry.ammo;
  fireRate = entry.fireRate;
  power = entry.power;
  if (gunContainer) {
    // SetGun has to precede GetGun, whose model supplies activeGun. A model without a GunBase
    // leaves activeGun null, and firing then skips the model's effects.
    gunContainer->SetGun(id);
    eng::Object* model = gunContainer->GetGun();
    activeGun = model ? model->get<GunBase>() : nullptr;
  }
  gv::bulletCount = gv::bulletMax;
  if (BulletMeter* m = Meter()) {
    m->MakeBullets(gv::bulletMax, id == GunList::kLaserID);
    m->SetCount(gv::bulletMax);
  }
}

// An ordinary shot costs a round and aims where the TouchDragger's ray lands. A camera shot costs
// none and sends the camera along with the bullet in slow motion.
void Gun::Fire(bool _fromCamera) {
  LevelRunner* lr = Runner();
  BulletMeter* meter = Meter();
  // A drained laser can't fire. The exact test against 0 works because BulletMeter::fixedUpdate
  // clamps the fill to 0.0f, and clearing isFiring lets that same update start refilling it.
  if (gv::GetGunID() == GunList::kLaserID && meter && meter->laserMeterFill &&
      meter->laserMeterFill->fillAmount == 0.0f) {
    if (lr) lr->isFiring = false;
    if (activeGun) activeGun->UnfireMe();
    return;
  }
  eng::World& w = world();
  eng::Tweens& tw = eng::tweens(w);
  eng::vec3 aim(0);
  if (!_fromCamera) {
    // An empty magazine stops the shot here, before the tutorial is closed or the count can drop
    // below zero.
    if (gv::bulletCount <= 0) return;
    if (gv::core)
      if (TutorialManager* t = Need(gv::core->tutorialManager, "core.tutorialManager")) t->CloseTutorial();
    gv::bulletCount -= 1;
    if (meter) meter->SetCount(gv::bulletCount);
    // The last round opens the reload but doesn't return: the count goes from 1 to 0, the reload
    // starts, and the code below still launches the bullet.
    if (gv::bulletCount <= 0) {
      if (activeGun) activeGun->UnfireMe();
      if (Reloader* r = TheReloader()) r->Open();
    }
    if (TouchDragger* t = Dragger()) aim = t->RayCheck();
  } else {
    if (lr) {
      lr->ToggleCrowd(false);
      lr->FaceTarget();
    }
    if (TouchDragger* t = Dragger()) t->ResetTargetBoss();
    if (Runner_SceneManager* sm = Runner_SceneManager::get.get()) sm->TweenZero(0.5f);
  }

  Util::Vibrate(HapticType::MediumImpact);
  if (activeGun) activeGun->PlayGunAnim();
  FlashMe();
  // If this was the last round, Reloader::Open has already hidden the touch area, so FireMe is
  // skipped and a laser that UnfireMe just switched off stays off.
  if (TouchDragger* t = Dragger(); t && t->object()->activeInHierarchy() && activeGun) activeGun->FireMe();

  if (bulletRef) {
    eng::Object* src = bulletRef->object();
    // The clone joins the template's parent so that the copied local position and angles mean the
    // same place.
    if (eng::Object* b = w.clone(*src, src->parent())) {
      b->setLocalEulerAngles(src->localEulerAngles());
      b->setLocalScale(src->localScale() * 2.0f);
      b->setLocalPosition(src->localPosition());
      b->setActive(true);
      // Turning the bullet must come before addForce, since the push runs along its forward
      // direction.
      b->lookAt(aim);
      Bullet* bullet = b->get<Bullet>();
      if (_fromCamera) {
        // The collider is switched on for the camera shot; an ordinary clone keeps the template's
        // setting.
        if (auto* box = b->get<eng::BoxCollider>()) box->setEnabled(true);
        b->setLocalEulerAngles(b->localEulerAngles() + eng::vec3(10, 30, 0));
        camBullet = bullet;
      }
      if (auto* rb = b->get<eng::Rigidbody>()) rb->addForce(b->forward() * 8000.0f);
      // The move under the level runner waits until here because the local pose above is relative
      // to the template's parent.
      if (lr) b->setParent(lr->object(), true);
      // An ordinary bullet is given 0.1 s unless Used or HitBoss ends it sooner. The camera bullet
      // gets no such timer, as the camera is about to become its child and has to ride on it.
      if (!_fromCamera && bullet) bullet->BeginDelayedDestroy();
      if (_fromCamera && bullet) {
        if (gv::core && gv::core->cameraMover) {
          eng::Object* cam = gv::core->cameraMover.get();
          // Running camera tweens are cancelled first, or they would go on pulling the camera off
          // the fixed offset set here.
          tw.cancel(*cam);
          cam->setParent(b, false);
          cam->setLocalPosition({1.72f, 2.59f, -3.45f});
          cam->setLocalEulerAngles({7.342f, 78.364f, 19.696f});
        }
        w.setTimeScale(0.25f);
        // The physics step shrinks with the time scale: 0.02 * 0.25 = 0.005, so a real second
        // still gets about 50 steps instead of 12 or 13.
        w.setFixedDeltaTime(0.02f * w.timeScale());
        bullet->cameraBullet = true;
        if (lr) lr->invoke("DelayedBossDestroy", 1.0f);
      }
    }
  }

  // The swell is applied to the gun's grandparent and is skipped when the gun sits less than two
  // levels deep.
  if (eng::Object* holder = object()->parent() ? object()->parent()->parent() : nullptr) {
    tw.scale(*holder, eng::vec3(1.2f), 0.05f);
    // Started after the swell so it does not overwrite it.
    tw.scale(*holder, eng::vec3(1.0f), 0.1f).ease(eng::Ease::OutQuad).delay(0.05f);
  }
  if (lr && lr->target) {
    // The target is snapped back to full size so that in rapid fire each shrink starts from 1, not
    // from wherever the last one had got to.
    tw.cancel(*lr->target);
    lr->target->setLocalScale(eng::vec3(1));
    tw.scale(*lr->target, eng::vec3(0.7f), 0.5f).ease(eng::Ease::OutQuad);
  }
}

void Gun::Unfire() {
  if (activeGun) activeGun->UnfireMe();
}

// Reloader::Open passes true, which tips the gun's grandparent after 0.1 s. FinishReload passes
// false, which brings the touch area back unless the runner's rescueState is non-zero.
void Gun::Reload(bool _on) {
  isReloading = _on;
  if (_on) {
    if (activeGun) activeGun->UnfireMe();
    if (eng::Object* holder = object()->parent() ? object()->parent()->parent() : nullptr) {
      eng::Tweens& tw = eng::tweens(world());
      tw.cancel(*holder);
      tw.rotate(*holder, eng::vec3(-36.159f, 183.865f, 0), 0.3f).ease(eng::Ease::InOutQuad).delay(0.1f);
    }
    return;
  }
  LevelRunner* lr = Runner();
  if (lr && lr->rescueState != 0) return;
  ShowTouchArea(true);
}

void Gun::LineFace(const eng::vec3& _point) {
  if (lineLooker) lineLooker->lookAt(_point);
}

// Hides the aim and queues its return in two seconds. If a reload is still open by then,
// ReenableTarget turns that call away and FinishReload makes it again.
void Gun::DisableTarget() {
  if (LevelRunner* lr = Runner()) Show(lr->target, false);
  Show(gunLine, false);
  Show(gunTarget, false);
  invoke("ReenableTarget", 2.0f);
}

void Gun::ReenableTarget() {
  // FinishReload closes the reloader before calling this; in the other order this test would keep
  // the aim hidden.
  if (Reloader* r = TheReloader(); r && r->object()->activeSelf()) return;
  if (LevelRunner* lr = Runner()) Show(lr->target, true);
  Show(gunTarget, true);
  invoke("DelayedReenableLine", 0.1f);
}

void Gun::DelayedReenableLine() { Show(gunLine, true); }

// Queues no return, unlike DisableTarget, and drops a ReenableTarget still pending from an earlier
// call.
void Gun::DisableTargetFull() {
  cancelInvoke("ReenableTarget");
  if (LevelRunner* lr = Runner()) Show(lr->target, false);
  Show(gunLine, false);
  Show(gunTarget, false);
}

void Gun::ToggleBlocker(bool _on) {
  Show(blockSymbol, _on);
  Show(gunTarget, !_on);
}

void Gun::ToggleHands(bool _on) {
  Show(handLeft, _on);
  Show(handRight, _on);
}

void Gun::ToggleSleeves(bool _on) {
  Show(leftSleeve, _on);
  Show(rightSleeve, _on);
}

// Switches between a fixed near pose and the pose saved by SetGunType, which must have run before
// a call with false.
void Gun::ToggleNearGun(bool _on) {
  eng::Object* container = gunContainer ? gunContainer->object() : nullptr;
  if (_on) {
    if (container) {
      container->setLocalPosition({-0.001f, 0, 0.0026f});
      container->setLocalEulerAngles({0, 11.156f, 0});
    }
    if (gunLine) {
      gunLine->setLocalPosition({0.0612f, 0.0018f, -0.0071f});
      gunLine->setLocalEulerAngles({0.582f, -164.151f, -89.84701f});
    }
    return;
  }
  if (container) {
    container->setLocalPosition(defaultGunContainerPos);
    container->setLocalEulerAngles(defaultGunContainerRot);
  }
  if (gunLine) {
    gunLine->setLocalPosition(defaultGunLinePos);
    gunLine->setLocalEulerAngles(defaultGunLineRot);
  }
}

void Gun::FlashMe() {
  if (!gunLine) return;
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*gunLine);
  auto* r = gunLine->getInChildren<eng::MeshRenderer>(true);
  if (!r) return;
  if (eng::Material* m = r->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * 0.0f);
  // The tween outlives this call, so it holds a Ref and looks the renderer up at each step; one
  // destroyed in mid-flash is skipped.
  eng::Ref<eng::MeshRenderer> ref(r);
  tw.value(*object(), 1.0f, 0.0f, 0.2f, [ref](float v) {
    if (eng::MeshRenderer* rr = ref.get())
      if (eng::Material* m = rr->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * v);
  });
}

void Gun::describe(eng::Describer& d) {
  d.field("bulletRef", bulletRef);
  d.field("gunLine", gunLine);
  d.field("gunTarget", gunTarget);
  d.field("lineLooker", lineLooker);
  d.field("defaultGunLinePos", defaultGunLinePos);
  d.field("defaultGunLineRot", defaultGunLineRot);
  d.field("defaultGunContainerPos", defaultGunContainerPos);
  d.field("defaultGunContainerRot", defaultGunContainerRot);
  d.field("blockSymbol", blockSymbol);
  d.field("gunContainer", gunContainer);
  d.field("activeGun", activeGun);
  d.field("leftSleeve", leftSleeve);
  d.field("rightSleeve", rightSleeve);
  d.field("handLeft", handLeft);
  d.field("handRight", handRight);
  d.field("camBullet", camBullet);
  d.field("fireRate", fireRate);
  d.field("power", power);
  d.field("isReloading", isReloading);
  // These names are the strings this class hands to invoke and cancelInvoke, so a rename has to
  // change both.
  d.op("ReenableTarget", &Gun::ReenableTarget);
  d.op("DelayedReenableLine", &Gun::DelayedReenableLine);
}

// --- GunBase ---

void GunBase::FireMe() {
  if (particle) particle->play();
  if (isLaser && laser) laser->setActive(true);
}

// Switches off the beam alone; particles started by FireMe aren't touched.
void GunBase::UnfireMe() {
  if (isLaser && laser) laser->setActive(false);
}

// Ids 0 and 12 have this kick. The part jumps to x = 0.033 and slides back to 0 in 0.2 s, so its
// resting x has to be 0. Cancelling first lets quick shots restart it.
void GunBase::PlayGunAnim() {
  if ((id != 0 && id != 12) || !animObj0) return;
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*animObj0);
  eng::vec3 p = animObj0->localPosition();
  p.x = 0.033f;
  animObj0->setLocalPosition(p);
  tw.move(*animObj0, eng::Axis::X, 0.0f, 0.2f).ease(eng::Ease::OutQuad);
}

// Takes the snapshot that ToggleBlack restores from, so it has to run while the model still wears
// its own materials.
void GunBase::SetInitialSavedMaterials() {
  if (!savedMaterial)
    if (auto* r = object()->get<eng::MeshRenderer>()) savedMaterial = r->sharedMaterial();
  childMaterials.clear();
  for (eng::Object* c : object()->children()) {
    auto* r = c->get<eng::MeshRenderer>();
    // A child without a renderer still gets a null entry, which keeps childMaterials[i] matched to
    // children()[i] in ToggleBlack.
    childMaterials.push_back(r ? r->sharedMaterial() : nullptr);
  }
  hasSetBase = true;
}

void GunBase::ToggleBlack(bool _on) {
  if (!hasSetBase) SetInitialSavedMaterials();
  // The guns menu's black; models shown while no menu exists use a black of their own.
  static const eng::MaterialPtr ownBlack = eng::makeMaterial("black", eng::vec4(0, 0, 0, 1));
  const GunsMenu* menu = gv::core ? gv::core->gunMenu.get() : nullptr;
  const eng::MaterialPtr& black = menu && menu->blackMat ? menu->blackMat : ownBlack;
  if (auto* r = object()->get<eng::MeshRenderer>()) {
    const eng::MaterialPtr m = _on ? black : savedMaterial;
    r->setSharedMaterials({m, m, m});
  }
  const auto& kids = object()->children();
  for (size_t i = 0; i < kids.size(); ++i) {
    auto* r = kids[i]->get<eng::MeshRenderer>();
    if (!r) continue;
    r->setSharedMaterials({_on ? black : (i < childMaterials.size() ? childMaterials[i] : nullptr)});
  }
}

// --- Bullet ---

void GunBase::describe(eng::Describer& d) {
  d.field("particle", particle);
  d.field("id", id);
  d.field("hasSetBase", hasSetBase);
  d.field("animObj0", animObj0);
  d.field("laser", laser);
  d.field("isLaser", isLaser);
}

void Bullet::Used() {
  // The timer is dropped so that DelayedDestroy doesn't destroy the bullet a second time.
  cancelInvoke("DelayedDestroy");
  wasUsed = true;
  world().destroy(object());
}

void Bullet::HitBoss() { DelayedDestroy(); }

void Bullet::DelayedDestroy() { world().destroy(object()); }

void Bullet::onCollisionEnter(const eng::Collision&) {
  // Only the boss-finishing bullet reacts here; ordinary hits are taken by what they hit.
}

// --- BulletMeter ---

void BulletMeter::ClearBullets() {
  for (auto& b : bullets)
    if (b) world().destroy(b->object());
  bullets.clear();
}

// Rebuilds the magazine display. A laser shows its gauge instead and leaves the icon list empty,
// so SetCount then does nothing.
void BulletMeter::MakeBullets(int _amt, bool _isLaser) {
  ClearBullets();
  Show(laserMeter, false);
  if (_isLaser) {
    Show(laserMeter, true);
    return;
  }
  if (!bulletRef) return;
  eng::Object* tpl = bulletRef.get();
  const int currentGun = std::clamp(pd::saveData().currentGun, 0, static_cast<int>(GunList::guns.size()) - 1);
  const int style = GunList::guns[static_cast<size_t>(currentGun)].ammoImage;
  // Above 12 rounds the step halves and odd icons go to a second column, which keeps 0.034 between
  // neighbours in a column. With 20 rounds, icon 1 sits 0.017 above icon 0 and 0.0195 to the side,
  // and icon 2 is 0.034 up in the first column again. Style 1 halves these steps once more.
  float step = _amt <= 12 ? 0.034f : 0.017f;
  if (style == 1) step *= 0.5f;
  const eng::vec3 tp = tpl->localPosition();
  const eng::vec3 tr = tpl->localEulerAngles();
  float height = tp.y;
  // The max guards the cast: a negative amount would turn into a huge size_t.
  bullets.reserve(static_cast<size_t>(std::max(_amt, 0)));
  for (int i = 0; i < _amt; ++i) {
    eng::Object* icon = world().clone(*tpl, tpl->parent());
    if (!icon) break;
    const bool backColumn = _amt > 12 && (i % 2 == 1);
    icon->setLocalEulerAngles({tr.x, tr.y, 79.745f});
    icon->setLocalScale(tpl->localScale());
    icon->setLocalPosition({tp.x + (backColumn ? -0.0195f : 0.0f), height, tp.z});
    if (backColumn) icon->setFirstSibling();
    icon->setActive(true);
    auto* b = icon->get<BulletMeterBullet>();
    if (b) {
      b->SetType(style);
      bullets.emplace_back(b);
    }
    height += step;
  }
}

// Icons with an index below the count show as loaded: with 3 of 7 rounds, 0 to 2 are loaded and 3
// to 6 are spent.
void BulletMeter::SetCount(int _amt) {
  for (size_t i = 0; i < bullets.size(); ++i)
    if (bullets[i]) bullets[i]->SetActive(static_cast<int>(i) < _amt);
}

// Adds one round and queues itself again until the magazine is full. From 0 with a bulletMax of 7
// it runs seven times, and the seventh calls EndReload.
void BulletMeter::BeginReload() {
  gv::bulletCount += 1;
  SetCount(gv::bulletCount);
  if (gv::bulletCount < gv::bulletMax) {
    const float spd = GunList::guns[static_cast<size_t>(gv::GetGunID())].reloadSpd;
    invoke("BeginReload", spd * 0.5f);
  } else {
    EndReload();
  }
}

void BulletMeter::EndReload() {
  if (Reloader* r = TheReloader()) r->FinishReload();
}

// Without this, a queued BeginReload could run after FinishReload had filled the magazine and push
// bulletCount above bulletMax.
void BulletMeter::CancelReload() { cancelInvoke("BeginReload"); }

// Drives the laser gauge in fixed steps: firing drains a full one in about 100 (0.01 each), and
// resting refills it in about 67 (0.015 each).
void BulletMeter::fixedUpdate(float) {
  if (!laserMeter || !laserMeter->activeSelf() || !laserMeterFill) return;
  LevelRunner* lr = Runner();
  if (!lr) return;
  float f = laserMeterFill->fillAmount;
  if (lr->isFiring) {
    if (f > 0) f = std::max(f - 0.01f, 0.0f);
  } else if (f < 1) {
    f = std::min(f + 0.015f, 1.0f);
  }
  laserMeterFill->fillAmount = f;
}

void BulletMeter::describe(eng::Describer& d) {
  d.field("bullets", bullets);
  d.field("bulletRef", bulletRef);
  d.field("laserMeter", laserMeter);
  d.field("laserMeterFill", laserMeterFill);
  d.op("BeginReload", &BulletMeter::BeginReload);
}

void BulletMeterBullet::SetType(int _id) {
  bulletType = _id;
  for (size_t i = 0; i < bullets.size(); ++i)
    if (bullets[i]) bullets[i]->setActive(static_cast<int>(i) == _id);
}

// Shows or hides the second child of the chosen style, which marks the round as loaded; the icon
// itself stays visible. A bulletType outside the list is ignored.
void BulletMeterBullet::SetActive(bool _on) {
  if (bulletType < 0 || bulletType >= static_cast<int>(bullets.size())) return;
  eng::Object* style = bullets[static_cast<size_t>(bulletType)].get();
  if (style && style->child(1)) style->child(1)->setActive(_on);
}

bool BulletMeterBullet::Loaded() const {
  if (bulletType < 0 || bulletType >= static_cast<int>(bullets.size())) return false;
  const eng::Object* style = bullets[static_cast<size_t>(bulletType)].get();
  return style && style->child(1) && style->child(1)->activeSelf();
}

// --- Reloader ---

void Reloader::Open() {
  object()->setActive(true);
  // Both counters start here: the bar from 0, moved on by fixedUpdate, and the meter's refill 0.2
  // s later.
  currentFill = 0;
  LevelRunner* lr = Runner();
  if (lr && lr->gun) lr->gun->DisableTarget();
  ShowTouchArea(false);
  if (lr) lr->isFiring = false;
  if (BulletMeter* m = Meter()) m->invoke("BeginReload", 0.2f);
  if (lr && lr->gun) lr->gun->Reload(true);
}

void Reloader::fixedUpdate(float) {
  // At the default 0.025 the bar fills in about 40 fixed steps.
  currentFill += reloadSpd;
  UpdateReload();
}

void Reloader::UpdateReload() {
  if (currentFill >= 1) {
    FinishReload();
    return;
  }
  if (fill) fill->fillAmount = currentFill;
}

// Either counter can get here first, so the count is set outright: if the bar wins with 4 of 7
// rounds back, the other 3 arrive at once. Close has to lead, because it stops the meter's queue
// and hides the reloader, which ReenableTarget checks.
void Reloader::FinishReload() {
  Close();
  gv::bulletCount = gv::bulletMax;
  if (BulletMeter* m = Meter()) m->SetCount(gv::bulletCount);
  LevelRunner* lr = Runner();
  if (lr && lr->gun) {
    lr->gun->ReenableTarget();
    lr->gun->Reload(false);
  }
}

void Reloader::Close() {
  cancelInvoke("FinishReload");
  if (BulletMeter* m = Meter()) m->CancelReload();
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*object());
  if (reloadingTxt) tw.cancel(*reloadingTxt->object());
  object()->setActive(false);
  if (LevelRunner* lr = Runner(); lr && lr->gun) lr->gun->isReloading = false;
  if (TouchDragger* t = Dragger()) t->CheckAim(true);
}

void Reloader::CancelReload() {
  if (BulletMeter* m = Meter()) m->CancelReload();
  cancelInvoke("FinishReload");
  ShowTouchArea(false);
  LevelRunner* lr = Runner();
  // DisableTarget would be wrong here, as it queues the aim to come back in two seconds.
  if (lr && lr->gun) lr->gun->DisableTargetFull();
  if (lr) lr->isFiring = false;
  if (TouchDragger* t = Dragger()) t->CheckAim(false);
}

void Reloader::describe(eng::Describer& d) {
  d.field("bkgd", bkgd);
  d.field("fill", fill);
  d.field("currentFill", currentFill);
  d.field("reloadSpd", reloadSpd);
  d.field("reloadingTxt", reloadingTxt);
  d.op("FinishReload", &Reloader::FinishReload);
}

}  // namespace sr
