/*
 * Runs a street zombie from set-up to removal: InitMe binds its type, children and effects,
 * fixedUpdate walks it along local x, and HitMe takes health until ExplodeMe splits or bursts it.
 * InitMe has to come first, since the walk, the hits and the death read myType, geom and rig.
 * waveMode, isStationary, shouldKilled and caughtPlayer each hold the walk back, and
 * ActivateRunningForward clears the first three. Deaths and arrivals go to the level through
 * Runner, which can be null.
 */
#include "game/enemies/Zombie.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Gun.h"
#include "game/combat/Grenade.h"
#include "game/combat/Gun.h"
#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/Debris.h"
#include "game/enemies/ZombieCar.h"
#include "game/core/DelayDestroyer.h"
#include "game/core/Progression.h"
#include "game/level/LevelRunner.h"
#include "game/screens/OfferPopup.h"
#include "game/survivors/Speech.h"

namespace sr {

namespace {

LevelRunner* Runner() { return gv::core ? gv::core->levelRunner.get() : nullptr; }

float RandomYaw() { return eng::random().range(-360.0f, 360.0f); }

}  // namespace

// Looked up at each call and null when the object has no animator, so callers test the result.
eng::Animator* Zombie::anim() const { return object()->get<eng::Animator>(); }

eng::MeshRenderer* Zombie::body() const {
  return geom ? geom->getInChildren<eng::MeshRenderer>(true) : nullptr;
}

// The icon's active flag is the only record of elite rank, so hiding the icon also ends the rank.
bool Zombie::IsElite() const { return eliteIcon && eliteIcon->activeSelf(); }

// Keeps a pointer to _type, not a copy, so the type must outlive the zombie. The template must
// have the geometry as child 0 and the rig as child 1.
void Zombie::InitMe(const ZombieType& _type) {
  eng::World& w = world();
  myType = &_type;
  // Taken before FlashMe can swell the object, as this is the scale each flash returns to.
  savedScale = object()->localScale().x;
  geom = object()->child(0);
  rig = object()->child(1);
  if (!eliteIcon) {
    eliteIcon = w.create("eliteIcon", object());
    eliteIcon->setActive(false);
  }
  if (myType->isSplitter) splitCount = 2;
  if (eng::Animator* a = anim()) a->speed = eng::random().range(0.8f, 1.2f);

  if (eng::Object* e = w.instantiate("ExplodeZombieParticle", geom.get())) {
    explode = e->get<eng::ParticleSystem>();
    e->setLocalEulerAngles({0, RandomYaw(), 0});
  }
  if (eng::Object* h = w.instantiate("HitZombieParticle", geom.get())) {
    bulletHit = h->get<eng::ParticleSystem>();
    h->setLocalEulerAngles({0, RandomYaw(), 0});
  }
  // Sizes are adjusted only when both effects exist. "ghoul" triples the template's own scale,
  // "among" replaces it with 0.7, and "blob" halves the hit effect alone.
  if (explode && bulletHit) {
    eng::Object* e = explode->object();
    eng::Object* h = bulletHit->object();
    if (KindIs("ghoul")) {
      e->setLocalScale(e->localScale() * 3.0f);
      h->setLocalScale(h->localScale() * 3.0f);
    } else if (KindIs("among")) {
      e->setLocalScale(0.7f);
      h->setLocalScale(0.7f);
    } else if (KindIs("blob")) {
      h->setLocalScale(h->localScale() * 0.5f);
    }
  }

  if (LevelRunner* lr = Runner())
    if (eng::MeshRenderer* r = body()) r->setSharedMaterials({lr->GetZombieColor()});

  health = healthMax = myType->health;

  // A flyer starts at height 10 and after up to 0.5 s sinks for 1 s to its own height. The walk
  // writes back the current y, so the two motions run together.
  if (myType->isFlying) {
    eng::vec3 p = object()->localPosition();
    p.y = 10;
    object()->setLocalPosition(p);
    const float y = eng::random().range(-5.51f, -4.04f);
    const float delay = eng::random().range(0.0f, 0.5f);
    eng::tweens(w).move(*object(), eng::Axis::Y, y, 1.0f).ease(eng::Ease::OutQuad).delay(delay);
  }
}

// Call after InitMe, which makes the icon, finds the rig and sets healthMax. With rig scale 1 and
// health 3 the result is scale 1.2 and health 8; a second call would add to both again.
void Zombie::SetElite() {
  eliteIcon->setActive(true);
  SetScaler(rig->localScale().x * 1.2f);
  healthMax += 5;
  health = healthMax;
}

void Zombie::SetScaler(float _amt) {
  geom->setLocalScale(_amt);
  rig->setLocalScale(_amt);
}

void Zombie::fixedUpdate(float) {
  // Zombies wait while the gun offer is up.
  if (gv::core && gv::core->offer && gv::core->offer->object()->activeSelf()) return;
  LevelRunner* lr = Runner();
  if (!lr) return;
  // A dead zombie stays in the scene for 4 s, so isDestroyed is what keeps the corpse from walking
  // on.
  if (lr->rescueState <= 0 && !isDestroyed && !isFake) MoveForward(*lr);
}

// Speeds are distances per physics step, not per second, so a change of the step length changes
// the pace. Beyond kDangerX the type's walkSpeed no longer counts and a fixed crawl takes over.
void Zombie::MoveForward(LevelRunner& lr) {
  if (caughtPlayer || shouldKilled || waveMode || isStationary) return;
  SaveData& save = pd::saveData();
  float speed = myType->walkSpeed;

  eng::vec3 p = object()->localPosition();
  if (p.x < -40.0f) speed *= 2;
  if (p.x > kDangerX) {
    if (myType->isBomb) {
      // A bomb has 4 units to cross from kDangerX to here: about 100 steps at 0.04, or 400 at 0.01
      // after a retry. It then stands still, and sets off the car once the level is high enough.
      if (p.x > kBombStopX) {
        if (save.hiddenLevelID >= Progression::kDeadlyFrom) lr.ExplodeCar();
        return;
      }
      speed = gv::didRetry ? 0.01f : 0.04f;
    } else {
      // At this crawl the 5 units to kStopX take about 5000 steps, so the zombie hardly moves
      // while deathCounter runs.
      speed = 0.001f;
    }
    lr.isHitting = true;
    // While deathCounter is above 0 the zombie only threatens. Once it is used up, TriggerKill
    // decides the outcome and this step's move is dropped.
    if (lr.deathCounter <= 0 && save.hiddenLevelID >= Progression::kDeadlyFrom) {
      TriggerKill();
      return;
    }
    if (p.x > kStopX) speed = 0;
    Grenade* g = lr.grenadeExplode.get();
    if (!lr.hasShownBomb && g && !g->bombUsed && save.bombTutorial == 0 &&
        save.hiddenLevelID >= Progression::kGrenadeFrom) {
      // The saved flag is set before the tutorial opens, so neither the next step nor another
      // zombie opens it again.
      save.bombTutorial = 1;
      g->MaxBomb();
      g->ShowTutorial();
    }
  }
  p.x += speed;
  object()->setLocalPosition(p);
}

// One catch per level: it does nothing when the level already has its catch, or below kCatchFrom.
// With no runningMan there is nobody to grab, so the car explodes instead; otherwise caughtPlayer
// holds this zombie in place to eat.
void Zombie::TriggerKill() {
  LevelRunner* lr = Runner();
  if (!lr || lr->caughtPlayer || pd::saveData().hiddenLevelID < Progression::kCatchFrom) return;
  if (!lr->runningMan) {
    lr->ExplodeCar();
    return;
  }
  lr->CatchPlayer();
  if (eng::Animator* a = anim()) a->play("Eat");
  caughtPlayer = true;
}

void Zombie::HitMe(const eng::vec3& _position, bool _isHead) {
  if (isDestroyed || !alive()) return;
  // The burst effect waits at the latest hit point, so a fatal hit bursts where it struck.
  if (explode) explode->object()->setPosition(_position);
  if (bulletHit) bulletHit->play();
  LevelRunner* lr = Runner();
  // Without a gun the power is 1. A zombie with health 3 then falls to three body hits, or to one
  // head hit and one body hit.
  const int power = lr && lr->gun ? lr->gun->power : 1;
  health -= _isHead ? 2 * power : power;
  if (eng::Animator* a = anim()) {
    a->setEnabled(false);
    a->setEnabled(true);
    if (_isHead) {
      if (auto* messageManager = Need(&Core::messageManager, "core.messageManager")) messageManager->SendMsg("HEAD SHOT!", false, true);
      a->playFromStart("WasHitHead");
    } else {
      a->playFromStart("WasHit2");
      if (myType->isFlying) a->speed = 2;
    }
  }
  if (health <= 0) {
    ExplodeMe();
  } else if (bulletHit) {
    bulletHit->object()->setPosition(_position);
    bulletHit->object()->setLocalEulerAngles({0, eng::random().range(0.0f, 360.0f), -90});
  }
  // Comes after ExplodeMe, which can cancel the tweens on this object and would end a flash begun
  // earlier.
  FlashMe();
}

void Zombie::FlashMe() {
  // A split zombie flashes after it has been destroyed; nothing is left to light up.
  if (!alive() || !geom) return;
  eng::Tweens& tw = eng::tweens(world());
  tw.cancel(*geom);
  if (eng::MeshRenderer* r = body()) {
    eng::Material* m = r->material(0);
    if (m) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * 0.0f);
    eng::Ref<eng::MeshRenderer> ref(r);
    tw.value(*object(), 1.0f, 0.0f, 0.2f, [ref](float v) {
      if (eng::MeshRenderer* rr = ref.get())
        if (eng::Material* mm = rr->material(0)) mm->setColor("_EmissionColor", eng::vec4(v, v, v, v));
    });
  }
  eng::Object* root = geom->parent();
  // The swell starts from savedScale and not from the present scale, so quick hits don't add up:
  // with 1 it is 1.1 each time, back to 1 in 0.3 s.
  root->setLocalScale(savedScale * 1.1f);
  tw.scale(*root, savedScale, 0.3f).ease(eng::Ease::OutQuad);
}

