#pragma once
// Rewarded actions. Every rewarded button goes through ShowReward(type), which grants the
// reward at once through Core.GiveReward: no advertisement is shown and nothing can fail.
#include <string>

#include "engine/core/Component.h"
#include "game/core/Util.h"

namespace sr {

class Ads : public eng::ComponentT<Ads> {
 public:
  static constexpr const char* kTypeName = "Ads";

  std::string rewardType = "continue";
  bool gotReward = false;
  bool rewardActive = false;
  bool rewardedAdWatched = false;
  DateTime startTime{};  // local time of the last granted reward or closed interstitial
  bool wasSetup = false;

  void Setup();
  void ShowReward(const std::string& _type);
  void RewardedVideoAdClosedEvent();
  void ShowInterstitial(const std::string& = "") {}
  void InterstitialAdClosedEvent() { SetTime(); }
  bool GetRewardAvailable() const;
  bool GetInterstitialAvailable(bool tryLoad = true) const;
  void SetTime();
  void KillBanner();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
