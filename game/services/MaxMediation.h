#pragma once
// The ad-mediation service at start-up: key and ad unit ids from the settings, a banner that
// is never shown, and the interstitial and rewarded handlers. The game's flow never shows a
// mediated ad; rewarded actions are granted by Ads at once.
#include <string>

#include "engine/core/Component.h"

namespace sr {

class MaxMediation : public eng::ComponentT<MaxMediation> {
 public:
  static constexpr const char* kTypeName = "MaxMediation";

  // Ad unit ids in use, set by Begin from the Android ones.
  inline static std::string bannerID, interstitialID, rewardID;
  // Settings (16 lowercase hex digits each), read from the ad settings by Begin.
  inline static std::string bannerID_android, interstitialID_android, rewardID_android;
  inline static std::string bannerID_ios, interstitialID_ios, rewardID_ios;
  inline static bool hasGivenReward = false;
  inline static int counter = 0;

  void Begin();
  static void InitializeBannerAds();
  static void ShowBanner() {}  // the banner stays hidden
  static void HideBanner();
  static void InitializeInterstitialAds();
  static void InitializeRewardedAds();
  static void LoadInterstitial() {}
  static void LoadRewardedAd() {}
  static bool IsInterstitialAvailable();
  static bool IsRewardAvailable();
  static void ShowInterstitial();
  static void ShowReward();
  static void CheckConsent();
  static void GiveConsent();
  static void RevokeConsent();
  static void FlipRewardButtonStatus(bool) {}

  // Back to the launch state; for tests.
  static void RestoreDefaults();

  void describe(eng::Describer& d) override;

  // Timed-call targets of the load-failure handlers.
  void LoadInterstitialOp() { LoadInterstitial(); }
  void LoadRewardedAdOp() { LoadRewardedAd(); }
};

}  // namespace sr
