#pragma once
// The gun shop screen at a street's end: two guns from a fixed rotation, the left for money,
// the right for a rewarded action, and (except on an early first visit) a way out.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunChooseBtn.h"
#include "game/armoury/GunContainer.h"
#include "game/armoury/GunShop3D.h"
#include "game/armoury/GunStats.h"

namespace sr {

class GunShopUI : public eng::ComponentT<GunShopUI> {
 public:
  static constexpr const char* kTypeName = "GunShopUI";

  // The pairs on offer by gunShopVisit: left for money, right rewarded.
  struct Pair {
    int left;
    int right;
  };
  static constexpr std::array<Pair, 5> kRotation{{{12, 11}, {8, 4}, {1, 3}, {6, 5}, {2, 10}}};
  // The first shop always lets the player afford its left gun.
  static constexpr int64_t kFirstVisitMoney = 100;
  static constexpr float kRewardCardRest = 0.5f;
  static constexpr float kRewardCardPeak = 0.55f;

  eng::Ref<GunShop3D> main3D;
  eng::Ref<eng::Image> bkgd;
  eng::Ref<eng::Object> shopClerk;
  eng::Ref<GunContainer> gun0;
  eng::Ref<GunContainer> gun1;
  eng::Ref<GunChooseBtn> gunBtn0;
  eng::Ref<GunChooseBtn> gunBtn1;
  eng::Ref<eng::Object> noThanksBtn;
  eng::Ref<eng::Object> speech;
  eng::Ref<GunStats> gunStats0;
  eng::Ref<GunStats> gunStats1;

  void Open();
  void PrepareScene();
  void ChooseGun(int _id);
  void GiveReward();
  void NoThanks();
  void DelayedNoThanks();
  void ShowCoins();
  void Close();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;

 private:
  void ShowOffers(bool on);
  // Logs the first decision ever made in a shop, once in the game's life.
  static void FirstDecision(const char* event);
};

}  // namespace sr
