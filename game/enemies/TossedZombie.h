#pragma once
// The zombie the boss throws at the player: five hits bring it down in the air; once the throw
// has failed it can no longer be hit.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class ParticleSystem;
}

namespace sr {

class AudioSource;

class TossedZombie : public eng::ComponentT<TossedZombie> {
 public:
  static constexpr const char* kTypeName = "TossedZombie";

  bool isDestroyed = false;
  bool cantKill = false;
  int health = 6;
  eng::Ref<eng::Object> geom;
  eng::Ref<eng::ParticleSystem> explode;
  eng::Ref<eng::Object> tossTarget;
  eng::Ref<AudioSource> sfxPop;  // scene content

  void HitMe(const eng::vec3& _position, bool _isHead = false);
  void ExplodeMe();
  void FlashMe();
  void ShowTossTarget();
  void HideTossTarget();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
