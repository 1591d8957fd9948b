/*
 * Checks the survivor cards of the home screen without the main scene: the rotation of candidates
 * through the save record, and the name and reward a card shows for each kind. The fixture builds
 * a Home with two cards and labels by hand, and the tests call SetupChoices or SetChoice directly,
 * so no camera, popup or level is involved.
 */
#include "game/screens/Home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  }
  Home* home = nullptr;
};

TEST_F(HomeTest, CandidatesRotateOnBothCards) {
  const std::vector<std::string> left{"RunningMan", "RunningWoman", "RunningMan", "RunningWoman"};
  const std::vector<std::string> right{"RunningGirl", "RunningWomanBaby", "RunningKid", "RunningDog",
                                       "RunningKidDog", "RunningGirl", "RunningWomanBaby"};
  // Seven rounds take the five rewarded candidates past their wrap and the two free ones through
  // it three times.
  for (size_t i = 0; i < right.size(); ++i) {
    home->SetupChoices();
    EXPECT_EQ(home->choice0Btn->choicePath, left[i % left.size()]) << i;
    EXPECT_EQ(home->choice1Btn->choicePath, right[i]) << i;
  }
  // After seven steps the saved indices are 7 mod 2 = 1 and 7 mod 5 = 2.
  EXPECT_EQ(pd::saveData().rescueLoc, 1);
  EXPECT_EQ(pd::saveData().rescueRewardLoc, 2);
  // Indices from a damaged save start the lists again.
  pd::saveData().rescueLoc = 7;
  // One index too large and one negative, to cover both sides of the range check.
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
  // One card is reused for the whole table, so the last row's reward of 300 is what the unknown
  // path below must return.
  ChoiceButton& card = *home->choice0Btn;
  for (const Case& c : cases) {
    EXPECT_EQ(card.SetChoice(c.path), c.reward) << c.path;
    const std::string& name = card.nameTxt->text;
    if (c.names == 2) {
      EXPECT_EQ(name, c.fixed);
    } else {
      // The name is drawn at random, so the test only asks that it is in the right list.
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
  // Both indices start at 0 here, giving "RunningMan" for 100 and "RunningGirl" for 300.
  home->SetupChoices();
  EXPECT_EQ(home->rewardTxt0->text, "$100");
  EXPECT_EQ(home->rewardTxt1->text, "$300");
}

// The flows that open the screen run in the main scene: tests/RescueFlow_test.cpp.

}  // namespace
}  // namespace sr
