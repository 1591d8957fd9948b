/*
 * Drives one figure on the city map from its standing pose to its removal. Stand arms the tilt
 * check in fixedUpdate, while a MiniCar collision counts even before that. Both routes set
 * wasCollided before scheduling Knocked, so whichever comes first blocks the other and the object
 * is destroyed once. SetBossModel is separate from this and only switches which model is visible.
 */
#include "game/enemies/ZombieMini.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/armoury/MiniCar.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"

namespace sr {

namespace {
// Angles read back in [0, 360); a slight lean the other way must not count as knocked.
float Signed(float deg) {
  // 350 becomes -10, a lean of 10 that stays under kKnockedTilt, while 270 becomes -90 and counts
  // as knocked.
  float a = std::fmod(deg, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}
}  // namespace

void ZombieMini::Stand() {
  if (anim) anim->play("Standing");
  if (bossVariations.size() > kAmongVariation)
    if (eng::Object* v = bossVariations[kAmongVariation].get())
      if (auto* a = v->getInChildren<eng::Animator>(true)) a->play("Standing");
  playedStand = true;
}

int ZombieMini::BossVariationFor(bool _pre) {
  const SaveData& s = pd::saveData();
  if (s.currentCity == 0 && s.currentStreet <= 4) return kAmongVariation;
  if (!_pre) return s.bossModelLoc;
  // Steps back through 0 to 2 with wrap-around: a bossModelLoc of 0 gives -1, hence 2.
  const int prev = s.bossModelLoc - 1;
  return prev < 0 ? 2 : prev;
}

void ZombieMini::SetBossModel(bool _pre) {
  for (auto& v : bossVariations)
    if (v) v->setActive(false);
  const int id = BossVariationFor(_pre);
  if (id == kAmongVariation && rootObj) rootObj->setActive(false);
  // An id out of range or an empty slot leaves every variation hidden.
  if (id >= 0 && id < static_cast<int>(bossVariations.size()) && bossVariations[static_cast<size_t>(id)])
    bossVariations[static_cast<size_t>(id)]->setActive(true);
}

void ZombieMini::Knocked() { world().destroy(object()); }

void ZombieMini::fixedUpdate(float) {
  if (!playedStand || wasCollided) return;
  if (std::abs(Signed(object()->localEulerAngles().z)) > kKnockedTilt) {
    wasCollided = true;
    invoke("Knocked", kKnockedDelay);
  }
}

void ZombieMini::onCollisionEnter(const eng::Collision& c) {
  if (wasCollided || !c.object || !c.object->get<MiniCar>()) return;
  // Once is enough: a figure bumped twice by the car must not buzz or fly twice.
  wasCollided = true;
  Util::Vibrate(HapticType::LightImpact);
  if (rigid) {
    // A kinematic body ignores forces, so this must come before addForce.
    rigid->isKinematic = false;
    rigid->addForce({0, kKnockForce, 0});
  }
  invoke("Knocked", kKnockedDelay);
}

void ZombieMini::describe(eng::Describer& d) {
  d.field("rigid", rigid);
  d.field("anim", anim);
  d.field("box", box);
  d.field("rootObj", rootObj);
  d.field("wasCollided", wasCollided);
  d.field("playedStand", playedStand);
  d.field("bossVariations", bossVariations);
  d.op("Stand", &ZombieMini::Stand);
  d.op("Knocked", &ZombieMini::Knocked);
}

}  // namespace sr
