// The survivor's question after a rescue, through the real level, level-complete screen, router
// and question screen: the rotation, the bars, the pay, the dog, and the icons to the bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "TapSupport.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/survivors/GrabMeter.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"
#include "game/survivors/SaveQuestion.h"
#include "game/survivors/SaveQuestionList.h"
#include "game/survivors/SpawnOverlay.h"

namespace sr::test {
namespace {

class QuestionTest : public LevelFixture {
 protected:
  // Wins a level with `who` beside the vehicle and waits for the question.
  void RescueAndAsk(const char* who, int level = 12) {
    gv::runnerLoadPath = who;
    StartWith(Detail(0, 2), level);
    ASSERT_TRUE(Runner().runningMan);
    Seconds(2.0);
    KillAll();
    Seconds(1.5 + 0.45 + 0.9);
    GrabMeter& m = *core_->mainUI->grabMeter;
    ASSERT_TRUE(m.grabBtn->activeSelf());
    eng::vec3 p = m.arrows->localPosition();
    p.x = 0;
    m.arrows->setLocalPosition(p);
    core_->ButtonDown("grabMeter", nullptr);
    Seconds(1.55);
    ASSERT_TRUE(core_->levelComplete->object()->activeSelf());
    Seconds(3.05);
    ASSERT_TRUE(Q().object()->activeSelf()) << "a rescue goes through the question";
    EXPECT_FALSE(core_->levelComplete->object()->activeSelf());
    EXPECT_FALSE(core_->home->object()->activeSelf());
    Seconds(1.75);  // the answers slide in
  }
  SaveQuestion& Q() { return *core_->saveQuestion; }
  int Icons() {
    int n = 0;
    for (eng::Object* c : core_->spawn->object()->children())
      if (c->get<SpawnSender>() && c != core_->spawn->moralSender->object() && c->activeSelf()) ++n;
    return n;
  }
  int Face() {
    const auto& heads = Runner().sittingMan->head->head->children();
    for (size_t i = 0; i < heads.size(); ++i)
      if (heads[i]->activeSelf()) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(QuestionTest, TheFirstQuestionAnsweredHarshlyPaysFiftyAndGoesHome) {
  RescueAndAsk("RunningKid");
  EXPECT_EQ(Q().questionTxt->text, "How can I thank you?");
  EXPECT_EQ(Q().answer0Txt->text, "Your safety is reward enough.");
  EXPECT_EQ(Q().answer1Txt->text, "Gimme all your money! (+$50)");
  EXPECT_EQ(pd::saveData().questionLoc, 1);
  const int64_t gold = pd::saveData().gold;
  haptics_->pulses.clear();
  ASSERT_TRUE(Tap(world_, "saveQuestion1"));
  EXPECT_EQ(pd::saveData().gold, gold + 50);
  EXPECT_FALSE(Q().answer0->activeSelf()) << "the other answer goes at once";
  EXPECT_FLOAT_EQ(pd::saveData().moralBad, 0.05f);
  EXPECT_FLOAT_EQ(pd::saveData().moralGood, 0.0f);
  EXPECT_EQ(Face(), 3);
  const auto& sad = Q().sadResponses;
  EXPECT_NE(std::find(sad.begin(), sad.end(), Q().questionTxt->text), sad.end());
  // The second tap, on the answer still shown, counts for nothing.
  ASSERT_TRUE(Tap(world_, "saveQuestion1"));
  EXPECT_EQ(pd::saveData().gold, gold + 50);
  EXPECT_FLOAT_EQ(pd::saveData().moralBad, 0.05f);
  EXPECT_EQ(Events("design", "SaveQuestion_Bad").size(), 1u);
  EXPECT_TRUE(Events("design", "SaveQuestionFirst_Bad").empty()) << "only at hiddenLevelID 2";
  // The bar moves 0.5 s after the answer, over 1 s.
  Seconds(0.45);
  EXPECT_FLOAT_EQ(Q().badFill->fillAmount, 0.0f);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Q().badFill->fillAmount, 0.05f);
  Seconds(3.1 - 1.55 + 0.05);
  EXPECT_FALSE(Q().object()->activeSelf());
  EXPECT_TRUE(core_->home->object()->activeSelf()) << "closed into the home screen";
  EXPECT_EQ(ReadSave().moralBad, 0.05f) << "the answer is saved";
  EXPECT_TRUE(Runner().gun->object()->activeSelf()) << "the gun is back";
}

TEST_F(QuestionTest, AKindAnswerFillsTheKindBarAndSendsTwentyBlueIcons) {
  pd::saveData().questionLoc = 9;
  RescueAndAsk("RunningMan", 1);  // answered once the level is booked: hiddenLevelID 2
  EXPECT_EQ(Q().questionTxt->text, "Can I have your gun?");
  EXPECT_EQ(pd::saveData().questionLoc, 0) << "back to the start after the tenth";
  const int64_t gold = pd::saveData().gold;
  ASSERT_TRUE(Tap(world_, "saveQuestion0"));
  EXPECT_EQ(pd::saveData().gold, gold) << "no pay for a kind answer";
  EXPECT_FLOAT_EQ(pd::saveData().moralGood, 0.05f);
  EXPECT_EQ(Face(), 7);
  EXPECT_EQ(Events("design", "SaveQuestionFirst_Good").size(), 1u);
  EXPECT_EQ(Events("design", "SaveQuestion_Good").size(), 1u);
  // The icons leave 0.05 s apart: one each frame-and-a-bit, the last 0.95 s after the first.
  EXPECT_EQ(Icons(), 1);
  Seconds(0.5);
  EXPECT_EQ(Icons(), 11);
  Seconds(0.43);
  EXPECT_EQ(Icons(), 19);
  Seconds(0.04);
  EXPECT_EQ(Icons(), 20);
  for (eng::Object* c : core_->spawn->object()->children())
    if (c->activeSelf()) {
      EXPECT_EQ(c->get<SpawnSender>()->mainImage->color, Util::GetColor("00ACFF"));
    }
  Seconds(2.0);
  EXPECT_EQ(Icons(), 0) << "each icon turns into its number and goes";
}

TEST_F(QuestionTest, TheDogAsksItsOwnQuestionAndKeepsTheRotation) {
  pd::saveData().questionLoc = 4;
  RescueAndAsk("RunningDog");
  EXPECT_EQ(Q().questionTxt->text, "Woof woof?");
  EXPECT_EQ(Q().answer0Txt->text, "Good boy! You can be my pet!");
  EXPECT_EQ(pd::saveData().questionLoc, 4);
  ASSERT_TRUE(Tap(world_, "saveQuestion1"));
  EXPECT_EQ(Q().questionTxt->text, "Grrrrr");
  EXPECT_EQ(Q().getGold, 0);
}

TEST_F(QuestionTest, KindAnswersStopAtAFullBar) {
  pd::saveData().moralGood = 0.98f;
  RescueAndAsk("RunningWoman");
  ASSERT_TRUE(Tap(world_, "saveQuestion0"));
  EXPECT_FLOAT_EQ(pd::saveData().moralGood, 1.0f);
  Seconds(1.6);
  EXPECT_FLOAT_EQ(Q().goodFill->fillAmount, 1.0f);
}

// Bursts of other modes keep the template's colours; each icon ends as its number and goes.
class IconTest : public SceneFixture {};

TEST_F(IconTest, AModeOtherThanBlueOrRedKeepsTheTemplatesColours) {
  Boot();
  SpawnOverlay& o = *core_->spawn;
  SpawnSender& t = *o.moralSender;
  const eng::vec4 main = t.mainImage->color, number = t.numberSpawn->color;
  o.SpawnSenders(&t, 3, eng::vec3(0, -500, 0), eng::vec3(269, 1245, 0), 2);
  // At a fifth of the speed (the first level's hint), 0.1 s of game time is 0.5 s.
  Seconds(0.6);
  int seen = 0;
  for (eng::Object* c : o.object()->children()) {
    auto* s = c->get<SpawnSender>();
    if (!s || s == &t || !c->activeSelf()) continue;
    ++seen;
    EXPECT_EQ(s->mainImage->color, main);
    EXPECT_EQ(s->numberSpawn->color, number);
    EXPECT_EQ(s->_mod, 2);
  }
  EXPECT_EQ(seen, 3);
  haptics_->pulses.clear();
  Seconds(8);
  EXPECT_EQ(o.object()->children().size(), 1u) << "only the template is left";
  EXPECT_FALSE(t.object()->activeSelf());
  EXPECT_GE(haptics_->pulses.size(), 1u) << "a light pulse as an icon arrives";
}

// The table itself: ten questions in order, only the first paying.
TEST(SaveQuestionList, TenQuestionsOnlyTheFirstPays) {
  const auto& q = SaveQuestionList::questions();
  ASSERT_EQ(q.size(), 10u);
  EXPECT_EQ(q[0].getGoldAmt, 50);
  for (size_t i = 1; i < q.size(); ++i) EXPECT_EQ(q[i].getGoldAmt, 0) << i;
  EXPECT_EQ(q[7].answer1, "I'm suprised it didn't get you.");
  EXPECT_EQ(SaveQuestionList::dogChat().answer1, "Quiet you noisy dog!");
}

}  // namespace
}  // namespace sr::test