// A splitter with splits left is handed to the level and destroyed at once, without gold or
// fragments. Any other zombie pays out, bursts, plays a death animation and lies there for 4 s.
void Zombie::ExplodeMe() {
  eng::World& w = world();
  LevelRunner* lr = Runner();
  if (myType->isSplitter && splitCount != 0) {
    if (lr) {
      // SplitZombie gets this zombie by reference, so it must run before the object is destroyed.
      lr->SplitZombie(*this);
      lr->TargetDestroyed();
    }
    w.destroy(object());
    return;
  }
  SaveData& save = pd::saveData();
  // The effect was made under geom, which a bomb hides below; moved to the parent, it still shows.
  if (explode) explode->object()->setParent(object()->parent(), true);
  // The reward has to be worked out before the icon is hidden, as IsElite reads the icon.
  save.gold += IsElite() ? 25 : 1;
  if (Core* c = Need(CurrentCore(), "core")) c->UpdateCoins();
  eliteIcon->setActive(false);
  if (explode)
    if (auto* dd = explode->object()->get<DelayDestroyer>()) dd->DestroyMe(2.0f);

  eng::Object* levelRoot = lr ? lr->object() : nullptr;
  // The push at the centre, fading to nothing at 3 units: a piece 1.5 away gets 400, or 200 from a
  // "ghoul".
  const float force = KindIs("ghoul") ? 400.0f : 800.0f;
  const eng::vec3 centre = geom->position();
  for (int i = 0; i < 30; ++i) {
    eng::Object* f = w.instantiate("ExplodeFragment");
    if (!f) break;
    f->setActive(true);
    const float rx = eng::random().range(-1.0f, 1.0f);
    const float rz = eng::random().range(-1.0f, 1.0f);
    const float ry = eng::random().range(1.0f, 2.0f);
    f->setPosition(geom->transformPoint({0.5f * rx, 0.5f * ry, 0.5f * rz}));
    if (levelRoot) f->setParent(levelRoot, true);
    if (lr && f->child(0))
      if (auto* mr = f->child(0)->get<eng::MeshRenderer>()) mr->setSharedMaterials({lr->bloodMaterial});
    float s = eng::random().range(0.4f, 0.8f);
    // m is 0 to 99, and the later test wins: 0 and 1 give scale 0.1, 2 to 9 give 0.2 to 0.4, and
    // the rest keep 0.4 to 0.8.
    const int m = eng::random().range(0, 100);
    if (m <= 9) s = eng::random().range(0.2f, 0.4f);
    if (m < 2) s = 0.1f;
    f->setLocalScale(s);
    // Fragments are light bodies (Debris) or rigid bodies, as the template makes them.
    if (auto* db = f->get<Debris>())
      db->AddExplosionForce(force, centre, 3.0f, 0.0f);
    else if (auto* rb = f->get<eng::Rigidbody>())
      rb->addExplosionForce(force, centre, 3.0f, 0.0f);
  }
  Util::Vibrate(HapticType::MediumImpact);
  if (explode) explode->play();
  if (eng::Animator* a = anim()) {
    // The integer range leaves out its upper end, so three names give 0 to 2. deathAnims must not
    // be empty.
    const int k = eng::random().range(0, static_cast<int>(deathAnims.size()));
    a->play(deathAnims[static_cast<size_t>(k)]);
    a->speed = 2;
  }
  invoke("DelayedDestroy", 4.0f);
  // Set before the level and the car are told, so calls they make back into HitMe are ignored.
  isDestroyed = true;

  if (!lr) return;
  // ZombieCar::CaughtPlayer marks the car destroyed but leaves it set on the level, and deaths
  // then go unreported. ZombieCar::ExplodeCar clears the level's reference, so after it they are
  // reported as usual.
  if (lr->zombieCar && lr->zombieCar->isDestroyed) return;
  lr->TargetDestroyed();
  if (KindIs("king") && lr->zombieCar) lr->zombieCar->ExplodeCar();
  eng::tweens(w).cancel(*object());
  if (auto* cs = object()->get<ChunkSticker>()) {
    // The sticker gets the present position before it is switched on.
    cs->SetPrePosition(object()->position());
    cs->setEnabled(true);
  }
  if (myType->isBomb) {
    if (myGrenade) myGrenade->Explode();
    geom->setActive(false);
    rig->setActive(false);
  }
}

