// The guns menu, the vehicles menu and the laser offer in the booted main scene, pressed
// through the router as a finger presses them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/armoury/GunContainer.h"
#include "game/armoury/GunList.h"
#include "game/armoury/GunsMenu.h"
#include "game/armoury/MiniCar.h"
#include "game/armoury/Vehicle.h"
#include "game/armoury/VehicleMenu.h"
#include "game/combat/Gun.h"
#include "game/combat/TouchDragger.h"
#include "game/enemies/Zombie.h"
#include "game/core/ButtonCore.h"
#include "game/level/LevelRunner.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/OfferPopup.h"
#include "game/services/TutorialManager.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Drives the armoury menus and the laser offer in a loaded main scene, finding buttons by their
// command string and calling the pointer handlers on them. The tests change the shared save record
// or the gv state, open a screen or start a level through core_, press buttons, then check labels,
// active flags, the save and the count of level starts in the log. OfferCycleTest extends the same
// fixture with winning and moving on to the next level. A save edit has to come before the opening
// that should show it, and after the scene has booted.
class ArmouryTest : public test::SceneFixture {
 protected:
  // The active button carrying the command, optionally the one under an object.
  ButtonCore* Find(const std::string& command, const eng::Object* under = nullptr) {
    ButtonCore* found = nullptr;
    world_.forEachComponent([&](eng::Component& c) {
      auto* b = dynamic_cast<ButtonCore*>(&c);
      // Inactive buttons count as absent, which is how the tests tell that something cannot be
      // pressed.
      if (!b || b->buttonID != command || !b->object()->activeInHierarchy()) return;
      // Matches a button on the object itself or on its direct child; one nested deeper is not
      // found.
      if (under && b->object()->parent() != under && b->object() != under) return;
      // A later match replaces an earlier one, so a command shared by several active buttons needs
      // the under argument to pick one.
      found = b;
    });
    return found;
  }
  void Press(const std::string& command, const eng::Object* under = nullptr) {
    ButtonCore* b = Find(command, under);
    // A failed assertion leaves Press but not the calling test, which goes on with its own checks.
    ASSERT_NE(b, nullptr) << command;
    b->OnPointerDown();
    b->OnPointerUp();
    b->OnPointerClick();
    // Callers check the result after this frame, not straight after the click.
    Frames(1);
  }
  // Looks the button up by its id, not its position, and skips empty slots. It returns null for an
  // id without a button, so pass ids that the menu shows.
  GunMenuBtn* GunButton(int id) {
    for (auto& b : core_->gunMenu->gunsDisplay)
      if (b && b->myID == id) return b.get();
    return nullptr;
  }
  // Booting starts a level too, so tests compare this with an earlier count, not with a fixed
  // number.
  size_t LevelStarts() const { return log_.count("== INIT LEVEL"); }
};

// --- guns menu ---

TEST_F(ArmouryTest, GunsMenuSelectsWithoutStartingAndPlaysOnTheSelectedGunAgain) {
  // This is a reference to the live record, so later presses show up in s without fetching it
  // again.
  SaveData& s = pd::saveData();
  Boot();
  // The index is the gun id: 0, 3 and 9 are owned, and these are the ones the test presses or
  // starts on.
  s.gunStatus = {1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  s.currentGun = 3;
  const size_t starts = LevelStarts();
  core_->OpenGunMenu();
  GunsMenu* menu = core_->gunMenu.get();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->object()->activeSelf());
  EXPECT_EQ(LevelStarts(), starts) << "opening selects the current gun, it does not play";
  EXPECT_EQ(menu->gunNameTxt->text, "Tactical SG");
  EXPECT_EQ(menu->gunPowerTxt->text, "High");
  EXPECT_EQ(menu->gunPowerTxt->color, Util::GetColor("2FFF00"));
  EXPECT_EQ(menu->gunSpeedTxt->text, "Medium");
  EXPECT_EQ(menu->gunAmmoTxt->text, "16");
  ASSERT_EQ(menu->gunsDisplay.size(), GunList::guns.size());
  EXPECT_TRUE(GunButton(3)->highlight->activeSelf());
  EXPECT_EQ(Events("design", "FirstGunMenuEnter").size(), 1u);

  // Another owned gun: selected and saved, the menu stays.
  Press("gunMenuBtn", GunButton(0)->object());
  EXPECT_EQ(s.currentGun, 0);
  // The live record alone would not show whether the press saved, hence the second check through
  // ReadSave.
  EXPECT_EQ(ReadSave().currentGun, 0);
  EXPECT_TRUE(GunButton(0)->highlight->activeSelf());
  EXPECT_FALSE(GunButton(3)->highlight->activeSelf());
  EXPECT_EQ(menu->gunSpeedTxt->text, "Very Slow");
  EXPECT_TRUE(menu->object()->activeSelf());

  // The laser reads "-" for its ammo.
  Press("gunMenuBtn", GunButton(9)->object());
  EXPECT_EQ(menu->gunAmmoTxt->text, "-");

  // The highlighted gun again: the menu closes and the street starts.
  const eng::Ref<GunsMenu> held(menu);
  // The press destroys the menu, so the raw menu pointer must not be used after it; the Ref can
  // still be tested.
  Press("gunMenuBtn", GunButton(9)->object());
  EXPECT_FALSE(held) << "left by playing, the menu goes: the next visit builds a new one";
  EXPECT_EQ(LevelStarts(), starts + 1);
  EXPECT_EQ(s.currentGun, 9);
  EXPECT_EQ(Find("closeGuns"), nullptr);
}

