#include "game/screens/Home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/LevelComplete.h"
#include "game/screens/ScreenTestSupport.h"

namespace sr {
namespace {

class HomeTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    eng::Object* root = world.create("home");
    home = root->add<Home>();
    auto card = [&](const char* n) {
      eng::Object* o = world.create(n, root);
      auto* c = o->add<ChoiceButton>();
      c->nameTxt = Label("name", o);
      return c;
    };
    home->choice0Btn = card("choice0");
    home->choice1Btn = card("choice1");
    home->speechBubLeft = world.create("bubL", root);
    home->speechBubRight = world.create("bubR", root);
    home->speechTxtLeft = Label("txtL", home->speechBubLeft.get());
    home->speechTxtRight = Label("txtR", home->speechBubRight.get());
    home->bottomContent = world.create("bottom", root);
    home->pickTxt = Label("pick", root);
    home->rewardTxt0 = Label("reward0", root);
    home->rewardTxt1 = Label("reward1", root);
    home->jokes = {"joke A", "joke B", "joke C"};
    Links& l = links();
    l.home = home;
    l.showReward = [this](const std::string& t) {
      rewards.push_back(t);
      if (t == "savePersonReward") home->GiveReward();
    };
    l.beginNextLevel = [this] { ++starts; };
    l.makeChoiceRunners = [this](const std::string& a, const std::string& b) { runners = {a, b}; };
    l.showRatePopup = [this] { ++ratePopups; };
    l.showBanner = [this](const std::string& t, int, const std::string&) { banners.push_back(t); };
    l.bossIntro = [this] { ++bossIntros; };
  }
  Home* home = nullptr;
  std::vector<std::string> rewards, runners, banners;
  int starts = 0, ratePopups = 0, bossIntros = 0;
};

TEST_F(HomeTest, CandidatesRotateOnBothCards) {
  const std::vector<std::string> left{"RunningMan", "RunningWoman", "RunningMan", "RunningWoman"};
  const std::vector<std::string> right{"RunningGirl", "RunningWomanBaby", "RunningKid", "RunningDog",
                                       "RunningKidDog", "RunningGirl", "RunningWomanBaby"};
  for (size_t i = 0; i < right.size(); ++i) {
    home->SetupChoices();
    EXPECT_EQ(home->choice0Btn->choicePath, left[i % left.size()]) << i;
    EXPECT_EQ(home->choice1Btn->choicePath, right[i]) << i;
  }
  EXPECT_EQ(pd::saveData().rescueLoc, 1);
  EXPECT_EQ(pd::saveData().rescueRewardLoc, 2);
  // Indices from a damaged save start the lists again.
  pd::saveData().rescueLoc = 7;
  pd::saveData().rescueRewardLoc = -3;
  home->SetupChoices();
  EXPECT_EQ(home->choice0Btn->choicePath, "RunningMan");
  EXPECT_EQ(home->choice1Btn->choicePath, "RunningGirl");
}

TEST_F(HomeTest, CardsShowNameAndRewardOfTheKind) {
  struct Case {
    const char* path;
    int32_t reward;
    int names;  // 0 man, 1 woman, 2 fixed
    const char* fixed;
  };
  const Case cases[] = {{"RunningMan", 100, 0, ""},          {"RunningWoman", 100, 1, ""},
                        {"RunningKid", 250, 0, ""},          {"RunningDog", 260, 2, "Dog"},
                        {"RunningWomanBaby", 275, 2, "Baby"}, {"RunningKidDog", 280, 0, ""},
                        {"RunningGirl", 300, 1, ""}};
  ChoiceButton& card = *home->choice0Btn;
  for (const Case& c : cases) {
    EXPECT_EQ(card.SetChoice(c.path), c.reward) << c.path;
    const std::string& name = card.nameTxt->text;
    if (c.names == 2) {
      EXPECT_EQ(name, c.fixed);
    } else {
      bool found = false;
      if (c.names == 0)
        for (auto n : gv::manNames) found |= n == name;
      else
        for (auto n : gv::womanNames) found |= n == name;
      EXPECT_TRUE(found) << c.path << " " << name;
    }
  }
  // Anything else: no name, the previous reward stays.
  EXPECT_EQ(card.SetChoice("RunningAlien"), 300);
  EXPECT_EQ(card.nameTxt->text, "");
  home->SetupChoices();
  EXPECT_EQ(home->rewardTxt0->text, "$100");
  EXPECT_EQ(home->rewardTxt1->text, "$300");
}

