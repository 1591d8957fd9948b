/*
 * Grants rewarded actions without showing anything: ShowReward marks the reward as earned and
 * calls the closed handler itself, which stamps the time and passes the type to Core. It all
 * happens within that one call, with no later callback to wait for. Availability and the banner
 * are left to MaxMediation.
 */
#include "game/services/Ads.h"

#include "game/core/Core.h"
#include "game/core/DateTimeField.h"
#include "game/core/gv.h"
#include "game/services/MaxMediation.h"

namespace sr {

void Ads::Setup() {
  wasSetup = true;
  SetTime();
  if (gv::core && gv::core->Max) gv::core->Max->Begin();
}

void Ads::ShowReward(const std::string& _type) {
  rewardType = _type;
  gotReward = false;
  rewardActive = true;
  gotReward = true;  // earned at once
  MaxMediation::hasGivenReward = false;
  RewardedVideoAdClosedEvent();
}

void Ads::RewardedVideoAdClosedEvent() {
  if (gotReward) {
    SetTime();
    rewardedAdWatched = true;
  }
  // Set before GiveReward, so code run by that call already sees the flag as true.
  MaxMediation::hasGivenReward = true;
  if (gv::core) gv::core->GiveReward(rewardType, true);
}

bool Ads::GetRewardAvailable() const { return MaxMediation::IsRewardAvailable(); }

bool Ads::GetInterstitialAvailable(bool) const { return MaxMediation::IsInterstitialAvailable(); }

void Ads::SetTime() { startTime = Util::LocalNow(); }

void Ads::KillBanner() { MaxMediation::HideBanner(); }

void Ads::describe(eng::Describer& d) {
  d.field("rewardType", rewardType);
  d.field("gotReward", gotReward);
  d.field("rewardActive", rewardActive);
  d.field("rewardedAdWatched", rewardedAdWatched);
  d.field("startTime", startTime);
  d.field("wasSetup", wasSetup);
  d.op("Setup", &Ads::Setup);
  d.op("RewardedVideoAdClosedEvent", &Ads::RewardedVideoAdClosedEvent);
  d.op("SetTime", &Ads::SetTime);
  d.op("KillBanner", &Ads::KillBanner);
}

}  // namespace sr
