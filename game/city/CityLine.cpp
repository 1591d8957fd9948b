/*
 * Numbers a street line, gives it its crowd and moves its fill bar. SetDetails decides by id
 * whether BuildZombies runs; that clones the crowd from one template figure and stores the clones
 * in zombies, the list ToggleZombieKinematic walks later. The fill methods change the bar's x
 * scale and x position together.
 */
#include "game/city/CityLine.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"

namespace sr {

using eng::Axis;

void CityLine::SetDetails(int32_t _id, bool _isComplete) {
  id = _id;
  if (_id == 0 || (_id == 1 && _isComplete)) BuildZombies();
  if (levelTxt) levelTxt->text = std::to_string(_id + pd::saveData().totalStreetCount);
}

void CityLine::BuildZombies() {
  if (zombieRef) {
    eng::Object& ref = *zombieRef->object();
    eng::Random& r = eng::random();
    zombies.reserve(zombies.size() + kZombieCount);
    for (int i = 0; i < kZombieCount; ++i) {
      eng::Object* o = world().clone(ref, ref.parent());
      o->setActive(true);
      Util::MirrorRef(*o, ref);
      o->setLocalPosition({r.range(-2.51936f, 2.21936f), 0.613f, r.range(-0.3252167f, 0.3252167f)});
      o->setLocalEulerAngles({0, static_cast<float>(r.range(-360, 360)), 0});
      auto* z = o->get<ZombieMini>();
      if (!z) continue;
      z->Stand();
      zombies.emplace_back(z);
      // Speeds between half and full keep the figures from moving in step.
      if (z->anim) z->anim->speed = r.range(0.5f, 1.0f);
    }
  }
  // The boss is not cloned. isPre has to be set before this point, because SetBossModel is given
  // it here.
  if (hasBoss && bossZombie) {
    bossZombie->object()->setActive(true);
    bossZombie->SetBossModel(isPre);
    bossZombie->Stand();
  }
}

void CityLine::ToggleZombieKinematic(bool _on) {
  for (auto& z : zombies)
    if (z && z->rigid) z->rigid->isKinematic = _on;
  if (bossZombie && bossZombie->rigid) bossZombie->rigid->isKinematic = _on;
}

// Both tweens share duration and easing so that scale and position stay matched on the way.
void CityLine::Fill(float seconds) {
  if (!lineFill) return;
  eng::Tweens& tw = eng::tweens(world());
  tw.scale(*lineFill, Axis::X, kFullScaleX, seconds).ease(eng::Ease::InQuad);
  tw.move(*lineFill, Axis::X, kFullX, seconds).ease(eng::Ease::InQuad);
}

void CityLine::ForceFill() { Fill(0.0f); }
void CityLine::BeginFill() { Fill(kFillSeconds); }

void CityLine::AddFill(float _amt) {
  if (!lineFill) return;
  eng::vec3 s = lineFill->localScale();
  s.x += _amt;
  lineFill->setLocalScale(s);
  eng::vec3 p = lineFill->localPosition();
  // Each unit of added scale moves the bar 0.01 towards negative x, so AddFill(2) shifts it by
  // -0.02.
  p.x += -0.01f * _amt;
  lineFill->setLocalPosition(p);
}

void CityLine::PlayReached() {
  if (dotParticle) dotParticle->play();
  Util::Vibrate(HapticType::HeavyImpact);
}

void CityLine::SetLastLine() {
  if (endLineItems) endLineItems->setActive(false);
}

void CityLine::describe(eng::Describer& d) {
  d.field("levelTxt", levelTxt);
  d.field("id", id);
  d.field("zombieRef", zombieRef);
  d.field("lineFill", lineFill);
  d.field("dotParticle", dotParticle);
  d.field("zombies", zombies);
  d.field("endLineItems", endLineItems);
  d.field("bossZombie", bossZombie);
  d.field("hasBoss", hasBoss);
  d.field("isPre", isPre);
  d.op("BuildZombies", &CityLine::BuildZombies);
  d.op("ForceFill", &CityLine::ForceFill);
  d.op("BeginFill", &CityLine::BeginFill);
  d.op("PlayReached", &CityLine::PlayReached);
  d.op("SetLastLine", &CityLine::SetLastLine);
}

}  // namespace sr
