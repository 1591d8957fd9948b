// The street-end stops played in the main scene: the home screen hands the street's end over,
// the building rolls in, the stop's screen opens, and every choice is a press on a button that
// is on the screen (through the same input a finger uses), down to the hand-over to the map.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiInput.h"
#include "game/armoury/GunShopGame.h"
#include "game/armoury/GunShopUI.h"
#include "game/core/ButtonCore.h"
#include "game/core/Wiring.h"
#include "game/level/LevelRunner.h"
#include "game/level/Runner_SceneManager.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/safehouse/StorageUI.h"
#include "game/screens/FullSafePopup.h"
#include "game/screens/Home.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/RunningMan.h"
#include "game/city/City.h"
#include "game/services/TutorialManager.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// From the home screen to the stop's screen: 5 s of roll-in, 1.5 s of camera, the screen's
// cover fading for 0.3 s.
constexpr double kToScreen = 5.0 + 1.5 + 0.4;

// Plays the stops at the end of a street, the gun shop, the safe house and the storage room, by
// raising one of the gv flags and letting the home screen run its course. Arrive brings the scene
// to the open screen, Press and Tap act as the player, and ExpectStreetEnded compares the counters
// taken earlier with Now() and with the file on disk. The tests share the global save record and
// flags with the game, so a stop's starting values are set before Arrive. Simulated time decides
// what is on the screen, so the waits are part of what is tested.
class InterludeTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
    core_->tutorialManager->CloseTutorial();  // the first level's slow motion, as a first shot ends it
    // The one-time rating question and survey were answered long ago.
    pd::saveData().didAskRate = 1;
    pd::saveData().didAskSurvey = 1;
  }

  // The street's last level was won and the stop `flag` is due: the home screen takes over.
  void Arrive(int32_t& flag) {
    // A stop before this one ended on the city map: the next street begins from it.
    if (core_->city) {
      core_->PlayNextLevel();
      Frames(2);
    }
    // The flag has to be up before EnterHome, which acts on it. kToScreen comes to 6.9 s, 0.4 s
    // after the camera arrives at 6.5, so the 0.3 s fade is over and buttons can be pressed.
    flag = 1;
    core_->EnterHome();
    Seconds(kToScreen);
  }
  // A press on the topmost shown button carrying the command, as a touch; false when no such
  // button is on the screen.
  bool Press(const std::string& command) {
    eng::PointerHandler* h = world_.system<eng::UiInput>().findMatching(command);
    if (!h) return false;
    // The click is queued and delivered during the next frame, so a frame has to run before
    // returning. Tests also rely on the false result to prove that a button is not offered.
    world_.system<eng::UiInput>().queueEvent(*h, eng::PointerEventType::Click);
    Frames(1);
    return true;
  }
  // A tap on the screen point of an object (the overlay canvas places objects in pixels).
  void Tap(const eng::Object& o) {
    const eng::vec3 p = o.position();
    auto& ui = world_.system<eng::UiInput>();
    // Down and up are given before the frame runs, so it is one short tap. It goes by position and
    // hits whatever lies there, unlike Press, which looks a command up.
    ui.pointerDown(0, eng::vec2(p.x, p.y));
    ui.pointerUp(0, eng::vec2(p.x, p.y));
    Frames(1);
  }
  size_t Logged(const std::string& name) const { return Events("design", name).size(); }

  struct Counters {
    int32_t street, total, city;
  };
  static Counters Now() {
    const SaveData& s = pd::saveData();
    return {s.currentStreet, s.totalStreetCount, s.cityProgress};
  }
  // The stop is over: its screen and room are gone, the street counters moved on by one and
  // the written record holds them.
  void ExpectStreetEnded(const Counters& before, const eng::Component* screen) {
    EXPECT_FALSE(screen->object()->activeSelf());
    const Counters now = Now();
    EXPECT_EQ(now.street, before.street + 1);
    EXPECT_EQ(now.total, before.total + 1);
    EXPECT_EQ(now.city, before.city + 1);
    // Read back from disk, so the counters must have been written at the hand-over, not merely
    // changed in memory.
    const SaveData file = ReadSave();
    EXPECT_EQ(file.currentStreet, now.street) << "saved at the hand-over";
    EXPECT_EQ(file.totalStreetCount, now.total);
    EXPECT_EQ(file.cityProgress, now.city);
    ASSERT_TRUE(core_->city) << "handed over to the city map";
    EXPECT_TRUE(core_->city->isComplete);
    // The sum is 0 when all four stop flags are down, so a leftover one of any kind is caught.
    EXPECT_EQ(gv::isBoss + gv::isGunShop + gv::isSafeHouse + gv::isStorage, 0) << "the flags are cleared";
    EXPECT_FALSE(core_->levelRunner) << "the street level is cleared";
    EXPECT_EQ(MissingCollaborators(), 0u);
  }

  // Queues people as the level complete screen does: template and looks in the six lists.
  static void Queue(const std::string& who, int32_t hair = -1, int32_t dress = -1) {
    // Index i of the six lists describes one person, so they must grow together. dress also fills
    // the shirt entry; pants and hat get -1. Queue("RunningWoman", 1, 2) adds hair 1, dress 2,
    // shirt 2.
    SaveData& s = pd::saveData();
    s.safeHousePeoplePre.push_back(who);
    s.safeHousePeoplePreHair.push_back(hair);
    s.safeHousePeoplePreDress.push_back(dress);
    s.safeHousePeoplePreShirt.push_back(dress);
    s.safeHousePeoplePrePants.push_back(-1);
    s.safeHousePeoplePreHat.push_back(-1);
  }
  static void Residents(int n) {
    SaveData& s = pd::saveData();
    for (int i = 0; i < n; ++i) {
      s.safeHousePeople.push_back("RunningMan");
      for (auto* l : {&s.safeHousePeopleHair, &s.safeHousePeopleDress, &s.safeHousePeopleHat, &s.safeHousePeoplePants,
                      &s.safeHousePeopleShirt})
        l->push_back(-1);
      s.jobsTracker.push_back(1);
    }
  }
  static void ExpectResidentListsParallel() {
    const SaveData& s = pd::saveData();
    // safeHousePeople sets the length that the five look lists and the jobs must match; a list of
    // another length would pair people with the wrong looks or jobs.
    const size_t n = s.safeHousePeople.size();
    for (const auto* l : {&s.safeHousePeopleHair, &s.safeHousePeopleDress, &s.safeHousePeopleHat,
                          &s.safeHousePeoplePants, &s.safeHousePeopleShirt, &s.jobsTracker})
      EXPECT_EQ(l->size(), n);
  }
  RunningMan* PersonInRoom() const {
    SafeHouseUI* ui = core_->safeHouse.get();
    return ui && ui->main3D ? ui->main3D->person.get() : nullptr;
  }
  // From a person entering the room to the job buttons in place.
  void WaitForButtons() { Seconds(0.8); }
};

