// The rescue at the end of a street level, through the real level, meter and screens: the
// good grab, and a missed one with its second chance taken or declined.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Retry.h"
#include "game/survivors/GrabMeter.h"
#include "game/survivors/RunningMan.h"
#include "game/survivors/Speech.h"

namespace sr::test {
namespace {

// Plays a cleared level's rescue in simulated time and checks the screens, the kid's state and the
// save after each outcome. ClearWithKid brings the scene to the moment the meter's button is up,
// TapAt then settles hit or miss by where it puts the arrows, and Miss goes on through the second
// chance. The waits add up from the last kill, so changing one Seconds call shifts the checks
// after it.
class RescueSequenceTest : public LevelFixture {
 protected:
  // A level with a kid beside the vehicle worth `reward`, cleared; waits for the meter.
  void ClearWithKid(int32_t reward) {
    gv::runnerLoadPath = "RunningKid";
    StartWith(Detail(0, 2));
    // Set by hand after the level has started, so the payment and the "(Lose $...)" text can be
    // checked against a known sum.
    core_->home->savedMoneyAmount = reward;
    ASSERT_TRUE(Runner().runningMan);
    Seconds(2.0);
    KillAll();
    Seconds(1.5 + 0.45);
    ASSERT_TRUE(core_->endSpeech->object()->activeSelf()) << "the call 0.4 s into the rescue";
    EXPECT_EQ(core_->endSpeech->speechTxt->text, "GRAB MY HAND KID!");
    // Counted from the rescue's start, about 1.5 s after the kills: 0.45 + 0.6 = 1.05 s passes the
    // meter's opening at 1 s, and 0.3 more gives 1.35 s, past its button at 1.25 s.
    Seconds(0.6 + 0.3);
    ASSERT_TRUE(Meter().grabBtn->activeSelf()) << "the meter 1 s in, its button 0.25 s later";
    EXPECT_EQ(Runner().rescueState, 2);
  }
  GrabMeter& Meter() { return *core_->mainUI->grabMeter; }
  // Puts the arrows in place instead of timing their movement; y and z stay as they are. In these
  // tests x = 0 is a good grab and 0.2 a miss.
  void TapAt(float x) {
    eng::vec3 p = Meter().arrows->localPosition();
    p.x = x;
    Meter().arrows->setLocalPosition(p);
    core_->ButtonDown("grabMeter", nullptr);
  }
  // A missed grab, then the second chance taken or declined.
  void Miss(bool take);
};

TEST_F(RescueSequenceTest, AGoodGrabSeatsTheKidAndPays) {
  ClearWithKid(250);
  // Read after the kills, so the difference at the end is the reward alone.
  const int64_t gold = pd::saveData().gold;
  TapAt(0.0f);
  Seconds(1.0 + 0.55);
  EXPECT_TRUE(core_->levelComplete->object()->activeSelf());
  EXPECT_FALSE(Runner().runningMan->object()->activeSelf()) << "the seated copy took its place";
  EXPECT_TRUE(Runner().sittingMan->object()->activeSelf());
  const SaveData& s = pd::saveData();
  EXPECT_EQ(s.savedCount, 1);
  EXPECT_EQ(s.safeHousePeoplePre, std::vector<std::string>{"RunningKid"});
  EXPECT_EQ(s.gold, gold + 250);
}


TEST_F(RescueSequenceTest, AMissThenTheSecondChanceTaken) { Miss(true); }
TEST_F(RescueSequenceTest, AMissThenTheSecondChanceDeclined) { Miss(false); }

void RescueSequenceTest::Miss(bool take) {
  ClearWithKid(280);
  const int64_t gold = pd::saveData().gold;
  const int32_t saved = pd::saveData().savedCount;
  TapAt(0.2f);
  EXPECT_EQ(Runner().runningMan->anim()->currentState(), "Fall");
  Seconds(1.55);
  RetryReward& rr = *core_->retryReward;
  ASSERT_TRUE(rr.object()->activeSelf());
  EXPECT_EQ(rr.noThanksTxt->text, "(Lose $280)");
  EXPECT_TRUE(rr.head) << "the kid's head on the screen";
  if (take) {
    core_->ButtonClick("retryRewardYes", nullptr);
    EXPECT_EQ(Runner().runningMan->anim()->currentState(), "Run");
    // No second tap at the meter is needed: the kid runs again, and the full 280 is paid.
    Seconds(2.0 + 0.6);
    EXPECT_EQ(pd::saveData().savedCount, saved + 1);
    EXPECT_EQ(pd::saveData().gold, gold + 280);
  } else {
    Seconds(2.1);
    core_->ButtonClick("retryRewardNoThanks", nullptr);
    EXPECT_FALSE(Runner().runningMan) << "the kid is gone";
    // With the pending reward at zero, the level-complete screen still opens but gold stays as it
    // was.
    EXPECT_EQ(core_->home->savedMoneyAmount, 0);
    Seconds(0.2);
    EXPECT_EQ(pd::saveData().savedCount, saved);
    EXPECT_EQ(pd::saveData().gold, gold);
  }
  EXPECT_TRUE(core_->levelComplete->object()->activeSelf());
  EXPECT_FALSE(rr.object()->activeSelf());
}

}  // namespace
}  // namespace sr::test
