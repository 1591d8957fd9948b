// Settings, the rating question and the store's review, the survey and the no-reward notice,
// through the real popups, their buttons and the home screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TapSupport.h"
#include "game/core/AudioSource.h"
#include "game/core/SaveDump.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/screens/Home.h"
#include "game/screens/NoRewardAvailablePopup.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/GoogReview.h"
#include "game/services/MaxMediation.h"
#include "game/services/RatePopupChecker.h"
#include "game/services/SettingsPopup.h"
#include "game/services/TutorialManager.h"
#include "tests/CoreTestSupport.h"

namespace sr::test {
namespace {

// Taps the buttons of the popups in a booted scene and checks what each tap changes in the save,
// the icons, the sound, the haptic pulses and the event log. Popups that ask something open from
// the home screen's Open, which looks at hiddenLevelID and the asked flags, so tests set these
// first. The home screen's choice, seen as bottomContent, waits until the question is answered.
// SetUp ends with an empty pulse list and event log, so counts start from the test's own actions.
class SettingsTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
    core_->tutorialManager->CloseTutorial();  // as the first shot would
    haptics_->pulses.clear();
    plat::services().eventLog->clearMemory();
  }
  // A missing component counts as not shown, so a false result alone does not prove that the popup
  // exists.
  bool Shown(const eng::Component* c) const { return c && c->object()->activeSelf(); }
  // Waits out the 0.1 s haptic lockout between two taps.
  bool TapAndWait(const std::string& command) {
    // The result is kept before the wait, so it tells about the tap itself. Seven frames at 60 a
    // second are about 0.117 s, just over the lockout; with fewer, the next tap's pulse could be
    // swallowed and the pulse counts would be off.
    const bool ok = Tap(world_, command);
    Frames(7);
    return ok;
  }
  // The cast is unchecked and holds only while the review service in these tests is a
  // LoggedReview.
  plat::LoggedReview& Review() { return static_cast<plat::LoggedReview&>(*plat::services().review); }
  SettingsPopup& Settings() { return *core_->settingsPopup; }
};

TEST_F(SettingsTest, SoundToggledTwiceRestoresTheSettingTheIconAndTheMusic) {
  core_->home->Open();
  ASSERT_TRUE(TapAndWait("settings")) << "the gear on the home screen";
  ASSERT_TRUE(Shown(&Settings()));
  // The icon keeps its colour and only its alpha changes: 1 for on, 0.5 for off.
  const eng::vec4 on = Util::GetColor("000000", 1), off = Util::GetColor("000000", 0.5);
  EXPECT_EQ(Settings().note->color, on);
  ASSERT_TRUE(TapAndWait("sfx"));
  EXPECT_FALSE(pd::saveData().audioEnabled);
  EXPECT_FALSE(ReadSave().audioEnabled) << "saved at once";
  EXPECT_EQ(Settings().note->color, off);
  EXPECT_EQ(audio_->paused, std::vector<std::string>{"music"});
  EXPECT_FALSE(core_->music->isPlaying());
  ASSERT_TRUE(TapAndWait("sfx"));
  EXPECT_TRUE(pd::saveData().audioEnabled);
  EXPECT_TRUE(ReadSave().audioEnabled);
  EXPECT_EQ(Settings().note->color, on);
  ASSERT_FALSE(audio_->plays.empty());
  EXPECT_EQ(audio_->plays.back().clip, "music") << "the music resumes";
  EXPECT_TRUE(core_->music->isPlaying());
  ASSERT_TRUE(TapAndWait("closeSettings"));
  EXPECT_FALSE(Shown(&Settings()));
  // One pulse for each of the four taps: settings, sfx twice, closeSettings.
  EXPECT_EQ(haptics_->pulses.size(), 4u);
}