// --- the gun shop ---

TEST_F(InterludeTest, HomeRollsTheShopInAndTheCameraTurnsToIt) {
  // Enters the home screen by hand instead of through Arrive, since the test looks at the moments
  // on the way. By the running total the home screen is gone at 1.05 s, the shop has parked at
  // 5.05 and its shutter is up at 6.05.
  gv::isGunShop = 1;
  core_->EnterHome();
  LevelRunner* lr = core_->levelRunner.get();
  ASSERT_TRUE(lr && lr->gunShop);
  GunShopGame* front = lr->gunShop.get();
  EXPECT_FLOAT_EQ(front->object()->localPosition().x, 20.0f) << "starts up the street";
  EXPECT_TRUE(front->gunShopSign->activeSelf());
  EXPECT_FALSE(front->storageSign->activeSelf());
  Seconds(1.05);
  EXPECT_FALSE(core_->home->object()->activeSelf()) << "BeginGuns after 1 s";
  Seconds(4.0);
  EXPECT_NEAR(front->object()->localPosition().x, 0.39f, 1e-3f);
  EXPECT_TRUE(front->doors[0]->activeSelf());
  Seconds(1.0);
  EXPECT_NEAR(front->door->localPosition().y, 3.82f, 1e-3f) << "the shutter went up";
  EXPECT_FALSE(front->doors[0]->activeSelf());
  EXPECT_FALSE(front->doors[1]->activeSelf());
  // This wait and the next sit on either side of the camera's arrival at 6.5 s: at 6.4 it is still
  // turning and the screen is closed, at 6.6 the screen is open.
  Seconds(0.35);
  EXPECT_GT(core_->cameraMover->localPosition().x, 5.5f) << "turning to the shop";
  EXPECT_FALSE(core_->gunShop->object()->activeSelf()) << "the screen opens as the camera arrives";
  Seconds(0.2);
  EXPECT_TRUE(core_->gunShop->object()->activeSelf());
  EXPECT_FLOAT_EQ(core_->cameraMover->localPosition().x, Core::kStreetCamPos.x) << "back in the street pose";
  EXPECT_FALSE(core_->sceneManager->object()->activeSelf()) << "the showroom replaces the street";
  EXPECT_TRUE(core_->gunShop->main3D);
}