TEST_F(HomeTest, PickingLeftOrRightSetsTheSurvivorTheMoneyAndTheJoke) {
  home->Open();
  EXPECT_EQ(runners, (std::vector<std::string>{"RunningMan", "RunningGirl"}));
  Run(1.55);
  EXPECT_FLOAT_EQ(world.timeScale(), 0.2f) << "slow motion while choosing";
  EXPECT_TRUE(home->bottomContent->activeSelf());

  home->SelectLeft();
  EXPECT_EQ(gv::runnerLoadPath, "RunningMan");
  EXPECT_EQ(home->savedMoneyAmount, 100);
  EXPECT_EQ(home->speechTxtRight->text, "joke A") << "the one not chosen speaks";
  EXPECT_TRUE(home->choice0Btn->object()->activeSelf()) << "cards stay";
  Run(0.4 * 5 - 0.05);  // 0.4 s of game time at 0.2
  EXPECT_EQ(starts, 0);
  Run(0.1);
  EXPECT_EQ(starts, 1);

  // The rewarded pick, with a dog on the left: it growls, and the jokes still advance.
  RunningMan* dog = Person("dog", 2, 1, true);
  links().choiceMan0 = [dog] { return dog; };
  home->SelectRight();
  EXPECT_EQ(rewards, std::vector<std::string>{"savePersonReward"});
  EXPECT_EQ(gv::runnerLoadPath, "RunningGirl");
  EXPECT_EQ(home->savedMoneyAmount, 300);
  EXPECT_EQ(home->speechTxtLeft->text, "Grrr");
  EXPECT_FALSE(home->choice1Btn->object()->activeSelf());
  EXPECT_EQ(home->jokeCount, 2);
  // A dog on the right still tells the next joke when not chosen.
  home->SelectLeft();
  EXPECT_EQ(home->speechTxtRight->text, "joke C");
  EXPECT_EQ(home->jokeCount, 0);
}

TEST_F(HomeTest, RatingQuestionAtLevelThreeOnlyThenTheChoice) {
  pd::saveData().hiddenLevelID = 3;
  home->Open();
  EXPECT_EQ(ratePopups, 1);
  EXPECT_TRUE(runners.empty());
  home->ProgressAfterRate();
  EXPECT_FALSE(runners.empty());
  runners.clear();
  home->Open();
  EXPECT_EQ(ratePopups, 1) << "asked once";
  EXPECT_FALSE(runners.empty());
  // Without a rating popup in the scene the choice goes on and the question stays unasked.
  links().showRatePopup = nullptr;
  pd::saveData().didAskRate = 0;
  runners.clear();
  home->Open();
  EXPECT_FALSE(runners.empty());
  EXPECT_EQ(pd::saveData().didAskRate, 0);
}

TEST_F(HomeTest, StreetEndEventsInsteadOfCandidates) {
  gv::isBoss = 1;
  home->Open();
  EXPECT_TRUE(runners.empty());
  EXPECT_EQ(banners, std::vector<std::string>{"BOSS BATTLE"});
  Run(3.05);
  EXPECT_EQ(bossIntros, 1);

  struct Case {
    int32_t* flag;
    const char* banner;
  };
  const Case cases[] = {{&gv::isGunShop, "GUN SHOP!"}, {&gv::isSafeHouse, "SAFE HOUSE!"}, {&gv::isStorage, "SCAVENGE!"}};
  for (const Case& c : cases) {
    gv::RestoreDefaults();
    banners.clear();
    *c.flag = 1;
    home->Open();
    EXPECT_EQ(banners, std::vector<std::string>{c.banner});
    EXPECT_TRUE(runners.empty());
    Run(1.05);
    EXPECT_FALSE(home->object()->activeSelf()) << "hidden while the event runs";
  }
  // The stops themselves are played through the main scene (tests/Interludes_test.cpp).
}

}  // namespace
}  // namespace sr
