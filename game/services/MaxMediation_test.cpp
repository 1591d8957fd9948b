// The ad mediation at start-up: settings, the hidden banner, the handlers and consent.
#include "game/services/MaxMediation.h"

#include <gtest/gtest.h>

#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Boots the game with known ad settings and an empty event log. The Android ids differ from one
// another and from the iOS banner id, so an id used in the wrong place shows up in the assertions.
class MediationTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The settings are filled in before Boot(), because Begin copies them into the static ids
    // during start-up.
    plat::AdSettings& s = plat::services().adSettings;
    s.sdkKey = std::string(86, 'K');
    s.bannerID_android = "b0b0b0b0b0b0b0b0";
    s.interstitialID_android = "1111111111111111";
    s.rewardID_android = "2222222222222222";
    s.bannerID_ios = "3333333333333333";
    Boot();
    // The cast is unchecked, so the service installed by the boot has to be a LocalMediation.
    mediation_ = static_cast<plat::LocalMediation*>(plat::services().ads.get());
    // Drops what start-up logged, so the exact lists and counts in the tests hold only their own
    // events.
    plat::services().eventLog->clearMemory();
  }
  std::vector<std::string> Names(const char* kind) const {
    std::vector<std::string> out;
    for (const auto& e : Events(kind)) out.push_back(e.name);
    return out;
  }
  plat::LocalMediation* mediation_ = nullptr;
};

TEST_F(MediationTest, BeginUsesTheAndroidIdsAndTheKeyFromTheSettings) {
  EXPECT_EQ(MaxMediation::bannerID, "b0b0b0b0b0b0b0b0");
  EXPECT_EQ(MaxMediation::interstitialID, "1111111111111111");
  EXPECT_EQ(MaxMediation::rewardID, "2222222222222222");
  EXPECT_EQ(MaxMediation::bannerID_ios, "3333333333333333");
  EXPECT_EQ(mediation_->sdkKey(), std::string(86, 'K'));
  EXPECT_TRUE(mediation_->isInitialized());
  EXPECT_TRUE(mediation_->hasInterstitialHandlers());
  EXPECT_TRUE(mediation_->hasRewardedHandlers());
  ASSERT_EQ(mediation_->banners().size(), 1u);
  const auto& banner = mediation_->banners()[0];
  EXPECT_EQ(banner.unit, "b0b0b0b0b0b0b0b0");
  EXPECT_EQ(banner.position, plat::BannerPosition::BottomCenter);
  // InitializeBannerAds passes "FFFFFF"; each FF is 255/255 = 1, and the alpha is 1 as well.
  EXPECT_EQ(banner.background, eng::vec4(1, 1, 1, 1));
}

TEST_F(MediationTest, TheBannerNeverShows) {
  // ShowBanner has an empty body, so the banner created at start-up stays hidden.
  MaxMediation::ShowBanner();
  EXPECT_FALSE(mediation_->bannerVisible(MaxMediation::bannerID));
  mediation_->showBanner(MaxMediation::bannerID);  // even if something showed it,
  core_->adsRef->KillBanner();                     // the ads component hides it again
  EXPECT_FALSE(mediation_->bannerVisible(MaxMediation::bannerID));
}

TEST_F(MediationTest, AMediatedRewardedAdLogsEachStepAndGrantsOnce) {
  core_->adsRef->rewardType = "storageReward";
  pd::saveData().hiddenLevelID = 21;
  ASSERT_TRUE(core_->adsRef->GetRewardAvailable());
  // The local service delivers the reward and the close before ShowReward returns, so all the
  // results can be checked straight away without running frames.
  MaxMediation::ShowReward();
  EXPECT_EQ(Names("design"),
            (std::vector<std::string>{"Rewarded:storageReward:Opened:21", "Rewarded:storageReward:Taken:21",
                                      "Reward:storageReward", "Rewarded:storageReward:Closed:21"}));
  // The ads component's "Reward:storageReward" appears only among the design events, hence four of
  // those but three app events.
  const auto app = Events("app_event");
  ASSERT_EQ(app.size(), 3u);
  EXPECT_EQ(app[0].name, "RewardedOpened");
  EXPECT_EQ(app[1].name, "RewardedTaken");
  EXPECT_EQ(app[2].name, "RewardedClosed");
  for (const auto& e : app) EXPECT_EQ(e.params, (plat::EventParams{{"RewardedName", "storageReward"}}));
  EXPECT_FALSE(core_->blackness->activeSelf());
  EXPECT_TRUE(MaxMediation::hasGivenReward);
  ASSERT_FALSE(audio_->plays.empty());
  // The hidden handler plays the music again while the audio setting is on, which makes it the
  // last clip played.
  EXPECT_EQ(audio_->plays.back().clip, "music");
}

TEST_F(MediationTest, AnInterstitialPausesTheMusicAndClosesBackToTheGame) {
  const DateTime before = core_->adsRef->startTime;
  using namespace std::chrono_literals;
  // Both clocks are fixed at a time far from the boot's, so a startTime written when the ad closes
  // can be told from the earlier one.
  Util::SetClock([] { return DateTime{} + 2'000'000'000s; }, [] { return DateTime{} + 2'000'000'000s; });
  MaxMediation::ShowInterstitial();
  EXPECT_EQ(audio_->paused, std::vector<std::string>{"music"});
  EXPECT_FALSE(core_->blackness->activeSelf());
  EXPECT_NE(core_->adsRef->startTime, before);
  EXPECT_EQ(core_->adsRef->startTime, DateTime{} + 2'000'000'000s);
}

TEST_F(MediationTest, ALoadFailureRetriesAfterThreeSeconds) {
  MaxMediation& m = *core_->Max;
  // The local layer never fails to load; drive the handler the way a network layer would.
  struct Probe : plat::LocalMediation {
    // Keeps the handlers where the test can reach them and fire loadFailed itself.
    plat::RewardedHandlers h;
    void setRewardedHandlers(plat::RewardedHandlers x) override { h = std::move(x); }
  };
  auto probe = std::make_unique<Probe>();
  // The raw pointer is taken before the move and stays valid while the services hold the probe.
  // The assignment replaces the service that mediation_ points to, so mediation_ must not be used
  // after it in this test.
  Probe* p = probe.get();
  plat::services().ads = std::move(probe);
  MaxMediation::InitializeRewardedAds();
  p->h.loadFailed();
  EXPECT_TRUE(m.isInvoking("LoadRewardedAd"));
  // The retry is armed for 3.0 seconds, so 3.05 is just past it. LoadRewardedAd has an empty body
  // and arms nothing new, so no call is left pending.
  Seconds(3.05);
  EXPECT_FALSE(m.isInvoking("LoadRewardedAd"));
}

TEST_F(MediationTest, ConsentFollowsThePersonalisedAdsFlag) {
  pd::saveData().personalisedAds = 1;
  MaxMediation::CheckConsent();
  EXPECT_TRUE(mediation_->consent());
  pd::saveData().personalisedAds = 0;
  MaxMediation::CheckConsent();
  EXPECT_FALSE(mediation_->consent());
  // The value 2 shows that the flag is compared with 1 and not merely tested for being non-zero.
  pd::saveData().personalisedAds = 2;
  MaxMediation::CheckConsent();
  EXPECT_FALSE(mediation_->consent());
}

}  // namespace
}  // namespace sr