TEST_F(InterludeTest, ShopRotationComesRoundOnTheSixthVisit) {
  struct Pair {
    const char* left;
    const char* price;
    const char* right;
  };
  const Pair pairs[] = {{"Kolt 45", "$100", "AK-57"},     {"Rifle", "$2000", "Assault"},
                        {"Launcher", "$2500", "Tactical SG"}, {"Repeater", "$1650", "Machine Gun"},
                        {"SMG", "$3850", "Mini-Gun"},    {"Kolt 45", "$100", "AK-57"}};
  pd::saveData().hiddenLevelID = 20;  // past the early game: the way out is offered
  GunShopUI* shop = core_->gunShop.get();
  for (int visit = 0; visit < 6; ++visit) {
    SCOPED_TRACE(visit);
    const Counters before = Now();
    Arrive(gv::isGunShop);
    ASSERT_TRUE(shop->object()->activeSelf());
    EXPECT_EQ(shop->gunBtn0->nameTxt->text, pairs[visit].left);
    EXPECT_EQ(shop->gunBtn0->priceTxt->text, pairs[visit].price);
    EXPECT_EQ(shop->gunBtn1->nameTxt->text, pairs[visit].right);
    EXPECT_EQ(shop->gun0->activeGun, shop->gunBtn0->gunID) << "the model on display";
    EXPECT_EQ(shop->gun1->activeGun, shop->gunBtn1->gunID);
    EXPECT_FALSE(Press("gunsNoThanks")) << "the way out comes after 2 s";
    Seconds(2.0);
    ASSERT_TRUE(Press("gunsNoThanks"));
    ExpectStreetEnded(before, shop);
    // The saved visit counter wraps at five: visit 4 leaves 0 and visit 5, which showed the first
    // pair again, leaves 1.
    EXPECT_EQ(pd::saveData().gunShopVisit, (visit + 1) % 5);
    gv::isGunShop = 0;  // the city map clears the flags
  }
}

TEST_F(InterludeTest, FirstShopTopsMoneyUpAndBuyingWithTheExactPriceLeavesNothing) {
  SaveData& s = pd::saveData();
  // 30 is below the $100 of the first shop's left gun. The visit lifts the money to exactly 100,
  // which lets the purchase below end at 0 instead of at a remainder.
  s.gold = 30;
  s.hiddenLevelID = 2;
  const Counters before = Now();
  Arrive(gv::isGunShop);
  GunShopUI* shop = core_->gunShop.get();
  EXPECT_EQ(s.gold, 100) << "the first shop's left gun is always affordable";
  EXPECT_TRUE(shop->gunBtn0->btnHit->object()->activeSelf());
  EXPECT_FALSE(shop->gunBtn0->noBuy->activeSelf());
  // 3 s is past the 2 s after which the way out shows on later levels, so its absence here is a
  // rule of the early first visit and not a matter of timing.
  Seconds(3);
  EXPECT_FALSE(shop->noThanksBtn->activeSelf()) << "no way out of an early first visit";
  ASSERT_TRUE(Press("chooseGun0"));
  EXPECT_EQ(s.gold, 0);
  EXPECT_EQ(s.currentGun, 12);
  EXPECT_EQ(s.gunStatus[12], 1);
  EXPECT_EQ(ReadSave().currentGun, 12) << "written at once";
  EXPECT_EQ(Logged("GunShop_CashGun"), 1u);
  Seconds(1.05);
  ExpectStreetEnded(before, shop);
  EXPECT_EQ(s.gunShopVisit, 1);
}

