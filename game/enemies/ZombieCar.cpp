/*
 * Drives the zombie car up to its stop, counts hits and lost riders, and throws trailer, king and
 * riders about when it explodes. Several routes lead to ExplodeCar, and isDestroyed lets only the
 * first one through. The level keeps a reference to the car and a count of living zombies; InitMe
 * adds the riders to that count and ExplodeCar takes them off. The trailer's bullet handler and
 * the group of hanging zombies are here too.
 */
#include "game/enemies/ZombieCar.h"

#include <array>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Gun.h"
#include "game/core/Core.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/enemies/ChunkSticker.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieTypes.h"
#include "game/level/LevelRunner.h"

namespace sr {

namespace {

LevelRunner* Runner() { return gv::core ? gv::core->levelRunner.get() : nullptr; }

struct Landing {
  eng::vec3 pos;
  float yaw;
};
// Where the riders land when the car blows up.
constexpr std::array<Landing, 6> kLandings{{
    {{-3.878295f, -0.783f, -2.312354f}, 213.474f},
    {{-0.19f, -0.66f, -4.53f}, 169.562f},
    {{-3.23f, -0.76f, -4.89f}, 300.946f},
    {{-2.22f, -0.81f, -2.8f}, 232.833f},
    {{-1.250226f, -0.7599999f, -5.621408f}, 213.474f},
    {{-2.3f, -0.7400001f, -4.35f}, 200.872f},
}};

}  // namespace

void ZombieCar::InitMe() {
  LevelRunner* lr = Runner();
  for (auto& z : carZombies) {
    if (!z) continue;
    z->RandomizeAnimSpeed();
    z->InitMe(ZombieTypes::zombies[7]);
    // Riders are counted one by one and the king isn't. ExplodeCar takes off a fixed 6, so the
    // sums agree with six riders set.
    if (lr) lr->aliveZombies += 1;
  }
  if (zombieKing) zombieKing->InitMe(ZombieTypes::zombies[8]);
  // The wobble swings between this tilt and +2, so the start angle is set before it begins.
  if (trailer) trailer->setLocalEulerAngles({0, 0, -2});
  WobbleCar();
}

void ZombieCar::WobbleCar() {
  if (trailer)
    eng::tweens(world()).rotate(*trailer, eng::vec3(0, 0, 2), 0.3f).ease(eng::Ease::InOutQuad).pingPong(0);
}

void ZombieCar::CancelWobble() {
  if (trailer) eng::tweens(world()).cancel(*trailer);
  cancelInvoke("WobbleCar");
}

void ZombieCar::fixedUpdate(float) {
  if (isDestroyed) return;
  eng::vec3 p = object()->localPosition();
  if (p.x >= kStopX) return;
  // Distance per step, halved for the approach: from -16.36 the last 5.8 units take 73 steps. The
  // car can pass kStopX by less than one step of 0.08.
  p.x += p.x < -16.359694f ? 0.16f : 0.08f;
  object()->setLocalPosition(p);
}

void ZombieCar::ZombieKilled() {
  carZombieCount -= 1;
  if (carZombieCount <= 0) ExplodeCar();
}

// With carHealth at 20 the twentieth hit explodes the car. Each direct child of the trailer
// flashes by itself.
void ZombieCar::HitCar() {
  carHealth -= 1;
  if (trailer)
    for (eng::Object* c : trailer->children()) Flash(*c);
  if (carHealth <= 0) ExplodeCar();
}

void ZombieCar::Flash(eng::Object& go) {
  eng::Tweens& tw = eng::tweens(world());
  // Cancels only this part's fade, so its neighbours keep theirs.
  tw.cancel(go);
  auto* r = go.get<eng::MeshRenderer>();
  if (!r) return;
  if (eng::Material* m = r->material(0)) m->setColor("_EmissionColor", eng::vec4(0));
  eng::Ref<eng::MeshRenderer> ref(r);
  tw.value(go, 1.0f, 0.0f, 0.2f, [ref](float v) {
    if (eng::MeshRenderer* rr = ref.get())
      if (eng::Material* m = rr->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * v);
  });
}

void ZombieCar::ExplodeCar() {
  if (isDestroyed) return;
  // Set before anything else, so a call that comes back here during the explosion ends at the test
  // above.
  isDestroyed = true;
  eng::Tweens& tw = eng::tweens(world());
  if (Zombie* k = zombieKing.get()) {
    if (auto* a = k->object()->get<eng::Animator>()) {
      a->play("Dead");
      a->speed = 2;
    }
    tw.move(*k->object(), eng::vec3(-2.62f, -0.4500001f, 5.24f), 0.3f);
    tw.rotate(*k->object(), eng::vec3(0, 218.046f, 0), 0.3f);
  }
  if (exploder) exploder->play();
  // Must come before the trailer's throw below, because it cancels every tween on the trailer.
  CancelWobble();
  if (auto* cs = object()->get<ChunkSticker>()) cs->setEnabled(true);
  if (trailer) {
    tw.move(*trailer, eng::vec3(1.022144f, 0.63f, 0.40535f), 0.4f).ease(eng::Ease::OutQuad);
    tw.rotate(*trailer, eng::vec3(-0.498f, -24.277f, 88.896f), 0.4f).ease(eng::Ease::OutQuad);
  }
  for (size_t i = 0; i < carZombies.size(); ++i) {
    Zombie* z = carZombies[i].get();
    if (!z) continue;
    if (auto* a = z->object()->get<eng::Animator>()) a->play("Dead");
    // Riders are marked dead directly and not through Zombie::ExplodeMe, so they give no gold and
    // no reports of their own, and later hits on them are ignored.
    z->isDestroyed = true;
    // A rider past the sixth has no entry and goes to the origin with yaw 0.
    const Landing l = i < kLandings.size() ? kLandings[i] : Landing{{0, 0, 0}, 0};
    tw.move(*z->object(), l.pos, 0.4f).ease(eng::Ease::OutQuad);
    tw.rotate(*z->object(), eng::Axis::Y, l.yaw, 0.4f).ease(eng::Ease::OutQuad);
  }
  if (LevelRunner* lr = Runner()) {
    // The reference and the count are settled before the report: with six riders and three others
    // alive, 9 becomes 3, followed by a single TargetDestroyed for the whole car.
    lr->zombieCar.reset();
    lr->aliveZombies -= 6;
    lr->TargetDestroyed();
  }
  invoke("FinishDestroy", 5.0f);
}

// Takes the car out of play without an explosion: isDestroyed stops the drive and turns a later
// ExplodeCar away, and the object goes after 4 s.
void ZombieCar::CaughtPlayer() {
  CancelWobble();
  if (auto* cs = object()->get<ChunkSticker>()) cs->setEnabled(true);
  isDestroyed = true;
  invoke("FinishDestroy", 4.0f);
}

void ZombieCar::FinishDestroy() { world().destroy(object()); }

void ZombieCar::describe(eng::Describer& d) {
  d.field("carZombies", carZombies);
  d.field("isDestroyed", isDestroyed);
  d.field("zombieKing", zombieKing);
  d.field("carZombieCount", carZombieCount);
  d.field("exploder", exploder);
  d.field("trailer", trailer);
  d.field("carHealth", carHealth);
  d.op("WobbleCar", &ZombieCar::WobbleCar);
  d.op("FinishDestroy", &ZombieCar::FinishDestroy);
  d.op("ExplodeCar", &ZombieCar::ExplodeCar);
}

void TrailerHit::onCollisionEnter(const eng::Collision& c) {
  if (!c.collider) return;
  Bullet* b = c.collider->object()->get<Bullet>();
  if (!b || b->wasUsed) return;
  // The bullet is spent even when the level has no car left to hit.
  b->Used();
  if (LevelRunner* lr = Runner())
    if (lr->zombieCar) lr->zombieCar->HitCar();
}

// InitMe comes before SetHanging for each zombie, as a hit on a hanging one already needs its type
// and health.
void ZombieHangers::InitMe() {
  LevelRunner* lr = Runner();
  for (auto& z : hangers) {
    if (!z) continue;
    z->InitMe(ZombieTypes::zombies[0]);
    z->SetHanging();
    if (lr) lr->zombies.push_back(z);
  }
  invoke("BeginDropping", 1.0f);
  // Drops begin by 2 s at the latest and the run 0.31 s later, when survivors move to the level's
  // holder. That is well before this object is destroyed at 8 s.
  invoke("DelayedDestroy", 8.0f);
}

void ZombieHangers::BeginDropping() {
  // A random delay of up to 1 s for each, so they don't fall together.
  for (auto& z : hangers)
    if (z) z->invoke("DropHanging", eng::random().range(0.0f, 1.0f));
}

void ZombieHangers::DelayedDestroy() { world().destroy(object()); }

}  // namespace sr