TEST_F(ArmouryTest, GunsNotOwnedAreBlackAndCannotBePressed) {
  Boot();
  pd::saveData().gunStatus = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  core_->OpenGunMenu();
  GunsMenu* menu = core_->gunMenu.get();
  // Ids 0 and 12 are the two ends of the ownership list and owned; 5 lies between them and is not.
  for (int id : {0, 5, 12}) {
    SCOPED_TRACE(id);
    GunMenuBtn* b = GunButton(id);
    const bool owned = id != 5;
    EXPECT_EQ(b->btnHit->activeSelf(), owned);
    EXPECT_EQ(Find("gunMenuBtn", b->object()) != nullptr, owned);
    eng::Object* model = b->gunContainer->GetGun();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeSelf());
    const auto& slots = model->get<eng::MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(slots.size(), 3u);
    // Compares two truths for each slot: a locked gun must have the black material in all three,
    // an owned gun in none.
    for (const auto& m : slots) EXPECT_EQ(m == menu->blackMat, !owned);
  }
  Press("closeGuns");
  EXPECT_EQ(core_->gunMenu.get(), nullptr) << "closing destroys the menu";
  core_->OpenGunMenu();
  EXPECT_EQ(Events("design", "FirstGunMenuEnter").size(), 1u) << "only the first opening ever";
}

