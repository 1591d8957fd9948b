#pragma once
// The ad-mediation layer. The desktop build links no ad network: the local layer initialises
// at once, keeps the banner hidden unless asked, and plays a rewarded or interstitial "show" as
// its events in order, synchronously. Key and ad unit ids are settings, never code.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace plat {

struct AdSettings {
  std::string sdkKey;  // 86 characters: letters, digits, underscore
  std::string bannerID_android, interstitialID_android, rewardID_android;  // 16 lowercase hex
  std::string bannerID_ios, interstitialID_ios, rewardID_ios;

  // <dataDir>/ads.json (keys as the field names), then the environment, which wins:
  // SR_ADS_SDK_KEY, SR_ADS_BANNER_ANDROID, SR_ADS_INTERSTITIAL_ANDROID, SR_ADS_REWARD_ANDROID,
  // SR_ADS_BANNER_IOS, SR_ADS_INTERSTITIAL_IOS, SR_ADS_REWARD_IOS. Missing values stay empty.
  static AdSettings load(const std::string& dataDir);
  // One line per value that is missing or not of its form.
  std::vector<std::string> problems() const;

  static bool validKey(const std::string& key);
  static bool validUnitId(const std::string& id);
};

enum class BannerPosition { BottomCenter, TopCenter };

struct InterstitialHandlers {
  std::function<void()> loaded, loadFailed, displayFailed, hidden;
};
struct RewardedHandlers {
  std::function<void()> loaded, loadFailed, displayed, displayFailed, clicked, receivedReward, hidden;
};

class AdMediationService {
 public:
  virtual ~AdMediationService() = default;
  virtual void setSdkKey(const std::string& key) = 0;
  virtual void setInitializedHandler(std::function<void()> done) = 0;
  virtual void initialize() = 0;
  virtual bool isInitialized() const = 0;
  virtual void setHasUserConsent(bool consent) = 0;
  virtual void createBanner(const std::string& unit, BannerPosition pos, const glm::vec4& background) = 0;
  virtual void showBanner(const std::string& unit) = 0;
  virtual void hideBanner(const std::string& unit) = 0;
  virtual bool bannerVisible(const std::string& unit) const = 0;
  virtual void setInterstitialHandlers(InterstitialHandlers h) = 0;
  virtual void setRewardedHandlers(RewardedHandlers h) = 0;
  virtual bool isInterstitialReady(const std::string& unit) const = 0;
  virtual void showInterstitial(const std::string& unit) = 0;
  virtual bool isRewardedReady(const std::string& unit) const = 0;
  virtual void showRewarded(const std::string& unit) = 0;
};

class LocalMediation : public AdMediationService {
 public:
  void setSdkKey(const std::string& key) override { key_ = key; }
  void setInitializedHandler(std::function<void()> done) override { onInit_ = std::move(done); }
  void initialize() override;
  bool isInitialized() const override { return initialized_; }
  void setHasUserConsent(bool consent) override { consent_ = consent; }
  void createBanner(const std::string& unit, BannerPosition pos, const glm::vec4& background) override;
  void showBanner(const std::string& unit) override;
  void hideBanner(const std::string& unit) override;
  bool bannerVisible(const std::string& unit) const override;
  void setInterstitialHandlers(InterstitialHandlers h) override { inter_ = std::move(h); }
  void setRewardedHandlers(RewardedHandlers h) override { reward_ = std::move(h); }
  // Ready once initialised, for any non-empty unit id.
  bool isInterstitialReady(const std::string& unit) const override;
  void showInterstitial(const std::string& unit) override;
  bool isRewardedReady(const std::string& unit) const override;
  void showRewarded(const std::string& unit) override;

  const std::string& sdkKey() const { return key_; }
  bool consent() const { return consent_; }
  struct Banner {
    std::string unit;
    BannerPosition position = BannerPosition::BottomCenter;
    glm::vec4 background{0};
    bool visible = false;
  };
  const std::vector<Banner>& banners() const { return banners_; }
  bool hasInterstitialHandlers() const { return static_cast<bool>(inter_.hidden); }
  bool hasRewardedHandlers() const { return static_cast<bool>(reward_.hidden); }

 private:
  std::string key_;
  std::function<void()> onInit_;
  bool initialized_ = false;
  bool consent_ = false;
  std::vector<Banner> banners_;
  InterstitialHandlers inter_;
  RewardedHandlers reward_;
};

}  // namespace plat