// A bullet is marked used before the hit counts, so one that touches several colliders hurts once.
// Bullets count as body hits, and with no contact point the zombie's own position stands in.
void Zombie::onCollisionEnter(const eng::Collision& c) {
  if (!c.collider) return;
  Bullet* b = c.collider->object()->get<Bullet>();
  if (!b || b->wasUsed) return;
  b->Used();
  HitMe(c.contactCount == 0 ? object()->position() : c.contact(0).point, false);
}

void Zombie::onTriggerEnter(eng::Collider& other) {
  if (waveMode || isStationary) return;
  if (other.object()->get<ZombieWallKill>()) shouldKilled = true;
}

// Only "bomb" and "ghoul" stay hidden for a while: with _time 2 they appear after 0.5 s and 1.2 s.
// The others are active again before this returns. KindIs needs the type, so call InitMe first.
void Zombie::SetWaveMode(float _time) {
  object()->setActive(false);
  if (KindIs("bomb"))
    invoke("DelayedSpawn", _time - 1.5f);
  else if (KindIs("ghoul"))
    invoke("DelayedSpawn", _time - 0.8f);
  else
    DelayedSpawn();
  waveMode = true;
  object()->setLocalEulerAngles({0, static_cast<float>(eng::random().range(0, 360)), 0});
}