TEST_F(ArmouryTest, EveryGunShowsItsNameAndStatBands) {
  Boot();
  pd::saveData().gunStatus.assign(GunList::guns.size(), 1);
  // Gun 12 has no row below, so the first press is a new selection. Pressing the gun that is
  // already selected would start the street and destroy the menu in mid-loop; for the same reason
  // no id may appear in two rows running.
  pd::saveData().currentGun = 12;
  core_->OpenGunMenu();
  GunsMenu* menu = core_->gunMenu.get();
  struct Row {
    int id;
    const char* name;
    const char* power;
    const char* powerHex;
    const char* speed;
    const char* speedHex;  // null: the label keeps its colour
    const char* ammo;
  };
  const Row rows[] = {
      {0, "Pistol", "Low", "FF0007", "Very Slow", "FF0007", "12"},
      {1, "Launcher", "Medium", "FF9200", "Fast", "FF9200", "10"},
      {2, "SMG", "Low", "FF0007", "Very Fast", "2FFF00", "35"},
      {3, "Tactical SG", "High", "2FFF00", "Medium", "FF9200", "16"},
      {4, "Assault", "Low", "FF0007", "Very Fast", "2FFF00", "35"},
      {6, "Repeater", "Low", "FF0007", "Medium", "FF9200", "30"},
      {8, "Rifle", "Low", "FF0007", "Slow", "FF0007", "16"},
      {9, "Laser", "Low", "FF0007", "Fast", "FF9200", "-"},
      {10, "Mini-Gun", "Low", "FF0007", "Hyper Fast", nullptr, "60"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Taken before the press for the row without a speed colour. Mini-Gun follows Laser, so its
    // label must still have Laser's FF9200; moving the rows changes which colour is expected.
    const eng::vec4 speedBefore = menu->gunSpeedTxt->color;
    Press("gunMenuBtn", GunButton(r.id)->object());
    EXPECT_EQ(menu->gunNameTxt->text, r.name);
    EXPECT_EQ(menu->gunPowerTxt->text, r.power);
    EXPECT_EQ(menu->gunPowerTxt->color, Util::GetColor(r.powerHex));
    EXPECT_EQ(menu->gunSpeedTxt->text, r.speed);
    EXPECT_EQ(menu->gunSpeedTxt->color, r.speedHex ? Util::GetColor(r.speedHex) : speedBefore);
    EXPECT_EQ(menu->gunAmmoTxt->text, r.ammo);
    EXPECT_EQ(menu->activeGun->activeGun, r.id) << "the big model";
  }
}

// --- vehicles ---

TEST_F(ArmouryTest, TheSecondVehicleCostsTwoThousand) {
  // Tries both sides of the price: 1999 is refused and nothing changes, 2000 buys and leaves 0.
  for (const int64_t gold : {int64_t{1999}, int64_t{2000}}) {
    SCOPED_TRACE(gold);
    // The second round reuses the booted scene, so vehicle and gold are set again for each round.
    if (!core_->isLoaded) Boot();
    SaveData& s = pd::saveData();
    s.currentVehicle = 0;
    s.gold = gold;
    core_->OpenVehicleMenu();
    VehicleMenu* menu = core_->vehicleMenu.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->purchaseTxt->text, "$2000");
    EXPECT_EQ(menu->btn0->vehicle->name, "Vehicle_0");
    EXPECT_EQ(menu->btn1->vehicle->name, "Vehicle_1");
    EXPECT_FALSE(menu->btn1->comingSoon->activeSelf());
    Press("purchaseVehicle");
    if (gold < 2000) {
      EXPECT_EQ(s.gold, 1999);
      EXPECT_EQ(s.currentVehicle, 0);
      EXPECT_TRUE(menu->purchaseBtn->activeSelf());
      // The refused round closes its menu, so that the next round opens a new one with 2000 gold.
      Press("closeVehicles");
      EXPECT_EQ(core_->vehicleMenu.get(), nullptr);
      continue;
    }
    EXPECT_EQ(s.gold, 0);
    EXPECT_EQ(s.currentVehicle, 1);
    EXPECT_EQ(ReadSave().currentVehicle, 1);
    EXPECT_EQ(menu->selectedVehicle->object()->name, "Vehicle_1");
    // The slots move up by one: the first now shows the vehicle just bought, and the second has
    // nothing left to sell, so it shows the coming soon sign.
    EXPECT_EQ(menu->btn0->vehicle->name, "Vehicle_1");
    EXPECT_EQ(menu->btn1->vehicle.get(), nullptr);
    EXPECT_TRUE(menu->btn1->comingSoon->activeSelf());
    EXPECT_FALSE(menu->purchaseBtn->activeSelf());
    Press("closeVehicles");
  }
  // The next level's truck and the map car are the new vehicle.
  core_->BeginNextLevel();
  Vehicle* truck = core_->levelRunner->tractor.get();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->currentVehicle->object()->name, "Vehicle_1");
  eng::Object* map = world_.create("mapCar");
  auto* car = map->add<MiniCar>();
  car->vehicleRef = world_.create("carRef", map);
  // The car is put together by hand here, so its vehicleRef is set before this call.
  car->RefreshVehicle();
  ASSERT_NE(car->vehicle.get(), nullptr);
  EXPECT_EQ(car->vehicle->object()->name, "Vehicle_1");
  // A menu opened with vehicle 1 owned has its buy button greyed.
  core_->OpenVehicleMenu();
  EXPECT_TRUE(core_->vehicleMenu->purchaseGrey->activeSelf());
}

TEST_F(ArmouryTest, TheMenuRoadScrollsAndWraps) {
  Boot();
  core_->OpenVehicleMenu();
  eng::Object* road = core_->vehicleMenu->chunk0.get();
  // Starts just short of the wrap. The first frame gives -0.42 - 0.007 = -0.427; the second would
  // give -0.434 but lands at 0.452 on the other side.
  road->setLocalPosition({-0.42f, road->localPosition().y, 0});
  Frames(1);
  EXPECT_NEAR(road->localPosition().x, -0.427f, 1e-5f) << "0.007 a frame";
  Frames(1);
  EXPECT_NEAR(road->localPosition().x, 0.452f, 1e-5f);
}

// --- the laser offer ---

class OfferCycleTest : public ArmouryTest {
 protected:
  OfferPopup* Offer() { return core_->offer.get(); }
  bool Shown() { return Offer()->object()->activeSelf(); }
  // A won level: the level complete screen books it and then asks its questions.
  void Win() {
    core_->levelComplete->object()->setActive(false);
    core_->levelComplete->Open();
    // Long enough for the question to appear, as tests check Shown() straight after a win.
    Seconds(3.1);
  }
  void NextLevel() {
    core_->BeginNextLevel();
    Frames(1);
  }
  // Gives the laser while it is lent and the saved gun once it is handed back, so it can differ
  // from currentGun.
  int GunInLevel() { return gv::GetGunID(); }
};

