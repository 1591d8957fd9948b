/*
 * Turns touches into a reticle position and reticle positions into hits. Pointer events move
 * dragRef; each fixed step may then glide it toward an aimed box, turns the gun and moves the
 * runner's target. Shots, the gun line and the hit query share one ray cast through the reticle.
 * Hit boxes find their owner and register themselves in start(), so gv::core and its touchDragger
 * must exist by then; the lists hold handles that CheckAim prunes once their boxes are gone.
 */
#include "game/combat/TouchDragger.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/armoury/GunList.h"
#include "game/combat/Gun.h"
#include "game/combat/HitFeedback.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/gv.h"
#include "game/enemies/Boss.h"
#include "game/enemies/TossedZombie.h"
#include "game/enemies/Zombie.h"
#include "game/level/LevelRunner.h"

namespace sr {

namespace {
LevelRunner* Runner() { return gv::core ? gv::core->levelRunner.get() : nullptr; }
}  // namespace

// --- touches ---

void TouchDragger::onPointerDown(const eng::PointerEvent& e) {
  if (LevelRunner* lr = Runner()) lr->Firing();
  // A tween still running on the reticle would go on writing its position against the finger.
  if (dragRef) eng::tweens(world()).cancel(*dragRef);
  // With the start moved to the touch point first, the next call sees a zero delta, so putting a
  // finger down anywhere does not make the reticle jump.
  startPosition = e.position;
  UpdateTargetPos(e.position);
  if (dragRef) dragRef->setActive(true);
  // The finger takes over from auto-aim: FocusHead does nothing without an aimed box, and
  // fixedUpdate picks a new one only while the runner is not firing.
  aimingHead.reset();
}

void TouchDragger::onPointerUp(const eng::PointerEvent& e) {
  if (LevelRunner* lr = Runner()) lr->StopFiring();
  startPosition = e.position;
  UpdateTargetPos(e.position);
  CheckAim(false);
}

void TouchDragger::onPointerClick(const eng::PointerEvent& e) {
  startPosition = e.position;
  UpdateTargetPos(e.position);
}

void TouchDragger::onBeginDrag(const eng::PointerEvent& e) {
  startPosition = e.position;
  UpdateTargetPos(e.position);
}

void TouchDragger::onDrag(const eng::PointerEvent& e) { UpdateTargetPos(e.position); }

void TouchDragger::onEndDrag(const eng::PointerEvent& e) { UpdateTargetPos(e.position); }

// Relative drag at double speed: a finger step of 10 moves the reticle 20. Since startPosition
// advances on every call and overshoot is dropped by the clamp, turning back at an edge responds
// at once: from x 630, +10 stops at 634.3536, and -10 then gives 614.3536.
void TouchDragger::UpdateTargetPos(const eng::vec2& p) {
  if (!dragRef) return;
  eng::vec3 pos = dragRef->localPosition();
  pos.x += 2.0f * (p.x - startPosition.x);
  pos.y += 2.0f * (p.y - startPosition.y);
  startPosition = p;
  pos.x = std::clamp(pos.x, kMinX, kMaxX);
  pos.y = std::clamp(pos.y, kMinY, kMaxY);
  pos.z = 0;
  dragRef->setLocalPosition(pos);
}

void TouchDragger::UpdatePositionNow() {
  LevelRunner* lr = Runner();
  if (!lr || !lr->target || !dragRef) return;
  const eng::vec3 r = dragRef->localPosition();
  // Reticle height becomes the target's y and reticle x its z, while the target's x stays fixed.
  // At kHome, y is 883.6977 * 0.008 - 5.2, about 1.87, and z is 26 * 0.008 - 0.3 = -0.092.
  lr->target->setLocalPosition({-7.9f, r.y * 0.008f - 5.2f, r.x * 0.008f - 0.3f});
}

void TouchDragger::ResetTarget() {
  if (!dragRef) return;
  eng::tweens(world()).cancel(*dragRef);
  dragRef->setLocalPosition(kHome);
  startPosition = eng::vec2(kHome);
  UpdatePositionNow();
}

// --- auto-aim ---

void TouchDragger::AddHead(BoxHitter& b) {
  // In a boss fight the boxes of ordinary zombies stay out of auto-aim; those of the boss and of
  // thrown zombies still register. The owner must be resolved before this test.
  if (gv::isBoss == 1 && b.parentZombie) return;
  heads.emplace_back(&b);
}

void TouchDragger::AddBody(BoxHitter& b) {
  if (gv::isBoss == 1 && b.parentZombie) return;
  bodies.emplace_back(&b);
}

// Picks the box to aim at from the bodies alone; heads are pruned but not considered. The argument
// has no effect. With no body left, aimingHead keeps its earlier value.
void TouchDragger::CheckAim(bool) {
  std::erase_if(heads, [](const eng::Ref<BoxHitter>& h) { return !h; });
  std::erase_if(bodies, [](const eng::Ref<BoxHitter>& h) { return !h; });
  candidates_.clear();
  for (auto& b : bodies) candidates_.push_back(b.get());
  if (candidates_.empty()) return;
  aimingHead = GetNearestBox(candidates_);
}

BoxHitter* TouchDragger::GetNearestBox(const std::vector<BoxHitter*>& list) const {
  if (list.empty()) return nullptr;
  BoxHitter* best = list.front();
  // The largest owner x counts as nearest, and the strict comparison keeps the earlier box on a
  // tie.
  for (BoxHitter* b : list)
    if (b->GetOwnerX() > best->GetOwnerX()) best = b;
  // Priority overrides distance: with owners at x -3, 1 and 4 the last is chosen, unless the box
  // at -3 is marked. Among several marked boxes the last in the list wins.
  for (BoxHitter* b : list)
    if (b->isPriority) best = b;
  return best;
}

void TouchDragger::FocusHead(float step) {
  if (!aimingHead || !dragRef || !gv::core || !gv::core->mainCamera) return;
  const eng::vec3 s = gv::core->mainCamera->worldToScreenPoint(aimingHead->object()->position());
  // A share of the remaining gap, so the glide slows as it closes in: a step of 0.02 s covers 0.16
  // of it, and 0.125 s or more covers it all.
  const float k = std::clamp(step * 8.0f, 0.0f, 1.0f);
  eng::vec3 p = dragRef->position();
  p.x += (s.x - p.x) * k;
  p.y += (s.y - p.y) * k;
  dragRef->setPosition(p);
}

// --- the aim ray ---

bool TouchDragger::CastAim(eng::vec3& point, eng::Object*& hitObject) {
  // Cleared first so that a failed cast leaves no stale object. The point is written only on a
  // hit, so callers set their own value for a miss.
  hitObject = nullptr;
  if (!dragRef || !gv::core || !gv::core->mainCamera) return false;
  const eng::vec3 screen = dragRef->position();
  const eng::Ray ray = gv::core->mainCamera->screenPointToRay({screen.x, screen.y});
  const std::optional<eng::RaycastHit> hit = world().system<eng::Physics>().raycast(ray);
  if (!hit) return false;
  point = hit->point;
  hitObject = hit->object;
  return true;
}

eng::vec3 TouchDragger::RayCheck() {
  eng::vec3 point(0);
  eng::Object* hitObject = nullptr;
  const bool hitSomething = CastAim(point, hitObject);
  if (hitSomething && hitObject) {
    if (BoxHitter* box = hitObject->get<BoxHitter>()) {
      box->TriggerHit(point);
      // The clamp keeps a saved gun number outside the list from indexing past its ends.
      const auto& entry = GunList::guns[static_cast<size_t>(
          std::clamp(pd::saveData().currentGun, 0, static_cast<int>(GunList::guns.size()) - 1))];
      // The number shown comes from the gun list, not from TriggerHit: power 3 shows 30, or 60 on
      // a head box.
      const int shown = entry.power * 10 * (box->isHead ? 2 : 1);
      FireTextSpam(std::to_string(shown), box->isHead);
    }
  }
  // Anything the ray meets gets a mark, not just hit boxes.
  if (hitSomething) {
    if (eng::Object* mark = world().instantiate("BulletHitTest")) {
      if (auto* c = mark->get<BulletHitContact>()) c->FireMe();
      mark->setPosition(point);
    }
  }
  if (targetGraphic) {
    eng::Tweens& tw = eng::tweens(world());
    // Cancelling first keeps rapid shots from stacking pulses; each restarts at 200 and shrinks to
    // 100.
    tw.cancel(*targetGraphic);
    targetGraphic->setLocalScale(eng::vec3(200));
    tw.scale(*targetGraphic, eng::vec3(100), 0.3f).ease(eng::Ease::OutQuad);
  }
  // A miss is reported as the origin, the same point AmbientRayCheck gives the gun on a miss.
  return hitSomething ? point : eng::vec3(0);
}

bool TouchDragger::IsHitting() {
  eng::vec3 point;
  eng::Object* hitObject = nullptr;
  return CastAim(point, hitObject) && hitObject && hitObject->get<BoxHitter>();
}

void TouchDragger::AmbientRayCheck() {
  LevelRunner* lr = Runner();
  if (!lr || !lr->gun) return;
  eng::vec3 point(0);
  eng::Object* hitObject = nullptr;
  if (!CastAim(point, hitObject)) point = eng::vec3(0);
  lr->gun->LineFace(point);
}

void TouchDragger::FireTextSpam(const std::string& _str, bool _isCrit) {
  if (!textSpamRef || !dragRef) return;
  // The template stays in place for later shots; each number is a copy under the same parent,
  // moved to the reticle.
  eng::Object* copy = world().clone(*textSpamRef->object(), textSpamRef->object()->parent());
  if (!copy) return;
  copy->setPosition(dragRef->position());
  if (auto* spam = copy->get<UITextSpam>()) spam->FireMe(_str, _isCrit);
}

void TouchDragger::fixedUpdate(float step) {
  LevelRunner* lr = Runner();
  if (!lr) return;
  if (aimingHead) aimingHead->CheckDestroy();
  if (!lr->isFiring && !aimingHead) CheckAim(false);
  // The glide comes before the gun line and the target, so both use this step's reticle position.
  if (pd::saveData().autoAim == 1) FocusHead(step);
  AmbientRayCheck();
  UpdatePositionNow();
}

void TouchDragger::describe(eng::Describer& d) {
  d.field("dragRef", dragRef);
  d.field("targetGraphic", targetGraphic);
  d.field("startPosition", startPosition);
  d.field("aimingHead", aimingHead);
  d.field("textSpamRef", textSpamRef);
}

// --- hit boxes ---

void BoxHitter::start() {
  // The owner has to be known before registering, because AddHead and AddBody test parentZombie.
  if (!HasOwner()) FindParent();
  if (!gv::core || !gv::core->touchDragger) return;
  if (isHead)
    gv::core->touchDragger->AddHead(*this);
  else
    gv::core->touchDragger->AddBody(*this);
}

void BoxHitter::FindParent() {
  eng::Object* o = object();
  // Climbs from the box's own object, looking at 16 levels at most, and stops at the first one
  // that carries an owner.
  for (int i = 0; o && i < 16; ++i, o = o->parent()) {
    Zombie* z = o->get<Zombie>();
    Boss* b = o->get<Boss>();
    TossedZombie* t = o->get<TossedZombie>();
    if (!z && !b && !t) continue;
    if (z) parentZombie = z;
    if (b) parentBoss = b;
    if (t) parentTossed = t;
    return;
  }
}

float BoxHitter::GetOwnerX() const {
  if (Zombie* z = parentZombie.get()) return z->object()->localPosition().x;
  if (Boss* b = parentBoss.get()) return b->object()->localPosition().x;
  if (TossedZombie* t = parentTossed.get()) return t->object()->localPosition().x;
  return 0;
}

void BoxHitter::TriggerHit(const eng::vec3& hitPosition) {
  // A second chance for a box that found no owner in start().
  if (!HasOwner()) FindParent();
  if (Zombie* z = parentZombie.get()) {
    z->HitMe(hitPosition, isHead);
  } else if (Boss* b = parentBoss.get()) {
    b->HitMe(hitPosition, false, false);  // the boss takes no head shots
  } else if (TossedZombie* t = parentTossed.get()) {
    t->HitMe(hitPosition, isHead);
  }
}

void BoxHitter::CheckDestroy() {
  if (Zombie* z = parentZombie.get()) {
    if (z->isDestroyed) world().destroy(object());
  } else if (parentZombie.raw()) {
    world().destroy(object());
  }
}

void BoxHitter::FlashMe() {
  auto* r = object()->get<eng::MeshRenderer>();
  if (!r) return;
  if (eng::Material* m = r->material(0)) m->setColor("_EmissionColor", eng::vec4(0));
  // The tween may outlive the renderer, so the callback holds a handle and checks it each time.
  // The glow falls from full white to none in 0.2 s; at v = 0.5 it is half white.
  eng::Ref<eng::MeshRenderer> ref(r);
  eng::tweens(world()).value(*object(), 1.0f, 0.0f, 0.2f, [ref](float v) {
    if (eng::MeshRenderer* rr = ref.get())
      if (eng::Material* m = rr->material(0)) m->setColor("_EmissionColor", Util::GetColor("FFFFFF") * v);
  });
}

void BoxHitter::describe(eng::Describer& d) {
  d.field("parentZombie", parentZombie);
  d.field("parentBoss", parentBoss);
  d.field("parentTossed", parentTossed);
  d.field("isHead", isHead);
  d.field("isPriority", isPriority);
}

void BulletHitContact::DestroyMe() { world().destroy(object()); }

}  // namespace sr