void Zombie::DelayedSpawn() {
  object()->setActive(true);
  if (eng::Animator* a = anim()) a->play("Spawn");
}

void Zombie::SetWindowMode() {
  waveMode = true;
  invoke("DelayedFireGlass", 0.05f);
  invoke("DelayedChunkEnable", 0.31f);
  invoke("ActivateRunningForward", 0.31f);
}

void Zombie::DelayedFireGlass() {
  if (!glassExplode) return;
  eng::Object* gp = object()->parent() ? object()->parent()->parent() : nullptr;
  // The glass moves two levels up, so the shards stay behind when the zombie runs off.
  glassExplode->object()->setParent(gp, true);
  glassExplode->play();
}

void Zombie::DelayedChunkEnable() {
  if (auto* cs = object()->get<ChunkSticker>()) cs->setEnabled(true);
}

void Zombie::SetHanging() {
  isStationary = true;
  // With the animator running, its pose would overwrite the arm angles set below.
  if (eng::Animator* a = anim()) a->setEnabled(false);
  if (armLeft) armLeft->setLocalEulerAngles({58.098f, 255.984f, 174.243f});
  if (armRight) armRight->setLocalEulerAngles({86.883f, 183.787f, 102.893f});
}

void Zombie::DropHanging() {
  eng::tweens(world()).move(*object(), eng::Axis::Y, -5.44f, 0.3f).ease(eng::Ease::InQuad);
  // Just after the 0.3 s drop ends, so the run doesn't begin in mid-air.
  invoke("ActivateRunningForward", 0.31f);
}