TEST_F(InterludeTest, MoneyCardIsPressableExactlyWhenAffordable) {
  SaveData& s = pd::saveData();
  s.gunShopVisit = 1;  // the Rifle, $2000
  // The two sides of the price: one dollar short the card is blocked, and with exactly 2000 it
  // sells and leaves 0.
  for (int64_t gold : {1999, 2000}) {
    SCOPED_TRACE(gold);
    s.gold = gold;
    gv::isGunShop = 0;
    Arrive(gv::isGunShop);
    GunShopUI* shop = core_->gunShop.get();
    EXPECT_EQ(s.gold, gold) << "only the first visit tops the money up";
    EXPECT_EQ(shop->gunBtn0->noBuy->activeSelf(), gold < 2000);
    if (gold < 2000) {
      EXPECT_FALSE(Press("chooseGun0"));
      Seconds(2.0);
      ASSERT_TRUE(Press("gunsNoThanks"));
      // Declining still ends the visit and moves the counter to 2, so it is put back to have the
      // Rifle offered again with the full price at hand.
      s.gunShopVisit = 1;
    } else {
      ASSERT_TRUE(Press("chooseGun0"));
      EXPECT_EQ(s.gold, 0);
      EXPECT_EQ(s.currentGun, 8);
    }
  }
}

TEST_F(InterludeTest, RewardedGunAndOnlyTheFirstDecisionIsLogged) {
  SaveData& s = pd::saveData();
  s.hiddenLevelID = 20;
  Arrive(gv::isGunShop);
  ASSERT_TRUE(Press("chooseGun1"));
  EXPECT_EQ(s.currentGun, 11) << "the AK-57, through the rewarded action";
  EXPECT_EQ(s.gunStatus[11], 1);
  EXPECT_FALSE(core_->gunShop->gunBtn1->object()->activeSelf());
  Seconds(1.05);
  EXPECT_FALSE(core_->gunShop->object()->activeSelf());
  gv::isGunShop = 0;
  // Later decisions of any kind are not logged again.
  Arrive(gv::isGunShop);
  // This visit ends with a refusal, a different decision from the first; its count staying at 0
  // below shows that the first decision silences the other kinds too.
  Seconds(2.0);
  ASSERT_TRUE(Press("gunsNoThanks"));
  EXPECT_EQ(Logged("GunShop_RewardGun"), 1u);
  EXPECT_EQ(Logged("GunShop_NoThanks"), 0u);
  EXPECT_EQ(Logged("GunShop_CashGun"), 0u);
  EXPECT_EQ(s.didFirstGunShop, 1);
}

// --- the safe house ---