TEST_F(OfferCycleTest, SixthStartOffersTheLaserAndKeepLendsItForThreeLevels) {
  Boot();  // level start 1
  EXPECT_FALSE(Shown());
  for (int start = 2; start <= 5; ++start) {
    NextLevel();
    EXPECT_FALSE(Shown()) << "start " << start;
  }
  // Every start counts, the one in Boot() included: 1 + 4 = 5, and the next one brings the offer.
  EXPECT_EQ(pd::saveData().offeredCount, 5);
  NextLevel();  // start 6
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Offer()->titleTxt->text, "Try Laser?");
  EXPECT_EQ(Offer()->okBtnTxt->text, "Use");
  EXPECT_FALSE(core_->touchDragger->object()->activeSelf()) << "no aiming while it asks";
  ASSERT_FALSE(core_->levelRunner->zombies.empty());
  eng::Object* walker = core_->levelRunner->zombies.front()->object();
  const eng::vec3 before = walker->localPosition();
  // The street stands still for these frames, but the offer's own clock runs on, or the decline
  // button would not come.
  Frames(30);
  EXPECT_EQ(walker->localPosition(), before) << "the street waits for the answer";
  EXPECT_EQ(Find("OfferNo"), nullptr) << "the decline button comes after 2 s";
  Seconds(2.05);
  EXPECT_EQ(Offer()->noThanksTxt->text, "No Thanks");
  EXPECT_NE(Find("OfferNo"), nullptr);
  Press("OfferOk");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GunInLevel(), GunList::kLaserID);
  EXPECT_EQ(core_->levelRunner->gun->activeGun->id, GunList::kLaserID) << "the level's gun is the laser at once";
  EXPECT_TRUE(core_->touchDragger->object()->activeSelf());

  Win();  // won with the laser: keep it?
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Offer()->titleTxt->text, "3 More Rounds?");
  EXPECT_EQ(Offer()->okBtnTxt->text, "Keep");
  EXPECT_EQ(Offer()->noThanksTxt->text, "Lose it");
  Press("OfferOk");
  // The level just won was the trial and does not count: the three rounds are levels 7, 8 and 9.
  EXPECT_EQ(gv::laserRounds, 3);

  for (int level = 7; level <= 9; ++level) {
    SCOPED_TRACE(level);
    NextLevel();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GunInLevel(), GunList::kLaserID);
    Win();
  }
  ASSERT_TRUE(Shown()) << "after the third kept level it asks again";
  EXPECT_EQ(Offer()->okBtnTxt->text, "Keep");
  // Press finds active buttons only, so the decline button needs its two seconds before it can be
  // pressed.
  Seconds(2.05);
  Press("OfferNo");  // "Lose it"
  EXPECT_EQ(gv::tempOfferGunID, -1);
  NextLevel();
  // With no gun on loan, the level falls back to the gun in the save, which the loan did not
  // change to the laser.
  EXPECT_EQ(GunInLevel(), pd::saveData().currentGun);
  EXPECT_NE(core_->levelRunner->gun->activeGun->id, GunList::kLaserID);
}

TEST_F(OfferCycleTest, ARetryOffersAtOnceAndAnOwnedLaserIsNeverOffered) {
  Boot();
  // This is only the second start, so the offer below comes from the retry and not from the count.
  gv::didRetry = true;
  NextLevel();
  EXPECT_TRUE(Shown()) << "a retry offers at once";
  Seconds(2.05);
  Press("OfferNo");
  EXPECT_EQ(gv::tempOfferGunID, -1);
  EXPECT_FALSE(Shown());

  pd::saveData().gunStatus[GunList::kLaserID] = 1;
  NextLevel();
  EXPECT_FALSE(Shown());
  // Sets by hand the state that accepting the offer leaves. Without ownership, a win in this state
  // asks to keep the laser.
  gv::tempOfferGunID = GunList::kLaserID;  // even a level won with it
  Win();
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

// The map car: pushed along x while driving, stopped for good at the next street's line.
TEST_F(ArmouryTest, TheMapCarStopsOnceItReachesTheNextLine) {
  Boot();
  core_->tutorialManager->CloseTutorial();  // the first level's slow motion, as a first shot ends it
  eng::Object* carObj = world_.create("mapCar");
  auto* body = carObj->add<eng::Rigidbody>();
  body->mass = 2000;
  // Without gravity, the drive push is what moves the car, and x tells the whole story.
  body->useGravity = false;
  auto* car = carObj->add<MiniCar>();
  car->rigid = body;
  carObj->setLocalPosition({0, 0, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(carObj->localPosition().x, 0.0f) << "it waits for the drive command";
  car->isDriving = true;
  // Limits the wait to 2000 frames. A car that does not arrive leaves steps at 2001 and fails the
  // assertion below instead of hanging the test.
  int steps = 0;
  while (carObj->localPosition().x < MiniCar::kStopX && steps++ < 2000) Frames(1);
  ASSERT_LT(steps, 2000);
  // The loop ends on the frame that crossed the line; the car gets one more to notice it and stop.
  Frames(1);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(body->velocity(), eng::vec3(0));
  // The car may have run a little past kStopX, so the rest is measured from where it stopped.
  const float x = carObj->localPosition().x;
  Frames(30);
  EXPECT_FLOAT_EQ(carObj->localPosition().x, x);
}

}  // namespace
}  // namespace sr