TEST_F(SettingsTest, WithHapticsOffNoControlPulsesTheTogglesIncluded) {
  core_->home->Open();
  ASSERT_TRUE(TapAndWait("settings"));
  // Drops the pulse of the tap that opened the popup, so the next count covers the haptics button
  // alone.
  haptics_->pulses.clear();
  ASSERT_TRUE(TapAndWait("haptics"));
  EXPECT_FALSE(pd::saveData().haptics);
  EXPECT_FALSE(ReadSave().haptics);
  EXPECT_EQ(Settings().haptics->color, Util::GetColor("000000", 0.5));
  EXPECT_EQ(haptics_->pulses.size(), 1u) << "the press that turned it off still pulsed";
  haptics_->pulses.clear();
  // The order matters: sfx twice leaves the sound as it was, and settings comes last so the popup
  // is open again for the haptics tap below.
  for (const char* c : {"sfx", "sfx", "language", "closeSettings", "settings"}) EXPECT_TRUE(TapAndWait(c)) << c;
  // A direct call has to stay silent too, not only the buttons.
  Util::Vibrate(HapticType::HeavyImpact);
  EXPECT_TRUE(haptics_->pulses.empty());
  // Turning them on again is the first press that pulses.
  ASSERT_TRUE(TapAndWait("haptics"));
  EXPECT_TRUE(haptics_->pulses.empty()) << "the pulse comes before the toggle";
  ASSERT_TRUE(TapAndWait("closeSettings"));
  // Only the closing tap pulsed; the tap that turned haptics on came too early to count.
  EXPECT_EQ(haptics_->pulses.size(), 1u);
}

TEST_F(SettingsTest, SettingsSurviveARestart) {
  pd::saveData().audioEnabled = false;
  pd::saveData().haptics = false;
  ASSERT_TRUE(pd::save());
  // The first scene is taken down before the second is built, and from then on core_ belongs to
  // the world named again, which is why that one is cleared at the end of the test.
  world_.clear();
  eng::World again;
  core_ = BuildMainScene(again, LaunchOptions{});
  again.frame(1 / 60.0f);
  EXPECT_FALSE(pd::saveData().audioEnabled);
  EXPECT_FALSE(pd::saveData().haptics);
  core_->settingsPopup->Open();
  // Both icons show the saved state, the sound icon included.
  EXPECT_EQ(core_->settingsPopup->note->color, Util::GetColor("000000", 0.5));
  EXPECT_EQ(core_->settingsPopup->haptics->color, Util::GetColor("000000", 0.5));
  again.clear();
}

TEST_F(SettingsTest, TheRatingQuestionComesOnceAtLevelThreeAndTheChoiceWaitsForIt) {
  pd::saveData().hiddenLevelID = 3;
  core_->home->Open();
  ASSERT_TRUE(Shown(core_->ratePopup.get()));
  EXPECT_EQ(pd::saveData().didAskRate, 1) << "set when shown, before any answer";
  // Longer than the 1.6 s in which the choice appears after an answer, so its absence here means
  // it is held back and not merely late.
  Seconds(2);
  EXPECT_FALSE(core_->home->bottomContent->activeSelf()) << "no choice while the question is up";
  EXPECT_EQ(log_.count("-----START REVIEW"), 1u);
  ASSERT_TRUE(TapAndWait("rateYes"));
  EXPECT_FALSE(Shown(core_->ratePopup.get()));
  EXPECT_EQ(Events("design", "RateYes").size(), 1u);
  Seconds(1.6);
  EXPECT_TRUE(core_->home->bottomContent->activeSelf()) << "the choice follows";
  // The desktop store: requested, launched and the player thanked.
  EXPECT_EQ(Events("review", "requested").size(), 1u);
  EXPECT_EQ(Events("review", "launched").size(), 1u);
  EXPECT_EQ(log_.count("-----SHOULD START REVIEW"), 1u);
  EXPECT_EQ(log_.count(plat::kReviewThanks), 1u);
  // Never again, at level 3 or later.
  core_->home->Close();
  core_->home->Open();
  EXPECT_FALSE(Shown(core_->ratePopup.get()));
  pd::saveData().hiddenLevelID = 4;
  // The flag is cleared so that only the level can keep the question away; in the check before, at
  // level 3, only the flag could.
  pd::saveData().didAskRate = 0;
  core_->home->Open();
  EXPECT_FALSE(Shown(core_->ratePopup.get())) << "only at hiddenLevelID 3";
}