TEST_F(InterludeTest, HiringWithRoomThenFullHouseRewardMakesRoom) {
  SaveData& s = pd::saveData();
  Residents(2);
  Queue("RunningWoman", 1, 2);
  Queue("RunningMan", 0, 1);
  const Counters before = Now();
  Arrive(gv::isSafeHouse);
  SafeHouseUI* ui = core_->safeHouse.get();
  WaitForButtons();
  EXPECT_EQ(ui->subTitleTxt->text, "1/2");
  ASSERT_TRUE(Press("pickJob1"));
  EXPECT_EQ(s.safeHousePeople.size(), 3u) << "room for one more";
  EXPECT_EQ(s.safeHousePeople.back(), "RunningWoman");
  EXPECT_EQ(s.safeHousePeopleDress.back(), 2) << "her look comes with her";
  EXPECT_EQ(s.jobsTracker.back(), 1) << "House Cleaner";
  Seconds(1.5);
  WaitForButtons();
  EXPECT_EQ(ui->subTitleTxt->text, "2/2");
  ASSERT_TRUE(Press("pickJob1"));
  EXPECT_EQ(s.safeHousePeople.size(), 3u) << "the house is full";
  EXPECT_TRUE(core_->fullSafe->object()->activeSelf());
  EXPECT_FALSE(ui->btnHolder->activeSelf());
  ASSERT_TRUE(Press("fullSafeYes"));
  // The reward raises the limit from 3 to 8, by the 5 in upgrade1, so the same press that was
  // turned away now hires.
  EXPECT_EQ(s.upgrade1, 5);
  EXPECT_EQ(gv::GetMaxValue(), 8);
  EXPECT_FALSE(core_->fullSafe->object()->activeSelf());
  ASSERT_TRUE(Press("pickJob1")) << "the buttons are back";
  EXPECT_EQ(s.safeHousePeople.size(), 4u);
  // The refused press used up neither the person nor the offer: the one turned away is still there
  // and gets the job that was on the button.
  EXPECT_EQ(s.jobsTracker.back(), 3) << "Toilet Scrubber, the next basic job";
  ExpectResidentListsParallel();
  Seconds(1.5 + 0.69 + 0.3 + 1.0);
  ExpectStreetEnded(before, ui);
  EXPECT_TRUE(s.safeHousePeoplePre.empty());
  EXPECT_TRUE(s.safeHousePeoplePreDress.empty());
}

TEST_F(InterludeTest, RewardedJobPastCapacityAndTheFullHouseDeclined) {
  SaveData& s = pd::saveData();
  // Three residents already fill the house, so the rewarded job takes it to 4, one past the limit,
  // and the basic job for the next person runs into the full house.
  Residents(3);
  Queue("RunningKid");
  Queue("RunningGirl");
  Arrive(gv::isSafeHouse);
  WaitForButtons();
  ASSERT_TRUE(Press("pickJob0"));
  EXPECT_EQ(s.safeHousePeople.size(), 4u) << "the top job needs no room";
  EXPECT_GT(static_cast<int>(s.safeHousePeople.size()), gv::GetMaxValue());
  EXPECT_EQ(s.jobsTracker.back(), 0) << "Assault Rifle Guard";
  EXPECT_EQ(ReadSave().safeHousePeople.size(), 4u) << "a reward saves the record";
  Seconds(1.5);
  WaitForButtons();
  ASSERT_TRUE(Press("pickJob1"));
  Seconds(0.6);
  ASSERT_TRUE(Press("fullSafeNo"));
  EXPECT_EQ(s.safeHousePeople.size(), 4u) << "sent away";
  EXPECT_FALSE(core_->fullSafe->object()->activeSelf());
  ExpectResidentListsParallel();
}

TEST_F(InterludeTest, PressesWhilePeopleWalkAreIgnored) {
  SaveData& s = pd::saveData();
  Queue("RunningMan");
  Queue("RunningWoman");
  gv::isSafeHouse = 1;
  core_->EnterHome();
  // 6.6 s is just past the camera's arrival at 6.5 and short of Arrive's 6.9: the person is in the
  // room but the buttons have not come up.
  Seconds(6.6);
  SafeHouseUI* ui = core_->safeHouse.get();
  ASSERT_TRUE(PersonInRoom());
  // Still walking in: the job buttons are not up yet.
  EXPECT_FALSE(ui->allowSelect);
  // Calls the router directly, because Press would find no button and prove nothing about the
  // screen's own guard, allowSelect.
  core_->ButtonClick("pickJob1", nullptr);
  core_->ButtonClick("pickJob0", nullptr);
  EXPECT_TRUE(s.safeHousePeople.empty());
  WaitForButtons();
  ASSERT_TRUE(Press("pickJob1"));
  // Walking out: a second press, even one that reaches the router, hires nobody else.
  core_->ButtonClick("pickJob1", nullptr);
  core_->ButtonClick("pickJob0", nullptr);
  Frames(2);
  // Both presses during the walk out were dropped: pickJob0 would have added a job 0, but the list
  // holds the single 1.
  EXPECT_EQ(s.safeHousePeople.size(), 1u);
  EXPECT_EQ(s.jobsTracker, std::vector<int32_t>{1});
}

