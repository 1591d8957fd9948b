#pragma once
// One street line of the city map: its number, its coloured fill, the mini zombies standing on
// it and, on a boss street, the boss figure.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/enemies/ZombieMini.h"

namespace sr {

class CityLine : public eng::ComponentT<CityLine> {
 public:
  static constexpr const char* kTypeName = "CityLine";
  static constexpr int kZombieCount = 30;
  // The fill bar when the line is complete.
  static constexpr float kFullScaleX = 6.937182f;
  static constexpr float kFullX = -0.305f;
  static constexpr float kFillSeconds = 2.6f;

  eng::Ref<eng::Text> levelTxt;
  int32_t id = 0;
  eng::Ref<ZombieMini> zombieRef;
  eng::Ref<eng::Object> lineFill;
  eng::Ref<eng::ParticleSystem> dotParticle;
  std::vector<eng::Ref<ZombieMini>> zombies;
  eng::Ref<eng::Object> endLineItems;
  eng::Ref<ZombieMini> bossZombie;
  bool hasBoss = false;
  bool isPre = false;

  void SetDetails(int32_t _id, bool _isComplete);
  void BuildZombies();
  void ToggleZombieKinematic(bool _on);
  void ForceFill();
  void BeginFill();
  void AddFill(float _amt);
  void PlayReached();
  void SetLastLine();

  void describe(eng::Describer& d) override;

 private:
  void Fill(float seconds);
};

}  // namespace sr
