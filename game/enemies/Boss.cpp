/*
 * Runs the boss fight as a per-frame walk plus a chain of timed calls. InitMe picks the body and
 * fills the health, then BeginSequence starts the walk and the first throw. ThrowZombie leads to
 * ReleaseZombie, and the throw ends either in FinishTossExplode, which books the next one, or in
 * FinishTossFail, which blows up the car. HitMe counts down the health; the last point fires the
 * camera bullet, whose own hit comes back through HitMe and ends in ExplodeMe. The flags
 * isTossing, caughtPlayer and isDestroyed decide which of these steps may still run.
 */
#include "game/enemies/Boss.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/core/AudioSource.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/DelayDestroyer.h"
#include "game/core/MainUI.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/enemies/BossMeter.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/Debris.h"
#include "game/enemies/TossedZombie.h"
#include "game/level/LevelRunner.h"
#include "game/screens/Treasure.h"
#include "game/services/GA.h"
#include "game/survivors/Speech.h"

namespace sr {

using eng::Ease;
using eng::vec3;

namespace {

// Null while gv::core is empty, so callers test the result; TheGun and CameraRig follow the same
// rule.
LevelRunner* Runner() { return gv::core ? Need(gv::core->levelRunner, "core.levelRunner") : nullptr; }
Gun* TheGun() {
  LevelRunner* lr = Runner();
  return lr ? Need(lr->gun, "levelRunner.gun") : nullptr;
}
eng::Object* CameraRig() { return gv::core ? Need(gv::core->cameraMover, "core.cameraMover") : nullptr; }
void Show(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}
void Sfx(const eng::Ref<AudioSource>& s, float pitch = 1.0f) {
  if (AudioSource* a = s.get()) gv::PlaySFX(*a, pitch);
}
eng::MeshRenderer* BodyOf(const eng::Ref<eng::Object>& geom) {
  return geom ? geom->getInChildren<eng::MeshRenderer>(true) : nullptr;
}

// The fighting view of the throw cycle and the street view the level starts from.
constexpr vec3 kFightCamPos{0.32f, 0.21f, -5.01f}, kFightCamRot{1.106f, 84.902f, 12.204f};
constexpr vec3 kTossCamPos{0.39f, -0.7f, -3.67f}, kTossCamRot{2.193f, 79.866f, 9.13f};

}  // namespace

// Looked up on each call and possibly null, so callers test it before playing a clip.
eng::Animator* Boss::anim() const { return object()->get<eng::Animator>(); }

// --- set-up ---

void Boss::InitMe(bool) {
  // City 0, street 2 gets the special body. SetVariation is skipped for it, since that would point
  // geom back at an ordinary variation. The list is filled only while empty, so a second InitMe
  // adds no duplicates.
  const SaveData& save = pd::saveData();
  isAmong = save.currentCity == 0 && save.currentStreet == 2;
  if (isAmong) SetupAmong();
  if (bossVariations.empty()) MakeBosses();
  Show(regularEyes, true);
  Show(googlyEyes, false);
  Show(bossSpeech, false);
  if (!isAmong) SetVariation(save.bossModelLoc);
  object()->setActive(true);
  // The starting value of health is replaced here, so healthMax alone sets how many hits the fight
  // takes.
  health = healthMax;
}

void Boss::SetupAmong() {
  Show(amongGeom, true);
  // The old body is hidden before geom is redirected; the other way round, this would hide the new
  // one.
  Show(geom, false);
  geom = amongGeom;
  Show(bossRoot, false);
  Show(variationContainer, false);
  Show(amongRoot, true);
}

void Boss::MakeBosses() {
  if (!variationContainer) return;
  // The order of the children matters: the saved bossModelLoc is an index into this list.
  for (eng::Object* c : variationContainer->children()) bossVariations.emplace_back(c);
}

void Boss::SetVariation(int _id) {
  const int n = static_cast<int>(bossVariations.size());
  if (n == 0) return;
  // A record from elsewhere may hold an index past the variations this boss has.
  if (_id < 0 || _id >= n) _id = 0;
  for (int i = 0; i < n; ++i) Show(bossVariations[static_cast<size_t>(i)], i == _id);
  // geom has to follow the visible variation, because FlashMe and ExplodeMe take the mesh and
  // position from it.
  geom = bossVariations[static_cast<size_t>(_id)];
}

// --- the fight ---

void Boss::BeginSequence() {
  // The special boss gets this far only: it shouts and walks but throws nothing.
  canMove = true;
  Sfx(sfxShout, 0.8f);
  if (isAmong) return;
  invoke("BeginTossing", 0.0f);
  invoke("ThrowZombie", 0.5f);
  invoke("SleevesOff", 5.0f);
}

void Boss::update(float) {
  if (!isDestroyed) MoveForward();
}

void Boss::MoveForward() {
  // The boss stands still while a throw is under way and moves again once isTossing is cleared.
  // From kNearX to kCaughtX is 6 units at 0.005 a frame, about 1200 frames, or 20 seconds at 60
  // frames per second. Before kNearX it covers ten times as much per frame.
  if (caughtPlayer || !canMove || isTossing) return;
  eng::Object& o = *object();
  vec3 p = o.localPosition();
  // A fixed step per frame, whatever the frame's length: the boss is paced by the picture.
  p.x += p.x >= kNearX ? kNearStep : kFarStep;
  o.setLocalPosition(p);
  // Walk starts only out of Idle, so the clip isn't restarted each frame and a Throw isn't cut
  // short.
  if (eng::Animator* a = anim(); a && a->currentState() == "Idle") a->play("Walk");
  // A footfall every 40 frames of walking.
  if (++stepClock_ >= 40.0f) {
    stepClock_ = 0;
    Sfx(sfxStep, eng::random().range(0.85f, 1.05f));
  }
  // caughtPlayer makes this happen once: the next frame returns at the top, so ExplodeCar is
  // booked a single time from here.
  if (p.x >= kCaughtX && !caughtPlayer && !isDestroyed) {
    if (LevelRunner* lr = Runner()) lr->invoke("ExplodeCar", 0.7f);
    if (eng::Animator* a = anim()) a->play("Eat");
    caughtPlayer = true;
  }
}

void Boss::ThrowZombie() {
  // The boss that has reached the vehicle, or is down, throws no more.
  if (caughtPlayer || isDestroyed || !handZombieRef) return;
  // Set at once, so the walk stops for the wind-up as well as for the flight.
  isTossing = true;
  if (eng::Animator* a = anim()) a->play("Throw");
  eng::Object* tpl = handZombieRef.get();
  // The zombie in the hand stays as the template; a copy under the same parent is thrown, so each
  // throw starts from the same pose.
  eng::Object* copy = world().clone(*tpl, tpl->parent());
  handZombie = copy;
  if (!copy) return;
  // The copy must start without running tweens, as ReleaseZombie gives it its own flight path.
  eng::tweens(world()).cancel(*copy);
  copy->setActive(true);
  Sfx(sfxThrow);
  invoke("ReleaseZombie", 0.6f);
}

void Boss::ReleaseZombie() {
  eng::Object* hz = handZombie.get();
  if (!hz) return;
  eng::Tweens& tw = eng::tweens(world());
  // Taken out of the hand with its world pose kept, so the throwing arm no longer carries it
  // along.
  hz->setParent(object()->parent(), true);
  // Times from the release: the first leg takes 0 to 0.5 s, the second 0.5 to 1.0 s, and the long
  // approach 1.4 to 4.4 s. The camera and the near gun change at 0.5 s and the target shows at 1.0
  // s. FinishTossFail at 5.4 s leaves one more second to shoot after the approach ends.
  tw.move(*hz, vec3(-41.2f, 4.52f, -4.98f), 0.5f);
  tw.rotate(*hz, vec3(-245.685f, -44.0979f, -109.148f), 0.5f);
  if (eng::Object* cam = CameraRig()) {
    tw.cancel(*cam);
    tw.move(*cam, kTossCamPos, 0.5f).delay(0.5f);
    tw.rotate(*cam, kTossCamRot, 0.5f).delay(0.5f);
  }
  if (auto* tz = hz->get<TossedZombie>()) tz->invoke("ShowTossTarget", 1.0f);
  invoke("DelayedNearToggle", 0.5f);
  tw.move(*hz, vec3(-23.37f, 1.72f, -5.06f), 0.5f).delay(0.5f);
  tw.move(*hz, vec3(-14.77f, -0.08f, -4.02f), 3.0f).delay(1.4f);
  tw.rotate(*hz, vec3(-315.132f, 91.61301f, 33.287f), 3.0f).delay(1.4f);
  invoke("FinishTossFail", 5.4f);
}

void Boss::DelayedNearToggle() {
  if (Gun* g = TheGun()) g->ToggleNearGun(true);
}

void Boss::SleevesOff() {
  if (Gun* g = TheGun()) g->ToggleSleeves(false);
}

void Boss::FinishTossExplode() {
  // Ends the throw early, both when the zombie is shot down and when the boss loses its last
  // point. The pending calls are cancelled first, or FinishTossFail would still blow up the car.
  // Cancelling ThrowZombie also keeps two throw cycles from running side by side.
  isTossing = false;
  cancelInvoke("FinishTossFail");
  cancelInvoke("ThrowZombie");
  cancelInvoke("ReleaseZombie");
  cancelInvoke("DelayedNearToggle");
  if (eng::Object* hz = handZombie.get()) {
    hz->setActive(false);
    world().destroy(hz);
  }
  // On the last point TriggerArrowCam has already set isDestroyed, so the camera is left alone and
  // no further throw is booked.
  if (isDestroyed) return;
  if (eng::Object* cam = CameraRig()) {
    eng::Tweens& tw = eng::tweens(world());
    tw.cancel(*cam);
    tw.move(*cam, kFightCamPos, 1.0f).ease(Ease::InOutQuad);
    tw.rotate(*cam, kFightCamRot, 1.0f).ease(Ease::InOutQuad);
  }
  if (Gun* g = TheGun()) g->ToggleNearGun(false);
  invoke("ThrowZombie", 4.0f);
}

void Boss::FinishTossFail() {
  isTossing = false;
  eng::Object* hz = handZombie.get();
  if (TossedZombie* tz = hz ? hz->get<TossedZombie>() : nullptr) {
    // From here the zombie can no longer be shot down, as the throw already counts as lost.
    tz->cantKill = true;
    tz->HideTossTarget();
  }
  // The event name carries the saved gun, for example FailBossCatch_3.
  GA::LogCustom("FailBossCatch_" + std::to_string(pd::saveData().currentGun));
  eng::Tweens& tw = eng::tweens(world());
  if (eng::Object* cam = CameraRig()) {
    tw.cancel(*cam);
    tw.move(*cam, Core::kStreetCamPos, 0.4f).ease(Ease::InOutQuad);
    tw.rotate(*cam, Core::kStreetCamRot, 0.4f).ease(Ease::InOutQuad);
  }
  // The zombie's last leg takes 0.5 s, the same as the delay on ExplodeCar, so it arrives as the
  // car blows up. No new throw is booked on this path.
  if (hz) tw.move(*hz, vec3(1.06f, -3.72f, -2.44f), 0.5f);
  if (LevelRunner* lr = Runner()) lr->invoke("ExplodeCar", 0.5f);
}

// --- hits and the end ---

void Boss::HitMe(const vec3& _position, bool, bool _cameraBullet) {
  eng::World& w = world();
  // This branch runs before the isDestroyed test because the boss is already marked beaten when
  // the camera bullet lands. ExplodeMe leaves the flag set, so the hit ends at that test and takes
  // no health.
  if (_cameraBullet) {
    // Back from the bullet's slow motion to full speed over half a second of game time.
    if (geom) {
      eng::World* wp = &w;
      // The physics step shrinks with the time scale, 0.004 at 0.2 and 0.02 at 1, so the number of
      // steps per real second stays the same.
      eng::tweens(w).value(*geom, 0.2f, 1.0f, 0.5f, [wp](float v) {
        wp->setTimeScale(v);
        wp->setFixedDeltaTime(0.02f * v);
      });
    }
    // The rig is detached in place, so it stays behind whatever carried it.
    if (eng::Object* cam = CameraRig()) cam->setParent(nullptr, true);
    ExplodeMe();
    if (nuke) nuke->play();
  }
  if (isDestroyed) return;
  if (eng::ParticleSystem* spark = bulletHit.get()) {
    // A zero position means that none was given, and the spark then plays where it last stood.
    if (_position != vec3(0)) spark->object()->setPosition(_position);
    spark->object()->setActive(true);
    spark->play();
  }
  Sfx(sfxHit, eng::random().range(0.9f, 1.1f));
  health -= 1;
  if (health <= 0) {
    // The order matters: TriggerArrowCam sets isDestroyed, which FinishTossExplode reads to decide
    // against another throw.
    TriggerArrowCam();
    FinishTossExplode();
  }
  // The casts avoid integer division: with healthMax at 30, the first hit leaves 29 / 30, about
  // 0.97, where whole numbers would give 0.
  if (gv::core && gv::core->mainUI)
    if (BossMeter* m = gv::core->mainUI->bossMeter.get(); m && m->fill)
      m->fill->fillAmount = static_cast<float>(health) / static_cast<float>(healthMax);
  FlashMe();
}

void Boss::FlashMe() {
  eng::Tweens& tw = eng::tweens(world());
  // Stops the flash and flinch of the previous hit, so rapid hits restart them instead of
  // overlapping. The return to full speed in HitMe also runs on geom, so a flash during it would
  // leave the game slow; HitMe returns before FlashMe in that case.
  if (geom) tw.cancel(*geom);
  tw.cancel(*object());
  eng::Object* grand = geom && geom->parent() ? geom->parent()->parent() : nullptr;
  if (grand) tw.cancel(*grand);
  eng::MeshRenderer* r = BodyOf(geom);
  if (!r) return;
  if (eng::Material* m = r->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * 0.0f);
  // The tween can outlast the renderer, so it holds a Ref and tests it on each step.
  eng::Ref<eng::MeshRenderer> ref(r);
  tw.value(*object(), 1.0f, 0.0f, 0.2f, [ref](float v) {
    if (eng::MeshRenderer* rr = ref.get())
      if (eng::Material* m = rr->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * v);
  });
  // The body flinches with the hit.
  if (grand) {
    grand->setLocalScale(vec3(1.04f, 0.97f, 1.04f));
    tw.scale(*grand, vec3(1), 0.15f).ease(Ease::OutQuad);
  }
}

void Boss::TriggerArrowCam() {
  // Means beaten, not removed: walking, throwing and ordinary hits stop now, while the body stands
  // until ExplodeMe bursts it.
  isDestroyed = true;
  Core* core = gv::core.get();
  if (Gun* g = TheGun()) {
    g->FireCamera();
    g->DisableTargetFull();
  }
  if (core && core->touchDragger) core->touchDragger->object()->setActive(false);
  if (core && core->mainUI) {
    if (core->mainUI->bullets) core->mainUI->bullets->object()->setActive(false);
    if (core->mainUI->bossMeter) core->mainUI->bossMeter->object()->setActive(false);
  }
}

void Boss::ShowGoogly() {
  Show(regularEyes, false);
  Show(googlyEyes, true);
  Show(bossSpeech, true);
  if (eng::Object* b = bossSpeech.get()) {
    b->setLocalScale(0.0f);
    eng::tweens(world()).scale(*b, vec3(0.7f), 0.02f).ease(Ease::OutBack);
  }
  if (bossTxt) bossTxt->text = "F";
  Sfx(sfxShout, 1.15f);
  invoke("AddSpeechLetter", 0.02f);
}

void Boss::AddSpeechLetter() {
  // The count runs from 0 to 5, so the speech ends as one F and six U's.
  if (letterCount > 5) return;
  if (bossTxt) bossTxt->text += "U";
  invoke("AddSpeechLetter", 0.02f);
  letterCount += 1;
}

void Boss::ExplodeMe() {
  eng::World& w = world();
  SaveData& save = pd::saveData();
  Show(regularEyes, true);
  Show(googlyEyes, false);
  Show(bossSpeech, false);
  // The next boss gets the next variation, and the index wraps: with three variations, 2 becomes 3
  // and then 0. An empty list also gives 0.
  save.bossModelLoc += 1;
  if (save.bossModelLoc >= static_cast<int32_t>(bossVariations.size())) save.bossModelLoc = 0;
  if (gv::core && gv::core->messageManager) gv::core->messageManager->SendMsg("HEAD SHOT!", true, false);
  if (eng::ParticleSystem* e = explode.get()) {
    e->play();
    // Moved out from under the boss with its world pose kept, so the effect doesn't follow the
    // boss's own movement.
    e->object()->setParent(object()->parent(), true);
  }
  canMove = false;
  if (explode)
    if (auto* dd = explode->object()->get<DelayDestroyer>()) dd->DestroyMe(2.0f);
  Sfx(sfxBurst);

  // The body comes apart in its own colours.
  LevelRunner* lr = Runner();
  eng::Object* levelRoot = lr ? lr->object() : nullptr;
  eng::MeshRenderer* body = BodyOf(geom);
  // Taken once from the body's first slot and shared by the fragments; without it they keep their
  // own material.
  const eng::MaterialPtr skin = body && body->slotCount() > 0 ? body->sharedMaterials()[0] : nullptr;
  const vec3 centre = geom ? geom->position() : object()->position();
  for (int i = 0; i < 25; ++i) {
    eng::Object* f = w.instantiate("ExplodeFragment");
    // If one fragment can't be made, the rest are skipped but the ending below still runs.
    if (!f) break;
    f->setActive(true);
    // The offset is in the body's own space: up to 0.5 to each side and 0.5 to 1.0 above its
    // origin.
    const vec3 local(0.5f * eng::random().range(-1.0f, 1.0f), 0.5f * eng::random().range(1.0f, 2.0f),
                     0.5f * eng::random().range(-1.0f, 1.0f));
    f->setPosition(geom ? geom->transformPoint(local) : centre + local);
    if (levelRoot) f->setParent(levelRoot, true);
    if (skin && f->child(0))
      if (auto* mr = f->child(0)->get<eng::MeshRenderer>()) mr->setSharedMaterials({skin});
    float s = eng::random().range(0.4f, 0.8f);
    // Draws of 0 to 9 make a large piece and 0 or 1 the largest: 40 keeps a size from 0.4 to 0.8,
    // 5 gives a whole number from 2 up, and 1 gives 4.
    const int m = eng::random().range(0, 100);
    if (m <= 9) s = static_cast<float>(eng::random().range(2, 4));
    if (m < 2) s = 4;
    f->setLocalScale(s);
    if (auto* db = f->get<Debris>())
      db->AddExplosionForce(1600, centre, 3.0f, 0.0f);
    else if (auto* rb = f->get<eng::Rigidbody>())
      rb->addExplosionForce(1600, centre, 3.0f, 0.0f);
  }
  Util::Vibrate(HapticType::MediumImpact);
  // The burst lights up the street.
  gv::Flash(0.7f, 0.35f);
  if (isAmong) {
    if (amongRef) amongRef->play("Death");
  } else if (eng::Animator* a = anim()) {
    a->play("Death");
  }
  // Enabled only now, so the body sticks to the street chunk once it is dead.
  if (auto* cs = object()->get<ChunkSticker>()) cs->setEnabled(true);
  // Set again for a direct call to ExplodeMe that didn't pass through TriggerArrowCam. The runner
  // is told last, when the boss's state is final.
  isDestroyed = true;
  if (lr) lr->BossDestroyed();
}

void Boss::describe(eng::Describer& d) {
  d.field("isAmong", isAmong);
  d.field("isDestroyed", isDestroyed);
  d.field("bulletHit", bulletHit);
  d.field("explode", explode);
  d.field("health", health);
  d.field("healthMax", healthMax);
  d.field("geom", geom);
  d.field("caughtPlayer", caughtPlayer);
  d.field("canMove", canMove);
  d.field("nuke", nuke);
  d.field("handZombie", handZombie);
  d.field("handZombieRef", handZombieRef);
  d.field("regularEyes", regularEyes);
  d.field("googlyEyes", googlyEyes);
  d.field("bossSpeech", bossSpeech);
  d.field("bossTxt", bossTxt);
  d.field("letterCount", letterCount);
  d.field("variationContainer", variationContainer);
  d.field("bossVariations", bossVariations);
  d.field("treasure", treasure);
  d.field("isTossing", isTossing);
  d.field("amongRef", amongRef);
  d.field("amongGeom", amongGeom);
  d.field("bossRoot", bossRoot);
  d.field("amongRoot", amongRoot);
  d.field("sfxStep", sfxStep);
  d.field("sfxThrow", sfxThrow);
  d.field("sfxHit", sfxHit);
  d.field("sfxShout", sfxShout);
  d.field("sfxBurst", sfxBurst);
  d.field("sfxCheer", sfxCheer);
  // The methods this class books on itself with invoke are listed under the same strings, so a
  // rename has to change both places.
  d.op("BeginSequence", &Boss::BeginSequence);
  d.op("ShowGoogly", &Boss::ShowGoogly);
  d.op("FinishTossExplode", &Boss::FinishTossExplode);
  d.op("ThrowZombie", &Boss::ThrowZombie);
  d.op("ReleaseZombie", &Boss::ReleaseZombie);
  d.op("DelayedNearToggle", &Boss::DelayedNearToggle);
  d.op("FinishTossFail", &Boss::FinishTossFail);
  d.op("SleevesOff", &Boss::SleevesOff);
  d.op("AddSpeechLetter", &Boss::AddSpeechLetter);
  d.op("BeginTossing", &Boss::BeginTossing);
  d.op("TriggerArrowCam", &Boss::TriggerArrowCam);
  d.op("ExplodeMe", &Boss::ExplodeMe);
  d.op("FlashMe", &Boss::FlashMe);
  d.op("MakeBosses", &Boss::MakeBosses);
  d.op("SetupAmong", &Boss::SetupAmong);
}

}  // namespace sr
