#pragma once
// A small zombie figure standing on a street line of the city map. The map car knocks it into
// the air; it is removed 3 s later.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sr {

class ZombieMini : public eng::ComponentT<ZombieMini> {
 public:
  static constexpr const char* kTypeName = "ZombieMini";
  // Upward push when the car hits it, and the tilt past which it counts as knocked over.
  static constexpr float kKnockForce = 500.0f;
  static constexpr float kKnockedTilt = 80.0f;
  static constexpr float kKnockedDelay = 3.0f;
  // bossVariations[3] is the among model the first city's early bosses wear.
  static constexpr int kAmongVariation = 3;

  eng::Ref<eng::Rigidbody> rigid;
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::BoxCollider> box;
  eng::Ref<eng::Object> rootObj;
  bool wasCollided = false;
  bool playedStand = false;
  std::vector<eng::Ref<eng::Object>> bossVariations;

  void Stand();
  void SetBossModel(bool _pre = false);
  void Knocked();
  // The variation SetBossModel shows for the save record's counters, or -1 for none.
  static int BossVariationFor(bool _pre);

  void fixedUpdate(float dt) override;
  void onCollisionEnter(const eng::Collision& c) override;
  void describe(eng::Describer& d) override;
};

}  // namespace sr
