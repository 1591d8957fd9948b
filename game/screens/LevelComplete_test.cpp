/*
 * Drives LevelComplete and ProgressSquare in a small scene, moving time on with Run(seconds). The
 * fixture builds the screen and seats survivors on the level, and the tests compare the save data
 * and the gv globals after Open. Later steps are checked just before and just after they fall due.
 * The expected numbers rest on a street of two levels, which is why one win fills half the bar.
 */
#include "game/screens/LevelComplete.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/Core.h"
#include "game/core/gv.h"
#include "game/armoury/GunList.h"
#include "game/screens/Home.h"
#include "game/screens/OfferPopup.h"
#include "game/screens/OfferPopup.h"
#include "game/screens/ScreenTestSupport.h"

namespace sr {
namespace {

// Confetti, fireworks, roadBarContainer, bottomContent and collectBtn stay unset, so these tests
// also run the null checks in Open and Close.
class LevelCompleteTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    eng::Object* root = world.create("levelComplete");
    lc = root->add<LevelComplete>();
    lc->fillBar = Picture("fill", root);
    lc->fillBarCircle = Picture("circle", root);
    lc->skull = Picture("skull", root);
    lc->question = Picture("question", root);
    lc->gunIcon = world.create("gunIcon", root);
    lc->successTxt = Label("title", root);
    lc->speechBubble = world.create("bubble", root);
    lc->speechTxt = Label("txt", lc->speechBubble.get());
    lc->speechStrings = {"Thanks!", "My hero!"};
    // Open returns at once on an active object, so the screen must start hidden.
    root->setActive(false);
    eng::Object* homeObj = world.create("home");
    homeObj->setActive(false);
    home = homeObj->add<Home>();
    Collaborators();
    core->home = home;
    core->levelComplete = lc;
  }
  void Seat(RunningMan* m) { level->sittingMan = m; }
  // Whether the booking wrote the save file (removed again, to see the next write).
  bool Saved() {
    const bool written = std::filesystem::exists(DataManager::saveFilePath());
    // Removing a file that does not exist is no error, so this also works when nothing was
    // written.
    std::filesystem::remove(DataManager::saveFilePath());
    return written;
  }
  // The screen is on its way to the home screen (Core.EnterHome in 0.3 s).
  bool GoingHome() const { return lc->isInvoking("FinishClose"); }
  // A fresh screen for the next win (the booking is guarded by the shown flag).
  void Win() {
    lc->cancelInvoke("FinishBar");  // the previous win does not go home in the middle of this one
    // Does what FinishClose would have done and so clears the guard at the top of Open.
    lc->object()->setActive(false);
    lc->Open();
  }
  LevelComplete* lc = nullptr;
  Home* home = nullptr;
};