TEST_F(InterludeTest, PeopleComeInWithTheirNamesAndLooks) {
  SaveData& s = pd::saveData();
  Queue("RunningDog");
  Queue("RunningWoman", 1, 3);
  Arrive(gv::isSafeHouse);
  SafeHouseUI* ui = core_->safeHouse.get();
  RunningMan* dog = PersonInRoom();
  ASSERT_TRUE(dog);
  EXPECT_TRUE(dog->isDog);
  EXPECT_EQ(dog->savedPath, "RunningDog");
  WaitForButtons();
  EXPECT_EQ(ui->nameTxt->text, "Dog");
  EXPECT_TRUE(ui->nameTxt->object()->activeSelf());
  // The first visit's offers start both rotations.
  EXPECT_EQ(ui->btn0Txt->text, "Assault Rifle Guard");
  EXPECT_EQ(ui->btn0Txt2->text, "$10 per min");
  EXPECT_EQ(ui->btn1Txt->text, "House Cleaner");
  EXPECT_EQ(ui->btn1Txt2->text, "$1 per min");
  ASSERT_TRUE(Press("pickJob1"));
  Seconds(1.5);
  RunningMan* woman = PersonInRoom();
  ASSERT_TRUE(woman && woman != dog);
  ASSERT_TRUE(woman->dress && !woman->randomClothesColors.empty());
  // Her queued dress index is 3, so at least four colors are needed before index 3 is read below;
  // slot 1 of the mesh must be that very material.
  ASSERT_GT(woman->randomClothesColors.size(), 3u);
  eng::Object* mesh = woman->dress->find("mesh");
  ASSERT_TRUE(mesh && mesh->get<eng::MeshRenderer>());
  const auto& slots = mesh->get<eng::MeshRenderer>()->sharedMaterials();
  ASSERT_GE(slots.size(), 2u);
  EXPECT_EQ(slots[1], woman->randomClothesColors[3]) << "the dress she wore on the street";
  EXPECT_EQ(gv::savedHairID, 1) << "and her hair";
  WaitForButtons();
  EXPECT_NE(ui->nameTxt->text, "");
  EXPECT_EQ(ui->btn0Txt->text, "Supplies Scavenger");
  EXPECT_EQ(ui->btn1Txt->text, "Toilet Scrubber");
  // Both rotations step once per person shown, not per job taken: two people were offered jobs, so
  // both stand at 2 although no rewarded job was picked.
  EXPECT_EQ(s.rewardJobLoc, 2);
  EXPECT_EQ(s.basicJobLoc, 2);
}

TEST_F(InterludeTest, EmptyQueueClosesAfterTheFade) {
  const Counters before = Now();
  Arrive(gv::isSafeHouse);
  SafeHouseUI* ui = core_->safeHouse.get();
  EXPECT_TRUE(ui->object()->activeSelf());
  // With nobody queued there is nothing to press; the stop ends by itself within 0.7 s and still
  // counts as a finished street.
  Seconds(0.7);
  ExpectStreetEnded(before, ui);
}

// --- the storage room ---

int32_t TableValue(int32_t id) { return ChestBtn::kPrizeValues[static_cast<size_t>(id)]; }