// Ends the wave, window or hanging state and starts the walk. A zombie shot during the wait is
// left as it is, or its corpse would get up.
void Zombie::ActivateRunningForward() {
  if (isDestroyed) return;
  if (eng::Animator* a = anim()) {
    a->setEnabled(true);
    a->play("Idle");
  }
  waveMode = isStationary = shouldKilled = false;
  if (auto* cs = object()->get<ChunkSticker>()) cs->setEnabled(false);
  // MoveForward compares local x with fixed limits, so the zombie must be under the holder, with
  // its world place kept, before it walks.
  if (LevelRunner* lr = Runner())
    if (lr->zombieHolder) object()->setParent(lr->zombieHolder.get(), true);
  MoveCenter();
}

void Zombie::ActivateRunningForwardMore() { waveMode = isStationary = shouldKilled = false; }

void Zombie::MoveCenter() {
  eng::Tweens& tw = eng::tweens(world());
  // Picks a whole-number lane from -3 to 2. Only z is moved, so the walk along x goes on
  // meanwhile.
  tw.move(*object(), eng::Axis::Z, static_cast<float>(eng::random().range(-3, 3)), 0.5f);
  tw.rotate(*object(), eng::vec3(0, 90, 0), 0.5f);
}

void Zombie::RandomizeAnimSpeed() {
  if (eng::Animator* a = anim()) a->speed = eng::random().range(0.5f, 1.2f);
}

void Zombie::Chunked() {
  if (myType && myType->isFlying)
    eng::tweens(world()).move(*object(), eng::Axis::Y, -1.94f, 0.3f).ease(eng::Ease::InQuad);
}

void Zombie::Stand() {
  if (eng::Animator* a = anim()) a->play("Standing");
}

void Zombie::DelayedDestroy() { world().destroy(object()); }

void Zombie::FinishDestroyParticle() {
  if (explode) world().destroy(explode->object());
}

// The names given to invoke above have ops of the same name here, so rename both together.
void Zombie::describe(eng::Describer& d) {
  d.field("geom", geom);
  d.field("rig", rig);
  d.field("isDestroyed", isDestroyed);
  d.field("health", health);
  d.field("healthMax", healthMax);
  d.field("explode", explode);
  d.field("bulletHit", bulletHit);
  d.field("glassExplode", glassExplode);
  d.field("armLeft", armLeft);
  d.field("armRight", armRight);
  d.field("eliteIcon", eliteIcon);
  d.field("isFake", isFake);
  d.field("shouldKilled", shouldKilled);
  d.field("caughtPlayer", caughtPlayer);
  d.field("waveMode", waveMode);
  d.field("isStationary", isStationary);
  d.field("savedScale", savedScale);
  d.field("splitCount", splitCount);
  d.field("deathAnims", deathAnims);
  d.field("myGrenade", myGrenade);
  d.op("ActivateRunningForward", &Zombie::ActivateRunningForward);
  d.op("ActivateRunningForwardMore", &Zombie::ActivateRunningForwardMore);
  d.op("DropHanging", &Zombie::DropHanging);
  d.op("MoveCenter", &Zombie::MoveCenter);
  d.op("DelayedDestroy", &Zombie::DelayedDestroy);
  d.op("FinishDestroyParticle", &Zombie::FinishDestroyParticle);
  d.op("DelayedSpawn", &Zombie::DelayedSpawn);
  d.op("DelayedFireGlass", &Zombie::DelayedFireGlass);
  d.op("DelayedChunkEnable", &Zombie::DelayedChunkEnable);
  d.op("Stand", &Zombie::Stand);
  d.op("FlashMe", &Zombie::FlashMe);
}

}  // namespace sr