TEST_F(LevelCompleteTest, BookingOfAWinWithARescue) {
  SaveData& s = pd::saveData();
  // Big enough to expose a sum made in float: near this size a float moves in steps of 128 and
  // cannot hold 2'147'483'275.
  s.gold = 2'147'483'000;
  home->savedMoneyAmount = 275;
  RunningMan* baby = Person("seated", 5, 3);
  baby->savedPath = "RunningWomanBaby";
  baby->defaultHair = 0;
  Seat(baby);
  gv::runnerLoadPath = "RunningWomanBaby";
  // Two rounds, so that one is left after the win and the count can be seen to drop by exactly
  // one.
  gv::laserRounds = 2;
  gv::didRetry = true;

  lc->Open();
  EXPECT_EQ(s.hiddenLevelID, 1);
  EXPECT_EQ(s.savedCount, 1);
  EXPECT_EQ(s.gold, 2'147'483'275) << "64-bit payout of the chosen survivor";
  EXPECT_EQ(gv::streetProgress, 1);
  EXPECT_EQ(gv::laserRounds, 1);
  EXPECT_FALSE(gv::didRetry);
  EXPECT_EQ(gv::runnerLoadPath, "");
  EXPECT_EQ(s.safeHousePeoplePre, std::vector<std::string>{"RunningWomanBaby"});
  ASSERT_EQ(s.safeHousePeoplePreDress.size(), 1u);
  EXPECT_EQ(s.safeHousePeoplePreDress[0], baby->randomDress);
  EXPECT_EQ(s.safeHousePeoplePreShirt[0], baby->randomShirt);
  EXPECT_EQ(s.safeHousePeoplePrePants[0], baby->randomPants);
  EXPECT_EQ(s.safeHousePeoplePreHat[0], baby->randomHat);
  EXPECT_EQ(s.safeHousePeoplePreHair[0], baby->head->randomHair);
  EXPECT_GE(baby->head->randomHair, 0);
  EXPECT_EQ(gv::savedClothes0, -1) << "next person dressed afresh";
  EXPECT_EQ(gv::savedHairID, -1);
  EXPECT_TRUE(Saved());
  EXPECT_FALSE(gv::isGunShop || gv::isSafeHouse || gv::isStorage || gv::isBoss);
  // The level's side: its figures, hands and aim put away for the celebration.
  EXPECT_FALSE(level->mainChar0->activeSelf());
  EXPECT_FALSE(level->target->activeSelf());
  EXPECT_TRUE(level->standingMan->activeSelf());
  EXPECT_FALSE(core->bombButton->activeSelf());
  EXPECT_FALSE(core->touchDragger->object()->activeSelf());
  EXPECT_FALSE(core->mainUI->levelBar->object()->activeSelf());
  EXPECT_EQ(Progressions("Level 0000"), 1u) << "the completion of the level before it advanced";
  EXPECT_EQ(MissingCollaborators(), 0u);

  // The bar fills from 0 to half after a 0.8 s delay.
  EXPECT_FLOAT_EQ(lc->fillBar->fillAmount, 0.0f);
  // Stops 0.05 s short of the delay. The next run reaches 1.85 s, just past the end of the fill at
  // 1.8 s.
  Run(0.75);
  EXPECT_FLOAT_EQ(lc->fillBar->fillAmount, 0.0f);
  Run(1.1);
  EXPECT_FLOAT_EQ(lc->fillBar->fillAmount, 0.5f);
  EXPECT_EQ(lc->fillBarCircle->color, Util::GetColor("040522", 1)) << "markers turn only past 0.9";
  // The first line appeared at 1 s, well within the time run so far.
  EXPECT_EQ(lc->speechTxt->text, "Thanks!");
}

TEST_F(LevelCompleteTest, OpenTwiceBooksOnce) {
  home->savedMoneyAmount = 100;
  Seat(Person("seated"));
  lc->Open();
  // Saved() deletes the file it finds, so the check at the end can tell whether the second Open
  // wrote again.
  EXPECT_TRUE(Saved());
  lc->Open();
  const SaveData& s = pd::saveData();
  EXPECT_EQ(s.hiddenLevelID, 1);
  EXPECT_EQ(s.savedCount, 1);
  EXPECT_EQ(s.gold, 100);
  EXPECT_EQ(s.safeHousePeoplePre.size(), 1u);
  EXPECT_EQ(gv::streetProgress, 1);
  EXPECT_FALSE(Saved()) << "written once";
}

TEST_F(LevelCompleteTest, StreetEndRotatesGunShopSafeHouseStorage) {
  // currentStreet decides boss streets (2 and 6); the others rotate the mystery event.
  struct Street {
    int32_t street;
    const char* event;
  };
  // Traced with the counter: street 0 uses 0, street 1 uses 1, the boss street leaves it at 2,
  // street 3 uses 2 and wraps it to 0, and streets 4 and 5 use 0 and 1.
  const Street streets[] = {{0, "gun"}, {1, "safe"}, {2, "boss"}, {3, "storage"}, {4, "gun"}, {5, "safe"}};
  for (const Street& st : streets) {
    // Open only sets these flags and never clears them, so each round starts from zero.
    gv::isBoss = gv::isGunShop = gv::isSafeHouse = gv::isStorage = 0;
    pd::saveData().currentStreet = st.street;
    // The previous street end left -1, from which one win would only reach 0. Starting at 0 makes
    // the second win finish the street.
    gv::streetProgress = 0;
    Win();
    EXPECT_EQ(gv::isGunShop + gv::isSafeHouse + gv::isStorage + gv::isBoss, 0) << "first level";
    EXPECT_TRUE(lc->gunIcon->activeSelf());
    Win();
    // "storage" is the fallback when no other flag is set, so the sum checked next is what proves
    // that exactly one event was chosen.
    const std::string got = gv::isBoss ? "boss" : gv::isGunShop ? "gun" : gv::isSafeHouse ? "safe" : "storage";
    EXPECT_EQ(gv::isGunShop + gv::isSafeHouse + gv::isStorage + gv::isBoss, 1);
    EXPECT_EQ(got, st.event) << st.street;
    EXPECT_EQ(gv::streetProgress, -1);
    EXPECT_FALSE(lc->gunIcon->activeSelf());
    EXPECT_EQ(lc->skull->object()->activeSelf(), st.street == 2);
    // Past the end of the fill at 1.8 s but before FinishBar at 3 s, so the screen is still up.
    Run(1.9);
    EXPECT_FLOAT_EQ(lc->fillBar->fillAmount, 1.0f);
    EXPECT_EQ(lc->fillBarCircle->color, Util::GetColor("EAFF00", 1));
    EXPECT_EQ(lc->skull->color, Util::GetColor("040522", 1));
  }
  // Six streets with two wins each.
  EXPECT_EQ(pd::saveData().hiddenLevelID, 12);
}

TEST_F(LevelCompleteTest, WinWithoutARunnerPaysAndGoesHome) {
  home->savedMoneyAmount = 250;
  lc->Open();
  const SaveData& s = pd::saveData();
  EXPECT_EQ(s.gold, 250);
  EXPECT_EQ(s.savedCount, 0);
  EXPECT_TRUE(s.safeHousePeoplePre.empty());
  EXPECT_TRUE(s.safeHousePeoplePreHair.empty());
  // FinishBar is due at 3 s; the two runs stop at 2.95 s and 3.05 s, on either side of it.
  Run(2.95);
  EXPECT_FALSE(GoingHome());
  Run(0.1);
  EXPECT_TRUE(GoingHome());
  EXPECT_FALSE(lc->speechBubble->activeSelf()) << "nobody to speak";
}

TEST_F(LevelCompleteTest, ADogSaysWoofAndLinesGoInTurn) {
  RunningMan* dog = Person("dog", 3, 1, true);
  dog->savedPath = "RunningDog";
  Seat(dog);
  lc->Open();
  // The dog still takes a place in the hair list, which keeps it in step with the others.
  EXPECT_EQ(pd::saveData().safeHousePeoplePreHair, std::vector<int32_t>{-1});
  Run(1.05);
  EXPECT_EQ(lc->speechTxt->text, "Woof");
  EXPECT_EQ(lc->speechStringLoc, 1);
  // A new survivor needs no new Open, because the seated one is looked up for each speech. The dog
  // used up the first line, so the man gets the second.
  Seat(Person("man"));
  lc->SpeakCharacter();
  EXPECT_EQ(lc->speechTxt->text, "My hero!");
  lc->SpeakCharacter();
  EXPECT_EQ(lc->speechTxt->text, "Thanks!");
}

TEST_F(LevelCompleteTest, OfferedGunWithoutKeptRoundsOpensTheOfferFirst) {
  eng::Object* popup = world.create("offer");
  // Hidden first, so that finding it active later shows that the offer was opened.
  popup->setActive(false);
  core->offer = popup->add<OfferPopup>();
  gv::tempOfferGunID = GunList::kLaserID;
  gv::laserRounds = 1;  // the last round is played now
  lc->Open();
  EXPECT_EQ(gv::laserRounds, 0);
  Run(3.05);
  EXPECT_TRUE(popup->activeSelf()) << "the offer after the level";
  EXPECT_FALSE(core->offer->isPre);
  EXPECT_FALSE(GoingHome());
  gv::tempOfferGunID = -1;  // declined: the offer hands back
  // With the offer passed over and nobody seated, the second call ends in Close.
  lc->CheckProgress();
  EXPECT_TRUE(GoingHome());
}

TEST_F(LevelCompleteTest, SquaresColourByStateAndOnlyTheCurrentPulses) {
  eng::Object* o = world.create("square");
  auto* sq = o->add<ProgressSquare>();
  // Placed on the square's own object, where SetSquareState looks for it.
  auto* img = o->add<eng::Image>();
  sq->bossBubble = world.create("bubble", o);
  sq->SetSquareState(2);
  EXPECT_EQ(img->color, Util::GetColor("FEFF00", 1));
  // One full tween length. From FEFF00 to FFFFFF it is mainly blue that changes, from 0 to 1, so
  // blue is the channel to check.
  Run(0.3);
  EXPECT_NEAR(img->color.b, 1.0f, 0.03f) << "towards white";
  sq->SetSquareState(1);
  EXPECT_EQ(img->color, Util::GetColor("FF7200", 1));
  EXPECT_FALSE(sq->bossBubble->activeSelf());
  // A pulse still running would have changed the colour by now.
  Run(0.2);
  EXPECT_EQ(img->color, Util::GetColor("FF7200", 1)) << "pulse stopped";
  sq->SetSquareState(0);
  EXPECT_EQ(img->color, Util::GetColor("909090", 1));
  EXPECT_TRUE(sq->bossBubble->activeSelf());
  // A state without a case must leave the colour alone.
  sq->SetSquareState(5);
  EXPECT_EQ(img->color, Util::GetColor("909090", 1));
}

}  // namespace
}  // namespace sr
