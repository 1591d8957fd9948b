/*
 * Connects the game to the platform's ad mediation service. Begin copies the settings into static
 * ids, installs a callback and then initializes; that callback creates the banner and registers
 * the interstitial and rewarded handlers. The show methods check readiness and turn on the core's
 * blackness object; the handlers turn it off again, tell the ads component that the ad has closed
 * and log the rewarded steps. The service pointer and the core may both be null, so they are
 * checked at the point of use.
 */
#include "game/services/MaxMediation.h"

#include <spdlog/spdlog.h>

#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/screens/NoRewardAvailablePopup.h"
#include "game/services/Ads.h"
#include "game/services/FBook.h"
#include "game/services/GA.h"
#include "platform/services/Services.h"

namespace sr {

namespace {

plat::AdMediationService* Service() { return plat::services().ads.get(); }

// Falls back to "continue" without a core or ads component, so a log name can still be built.
std::string RewardType() {
  return gv::core && gv::core->adsRef ? gv::core->adsRef->rewardType : std::string("continue");
}

// "Rewarded:<type>:<what>:<level>" and the app event "Rewarded<what>".
void LogRewarded(const char* what) {
  const std::string type = RewardType();
  // With type "storageReward", what "Opened" and level 21 this gives
  // "Rewarded:storageReward:Opened:21", and the app event is "RewardedOpened".
  GA::LogDesignDirect("Rewarded:" + type + ":" + what + ":" +
                      std::to_string(pd::saveData().hiddenLevelID));
  FBook::LogRewardedEvent(std::string("Rewarded") + what, type);
}

void SetBlackness(bool on) {
  if (gv::core && gv::core->blackness) gv::core->blackness->setActive(on);
}

MaxMediation* Self() { return gv::core ? gv::core->Max.get() : nullptr; }

}  // namespace

void MaxMediation::Begin() {
  const plat::AdSettings& s = plat::services().adSettings;
  bannerID_android = s.bannerID_android;
  interstitialID_android = s.interstitialID_android;
  rewardID_android = s.rewardID_android;
  bannerID_ios = s.bannerID_ios;
  interstitialID_ios = s.interstitialID_ios;
  rewardID_ios = s.rewardID_ios;

  bannerID = bannerID_android;
  interstitialID = interstitialID_android;
  rewardID = rewardID_android;

  auto* service = Service();
  if (!service) return;
  // Installed before initialize(), so that an initialization finishing at once still finds it.
  service->setInitializedHandler([] {
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
  });
  service->setSdkKey(s.sdkKey);
  service->initialize();
}

void MaxMediation::InitializeBannerAds() {
  if (auto* s = Service())
    s->createBanner(bannerID, plat::BannerPosition::BottomCenter, Util::GetColor("FFFFFF"));
}

void MaxMediation::HideBanner() {
  if (auto* s = Service()) s->hideBanner(bannerID);
}

void MaxMediation::InitializeInterstitialAds() {
  auto* s = Service();
  if (!s) return;
  plat::InterstitialHandlers h;
  h.loaded = [] {};
  h.loadFailed = [] {
    // The string must match the op registered in describe(), which leads to the member
    // LoadInterstitialOp, as LoadInterstitial itself is static.
    if (MaxMediation* m = Self()) m->invoke("LoadInterstitial", 3.0f);
  };
  // ShowInterstitial turns the blackness on before the ad appears, so a failed display has to lift
  // it just as a closed ad does.
  h.displayFailed = [] { SetBlackness(false); };
  h.hidden = [] {
    if (gv::core && gv::core->adsRef) gv::core->adsRef->InterstitialAdClosedEvent();
    SetBlackness(false);
  };
  s->setInterstitialHandlers(std::move(h));
}

void MaxMediation::InitializeRewardedAds() {
  auto* s = Service();
  if (!s) return;
  plat::RewardedHandlers h;
  h.loaded = [] {};
  h.displayed = [] {};
  h.loadFailed = [] {
    if (MaxMediation* m = Self()) m->invoke("LoadRewardedAd", 3.0f);
  };
  h.displayFailed = [] {
    LogRewarded("Failed");
    SetBlackness(false);
  };
  h.clicked = [] { LogRewarded("Clicked"); };
  h.receivedReward = [] {
    // Only marks the reward as earned; the hidden handler passes control to the ads component.
    if (gv::core && gv::core->adsRef) gv::core->adsRef->gotReward = true;
    LogRewarded("Taken");
  };
  h.hidden = [] {
    SetBlackness(false);
    // The saved setting is checked so that closing an ad does not start music the player has
    // switched off.
    if (gv::core && gv::core->music && pd::saveData().audioEnabled) gv::core->music->Play();
    // Runs before the "Closed" log, so what the ads component logs for the reward comes ahead of
    // it; the test checks that order.
    if (gv::core && gv::core->adsRef) gv::core->adsRef->RewardedVideoAdClosedEvent();
    LogRewarded("Closed");
  };
  s->setRewardedHandlers(std::move(h));
}

bool MaxMediation::IsInterstitialAvailable() {
  auto* s = Service();
  return s && s->isInterstitialReady(interstitialID);
}

bool MaxMediation::IsRewardAvailable() {
  auto* s = Service();
  return s && s->isRewardedReady(rewardID);
}

void MaxMediation::ShowInterstitial() {
  if (!IsInterstitialAvailable()) return;
  if (gv::core && gv::core->music) gv::core->music->Pause();
  SetBlackness(true);
  // Service() needs no null check here, because IsInterstitialAvailable is false without a
  // service.
  Service()->showInterstitial(interstitialID);
}

void MaxMediation::ShowReward() {
  if (!IsRewardAvailable()) {
    if (gv::core)
      if (NoRewardAvailablePopup* p = Need(gv::core->noRewards, "core.noRewards")) p->Open();
    return;
  }
  // Reset before the show, because a service may run the reward and close handlers inside
  // showRewarded; a later reset would wipe out their result.
  hasGivenReward = false;
  SetBlackness(true);
  LogRewarded("Opened");
  Service()->showRewarded(rewardID);
}

void MaxMediation::CheckConsent() {
  // Only 1 means consent; 0, 2 and other values revoke it.
  if (pd::saveData().personalisedAds == 1)
    GiveConsent();
  else
    RevokeConsent();
}

void MaxMediation::GiveConsent() {
  if (auto* s = Service()) s->setHasUserConsent(true);
}

void MaxMediation::RevokeConsent() {
  if (auto* s = Service()) s->setHasUserConsent(false);
}

void MaxMediation::RestoreDefaults() {
  // The ids are static and outlive the component, so without this they would carry over from one
  // test to the next.
  bannerID.clear();
  interstitialID.clear();
  rewardID.clear();
  bannerID_android.clear();
  interstitialID_android.clear();
  rewardID_android.clear();
  bannerID_ios.clear();
  interstitialID_ios.clear();
  rewardID_ios.clear();
  hasGivenReward = false;
  counter = 0;
}

void MaxMediation::describe(eng::Describer& d) {
  d.field("bannerID", bannerID);
  d.field("interstitialID", interstitialID);
  d.field("rewardID", rewardID);
  d.field("bannerID_android", bannerID_android);
  d.field("interstitialID_android", interstitialID_android);
  d.field("rewardID_android", rewardID_android);
  d.field("bannerID_ios", bannerID_ios);
  d.field("interstitialID_ios", interstitialID_ios);
  d.field("rewardID_ios", rewardID_ios);
  d.field("hasGivenReward", hasGivenReward);
  d.field("counter", counter);
  d.op("LoadInterstitial", &MaxMediation::LoadInterstitialOp);
  d.op("LoadRewardedAd", &MaxMediation::LoadRewardedAdOp);
}

}  // namespace sr