TEST_F(InterludeTest, AllSixCratesPayTheTableWithTheBestAtFiveHundred) {
  SaveData& s = pd::saveData();
  s.gold = 40;
  const Counters before = Now();
  Arrive(gv::isStorage);
  StorageUI* st = core_->storageShop.get();
  ASSERT_EQ(st->chestBtn.size(), 6u);
  EXPECT_EQ(st->chooseTxt->text, "TAKE SUPPLIES");
  int32_t bestId = -1;
  for (auto& b : st->chestBtn)
    if (b->isBest) bestId = b->myID;
  ASSERT_NE(bestId, -1);
  EXPECT_TRUE(st->storageBest->child(bestId)->activeSelf());
  EXPECT_FALSE(Press("storageChestReward")) << "the first crate is free";
  ASSERT_TRUE(Press("storageChest"));
  EXPECT_EQ(st->chooseTxt->text, "TAKE MORE?");
  EXPECT_FALSE(Press("storageChest")) << "the others are rewarded now";
  for (int i = 1; i < 6; ++i) {
    Seconds(0.5);
    ASSERT_TRUE(Press("storageChestReward")) << i;
  }
  // The table adds up to 525; the best crate pays 500 in place of its own entry. If that entry
  // were 75, the six would pay 525 - 75 + 500 = 950 and the gold would be 990.
  const int64_t total = 25 + 50 + 75 + 100 + 150 + 125 - TableValue(bestId) + 500;
  EXPECT_EQ(s.gold, 40 + total);
  EXPECT_EQ(ReadSave().gold, 40 + total) << "each crate is saved as it opens";
  // This wait and the one of 0.2 s bracket the closing, which comes between 1.9 and 2.1 s after
  // the sixth crate.
  Seconds(1.9);
  EXPECT_TRUE(st->object()->activeSelf());
  EXPECT_FALSE(st->noThanksBtn->activeSelf()) << "no way out offered after the sixth";
  Seconds(0.2);
  ExpectStreetEnded(before, st);
}

TEST_F(InterludeTest, FreeCrateCanBeTheBestAndAnOpenedCrateTakesNoPress) {
  SaveData& s = pd::saveData();
  Arrive(gv::isStorage);
  StorageUI* st = core_->storageShop.get();
  ChestBtn* best = nullptr;
  for (auto& b : st->chestBtn)
    if (b->isBest) best = b.get();
  ASSERT_TRUE(best);
  const eng::Object& spot = *best->chestHit;
  // Copied before the tap, because the hit area is switched off once the crate opens; the second
  // tap below reuses these coordinates.
  const eng::vec3 where = spot.position();
  Tap(spot);
  EXPECT_EQ(s.gold, 500) << "the free crate was the best one";
  EXPECT_TRUE(best->opened);
  EXPECT_FALSE(best->chestHit->activeSelf());
  EXPECT_TRUE(best->chestObj->chestRewardObj->activeSelf()) << "its prize is shown in the room";
  EXPECT_TRUE(best->rewardTxt->object()->activeSelf());
  // The same spot again: nothing to press there any more.
  auto& ui = world_.system<eng::UiInput>();
  ui.pointerDown(0, eng::vec2(where.x, where.y));
  ui.pointerUp(0, eng::vec2(where.x, where.y));
  Frames(1);
  EXPECT_EQ(s.gold, 500);
  EXPECT_EQ(st->chestOpenCount, 1);
  // The way out shows 2 s after the first crate and leaves like any stop.
  EXPECT_FALSE(st->noThanksBtn->activeSelf());
  Seconds(2.0);
  const Counters before = Now();
  ASSERT_TRUE(Press("storageNoThanks"));
  ExpectStreetEnded(before, st);
}