TEST_F(SettingsTest, AFailedReviewRequestLeavesTheGameAsItWas) {
  // Set before the tap, because answering yes is what starts the request.
  Review().failWith = plat::ReviewError::RequestFailed;
  pd::saveData().hiddenLevelID = 3;
  core_->home->Open();
  const int64_t gold = pd::saveData().gold;
  ASSERT_TRUE(TapAndWait("rateYes"));
  Seconds(1.6);
  EXPECT_EQ(log_.count("-----ERROR REVIEW: RequestFailed"), 1u);
  EXPECT_EQ(Review().launched, 0);
  EXPECT_TRUE(Events("review", "launched").empty());
  EXPECT_TRUE(core_->home->bottomContent->activeSelf()) << "the choice goes on";
  EXPECT_EQ(pd::saveData().gold, gold);
  EXPECT_EQ(MissingCollaborators(), 0u);
}

TEST_F(SettingsTest, RateNoGoesOnWithoutTheStore) {
  pd::saveData().hiddenLevelID = 3;
  core_->home->Open();
  ASSERT_TRUE(TapAndWait("rateNo"));
  Seconds(1.6);
  EXPECT_EQ(Events("design", "RateNo").size(), 1u);
  // Without a name given, Events covers the whole review category, so neither a request nor a
  // launch may be there.
  EXPECT_TRUE(Events("review").empty());
  EXPECT_TRUE(core_->home->bottomContent->activeSelf());
}

TEST_F(SettingsTest, TheSurveyIsAskedOnceAboveLevelNineAndOnlyLogged) {
  // The first level above nine; at 11 below, the survey stays away because it was already asked.
  pd::saveData().hiddenLevelID = 10;
  core_->home->Open();
  ASSERT_TRUE(Shown(core_->survey.get()));
  EXPECT_EQ(pd::saveData().didAskSurvey, 1);
  // Copied after the survey has set its flag, so that change is not counted against the answer.
  SaveData before = pd::saveData();
  // The choice that follows fills the cards, as on any visit; nothing else changes.
  before.rescueLoc += 1;
  before.rescueRewardLoc += 1;
  ASSERT_TRUE(TapAndWait("survey3"));
  EXPECT_FALSE(Shown(core_->survey.get()));
  EXPECT_EQ(Events("design", "SurveyChoice3").size(), 1u);
  // Comparing whole dumps catches a change in any field the dump writes, not just the ones named
  // here.
  EXPECT_EQ(dumpSave(pd::saveData()), dumpSave(before)) << "the answer changes nothing";
  Seconds(1.6);
  EXPECT_TRUE(core_->home->bottomContent->activeSelf());
  core_->home->Close();
  pd::saveData().hiddenLevelID = 11;
  core_->home->Open();
  EXPECT_FALSE(Shown(core_->survey.get()));
  size_t logged = 0;
  // Adds up all five answers, so an extra event under another choice would show as well.
  for (int i = 0; i < 5; ++i) logged += Events("design", "SurveyChoice" + std::to_string(i)).size();
  EXPECT_EQ(logged, 1u) << "logged once";
}

TEST_F(SettingsTest, NoRewardedAdReadyOpensTheNoticeAndOkClosesIt) {
  // ShowReward opens the notice only because nothing is ready, so this has to hold before the
  // call.
  ASSERT_FALSE(MaxMediation::IsRewardAvailable()) << "no ad units are set in the tests";
  MaxMediation::ShowReward();
  ASSERT_TRUE(Shown(core_->noRewards.get()));
  // Gives the content time to reach its full scale of 1.
  Seconds(0.35);
  EXPECT_FLOAT_EQ(core_->noRewards->content->localScale().x, 1.0f);
  EXPECT_FALSE(core_->blackness->activeSelf());
  ASSERT_TRUE(TapAndWait("okNoAds"));
  EXPECT_FALSE(Shown(core_->noRewards.get()));
  // ShowReward was called directly, so the one pulse is that of the OK tap.
  EXPECT_EQ(haptics_->pulses.size(), 1u);
}

}  // namespace
}  // namespace sr::test
