#pragma once
// The full-screen touch area of a street level: relative dragging of the reticle, the firing
// flag while a finger is down, the hit test of each shot and the optional auto-aim glide.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Pointer.h"
#include "game/enemies/Zombie.h"

namespace sr {

class Boss;
class BoxHitter;
class TossedZombie;
class UITextSpam;

class TouchDragger : public eng::ComponentT<TouchDragger, eng::PointerHandler> {
 public:
  static constexpr const char* kTypeName = "TouchDragger";

  // Reticle limits in canvas units, and where it rests.
  static constexpr float kMinX = -641.2266f, kMaxX = 634.3536f;
  static constexpr float kMinY = -450.7549f, kMaxY = 1393.93f;
  static constexpr eng::vec3 kHome{26.0f, 883.6977f, 0.0f};

  eng::Ref<eng::Object> dragRef;
  eng::Ref<eng::Object> targetGraphic;
  eng::vec2 startPosition{0};
  std::vector<eng::Ref<BoxHitter>> heads;
  std::vector<eng::Ref<BoxHitter>> bodies;
  eng::Ref<BoxHitter> aimingHead;
  eng::Ref<UITextSpam> textSpamRef;

  void onPointerDown(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent& e) override;
  void onPointerClick(const eng::PointerEvent& e) override;
  void onBeginDrag(const eng::PointerEvent& e) override;
  void onDrag(const eng::PointerEvent& e) override;
  void onEndDrag(const eng::PointerEvent& e) override;

  void AddHead(BoxHitter& b);
  void AddBody(BoxHitter& b);
  void CheckAim(bool _fromReload = false);
  BoxHitter* GetNearestBox(const std::vector<BoxHitter*>& list) const;
  void UpdateTargetPos(const eng::vec2& p);
  void UpdatePositionNow();
  void ResetTarget();
  void ResetTargetBoss() { ResetTarget(); }
  eng::vec3 RayCheck();
  bool IsHitting();
  void FocusHead(float step);
  void AmbientRayCheck();
  void FireTextSpam(const std::string& _str, bool _isCrit = false);

  void fixedUpdate(float dt) override;
  void describe(eng::Describer& d) override;

 private:
  // The first thing the aim ray meets; false when it meets nothing.
  bool CastAim(eng::vec3& point, eng::Object*& hitObject);
  std::vector<BoxHitter*> candidates_;  // reused by CheckAim
};

// A hit box on a bone of a zombie, the boss or a thrown zombie; routes a ray hit to its owner.
class BoxHitter : public eng::ComponentT<BoxHitter> {
 public:
  static constexpr const char* kTypeName = "BoxHitter";

  eng::Ref<Zombie> parentZombie;
  eng::Ref<Boss> parentBoss;
  eng::Ref<TossedZombie> parentTossed;
  bool isHead = false;
  bool isPriority = false;

  void start() override;
  void FindParent();
  float GetOwnerX() const;
  void TriggerHit(const eng::vec3& hitPosition);
  void CheckDestroy();
  void FlashMe();
  bool HasOwner() const { return parentZombie || parentBoss || parentTossed; }

  void describe(eng::Describer& d) override;
};

// The mark left where a shot hit; gone after 2 s.
class BulletHitContact : public eng::ComponentT<BulletHitContact> {
 public:
  static constexpr const char* kTypeName = "BulletHitContact";
  void FireMe() { invoke("DestroyMe", 2.0f); }
  void DestroyMe();
  void describe(eng::Describer& d) override { d.op("DestroyMe", &BulletHitContact::DestroyMe); }
};

}  // namespace sr