TEST_F(InterludeTest, DamagedSavedListsAreRepairedBeforeTheHiring) {
  SaveData d;
  d.firstOpen = false;
  d.safeHousePeople = {"RunningMan", "RunningRobot"};
  d.safeHousePeopleHair = {0};
  d.safeHousePeopleDress = {1, 2, 3, 4};
  d.jobsTracker = {42};
  d.safeHousePeoplePre = {"RunningGirl", "NoSuchPerson", "RunningDog"};
  d.safeHousePeoplePreHair = {1};
  d.safeHousePeoplePreDress = {2, 2, 2, 2, 2};
  WriteSave(d);
  // Boots again as a new process would: the world, run state and in-memory record are dropped, so
  // what the checks see comes from the file written above.
  world_.clear();
  resetRunState();
  pd::saveData() = SaveData{};
  core_ = BuildMainScene(world_, LaunchOptions{});
  Boot();
  SaveData& s = pd::saveData();
  ExpectResidentListsParallel();
  EXPECT_EQ(s.jobsTracker[0], 9) << "a job past the catalogue moves to the nearest one";
  EXPECT_EQ(s.safeHousePeople[1], "RunningMan");
  EXPECT_EQ(s.safeHousePeoplePreDress.size(), s.safeHousePeoplePre.size());
  EXPECT_EQ(s.safeHousePeoplePre[1], "RunningMan");
  // The hiring then runs its course with the repaired lists.
  Arrive(gv::isSafeHouse);
  // The rewarded job needs no room, so all three are hired on top of the two residents, 5 in a
  // house for 3.
  for (int i = 0; i < 3; ++i) {
    WaitForButtons();
    ASSERT_TRUE(Press("pickJob0")) << i;
    Seconds(1.5);
  }
  EXPECT_EQ(s.safeHousePeople.size(), 5u);
  ExpectResidentListsParallel();
  // Index 2 is the first person hired, queued with dress 2. The damaged list held 3 at that index,
  // so this also shows the surplus entries were cut before the hiring.
  EXPECT_EQ(s.safeHousePeopleDress[2], 2);
}

// --- quitting halfway ---

TEST_F(InterludeTest, HiringInterruptedByQuittingResumesFromTheSavedRecord) {
  Residents(1);
  Queue("RunningGirl", 1, 2);
  Queue("RunningKid", 0, 1);
  pd::save();
  Arrive(gv::isSafeHouse);
  WaitForButtons();
  ASSERT_TRUE(Press("pickJob0"));  // saved by the reward
  Seconds(0.5);
  // The game is killed here: only the file survives.
  world_.clear();
  resetRunState();
  pd::saveData() = SaveData{};
  core_ = BuildMainScene(world_, LaunchOptions{});
  Boot();
  SaveData& s = pd::saveData();
  // The hire and the removal from the queue went into the same save; a file with just one of them
  // would offer the girl twice or lose her.
  EXPECT_EQ(s.safeHousePeople, (std::vector<std::string>{"RunningMan", "RunningGirl"})) << "hired once";
  EXPECT_EQ(s.safeHousePeoplePre, std::vector<std::string>{"RunningKid"}) << "still waiting";
  EXPECT_EQ(s.safeHousePeoplePreDress, std::vector<int32_t>{1});
  EXPECT_EQ(s.totalStreetCount, 0) << "the street did not end";
  ASSERT_TRUE(core_->levelRunner) << "the game starts a street level, as on every start";
  // The next visit offers the one still waiting.
  Arrive(gv::isSafeHouse);
  WaitForButtons();
  // The count covers those still waiting, so the new visit starts over at 1/1 rather than going on
  // at 2/2.
  EXPECT_EQ(core_->safeHouse->subTitleTxt->text, "1/1");
  ASSERT_TRUE(Press("pickJob1"));
  EXPECT_EQ(s.safeHousePeople.back(), "RunningKid");
  EXPECT_EQ(s.safeHousePeopleDress.back(), 1);
  ExpectResidentListsParallel();
}

TEST_F(InterludeTest, ShopInterruptedByQuittingOffersTheSamePairAgain) {
  SaveData& s = pd::saveData();
  s.hiddenLevelID = 20;
  s.gunShopVisit = 2;
  pd::save();
  Arrive(gv::isGunShop);
  // The world is torn down right after this, before the 1.05 s in which a purchase closes the
  // shop, so the gun is in the file but the visit counter has not moved.
  ASSERT_TRUE(Press("chooseGun1"));  // the Tactical SG, saved at once
  world_.clear();
  resetRunState();
  pd::saveData() = SaveData{};
  core_ = BuildMainScene(world_, LaunchOptions{});
  Boot();
  EXPECT_EQ(pd::saveData().currentGun, 3);
  EXPECT_EQ(pd::saveData().gunStatus[3], 1);
  EXPECT_EQ(pd::saveData().gunShopVisit, 2) << "the visit was not finished";
  Arrive(gv::isGunShop);
  EXPECT_EQ(core_->gunShop->gunBtn0->nameTxt->text, "Launcher");
}

}  // namespace
}  // namespace sr
