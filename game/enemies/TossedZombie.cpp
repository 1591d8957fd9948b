/*
 * Counts the hits on a thrown zombie, flashes it when hit and bursts it at the last one. HitMe
 * lowers health and hands over to ExplodeMe, which moves the effect and the sound out of the body,
 * scatters the fragments, destroys the object and tells the boss at the end. cantKill and
 * isDestroyed are tested in HitMe alone, so a direct call of ExplodeMe bursts the zombie whatever
 * they hold.
 */
#include "game/enemies/TossedZombie.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/DelayDestroyer.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/enemies/Boss.h"
#include "game/enemies/Debris.h"
#include "game/level/LevelRunner.h"
#include "game/survivors/Speech.h"

namespace sr {

void TossedZombie::HitMe(const eng::vec3&, bool) {
  if (cantKill || isDestroyed) return;
  // Every hit counts one, whatever the gun: a fresh one falls to the fifth.
  health -= 1;
  if (health <= 1) ExplodeMe();
  FlashMe();
}

void TossedZombie::FlashMe() {
  if (!alive() || !geom) return;
  auto* r = geom->getInChildren<eng::MeshRenderer>(true);
  if (!r) return;
  if (eng::Material* m = r->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * 0.0f);
  eng::Ref<eng::MeshRenderer> ref(r);
  eng::Tweens& tw = eng::tweens(world());
  // Hits can come faster than the 0.2 s fade, so the running one is cancelled first; otherwise two
  // fades would write to the same colour.
  tw.cancel(*geom);
  // The fade can outlast the renderer, so the callback holds a Ref and tests it at every step.
  tw.value(*geom, 1.0f, 0.0f, 0.2f, [ref](float v) {
    if (eng::MeshRenderer* rr = ref.get())
      if (eng::Material* m = rr->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * v);
  });
}

void TossedZombie::ExplodeMe() {
  eng::World& w = world();
  Core* core = gv::core.get();
  LevelRunner* lr = core ? core->levelRunner.get() : nullptr;
  if (core && core->messageManager) core->messageManager->SendMsg("HEAD SHOT!", true, false);
  // The object is destroyed further down and would take its children with it, so the effect moves
  // up to the parent first and gets its own removal after 2 s.
  if (eng::ParticleSystem* e = explode.get()) {
    e->play();
    e->object()->setParent(object()->parent(), true);
    if (auto* dd = e->object()->get<DelayDestroyer>()) dd->DestroyMe(2.0f);
  }
  if (AudioSource* a = sfxPop.get()) {
    // The pop outlives the body it came from.
    a->object()->setParent(object()->parent(), true);
    gv::PlaySFX(*a, eng::random().range(0.95f, 1.1f));
    if (auto* dd = a->object()->get<DelayDestroyer>()) dd->DestroyMe(2.0f);
  }
  if (core) core->UpdateCoins();

  eng::Object* levelRoot = lr ? lr->object() : nullptr;
  eng::Object* body = geom ? geom.get() : object();
  const eng::vec3 centre = body->position();
  for (int i = 0; i < 25; ++i) {
    // Without the template the loop ends, but the rest of the death still runs.
    eng::Object* f = w.instantiate("ExplodeFragment");
    if (!f) break;
    f->setActive(true);
    const eng::vec3 local(0.5f * eng::random().range(-1.0f, 1.0f), 0.5f * eng::random().range(1.0f, 2.0f),
                          0.5f * eng::random().range(-1.0f, 1.0f));
    f->setPosition(body->transformPoint(local));
    if (levelRoot) f->setParent(levelRoot, true);
    if (lr && f->child(0))
      if (auto* mr = f->child(0)->get<eng::MeshRenderer>()) mr->setSharedMaterials({lr->GetZombieColor()});
    float s = eng::random().range(0.4f, 0.8f);
    // m is 0 to 99: 0 and 1 pass both tests and end at scale 2, 2 to 9 give 1, and the other 90
    // values keep 0.4 to 0.8.
    const int m = eng::random().range(0, 100);
    if (m <= 9) s = 1;
    if (m < 2) s = 2;
    f->setLocalScale(s);
    if (auto* db = f->get<Debris>())
      db->AddExplosionForce(1600, centre, 3.0f, 0.0f);
    else if (auto* rb = f->get<eng::Rigidbody>())
      rb->addExplosionForce(1600, centre, 3.0f, 0.0f);
  }
  Util::Vibrate(HapticType::MediumImpact);
  w.destroy(object());
  isDestroyed = true;
  // The boss hears of it last, when isDestroyed already makes HitMe refuse further hits.
  if (lr && lr->zombieBoss) lr->zombieBoss->FinishTossExplode();
}

void TossedZombie::ShowTossTarget() {
  if (tossTarget) tossTarget->setActive(true);
}

void TossedZombie::HideTossTarget() {
  if (tossTarget) tossTarget->setActive(false);
}

void TossedZombie::describe(eng::Describer& d) {
  d.field("isDestroyed", isDestroyed);
  d.field("cantKill", cantKill);
  d.field("health", health);
  d.field("geom", geom);
  d.field("explode", explode);
  d.field("tossTarget", tossTarget);
  d.field("sfxPop", sfxPop);
  d.op("ShowTossTarget", &TossedZombie::ShowTossTarget);
  d.op("HideTossTarget", &TossedZombie::HideTossTarget);
  d.op("ExplodeMe", &TossedZombie::ExplodeMe);
  d.op("FlashMe", &TossedZombie::FlashMe);
}

}  // namespace sr
