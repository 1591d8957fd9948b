// The city map between streets, through the main scene: the map opened after a street, the
// drive, the city screen's two phases, its buttons through the router, city clear and the next
// city, and a save made on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UiInput.h"
#include "game/armoury/MiniCar.h"
#include "game/city/City.h"
#include "game/safehouse/SafeHouseLiveUI.h"
#include "game/combat/TouchDragger.h"
#include "game/level/Runner_SceneManager.h"
#include "game/city/CityMenus.h"
#include "game/city/CityUI.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/enemies/ZombieMini.h"
#include "game/city/ProgressBarCity.h"
#include "game/city/CityLine.h"
#include "game/screens/BannerDisplay.h"
#include "game/screens/ElitePopup.h"
#include "game/screens/Home.h"
#include "game/services/TutorialManager.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Tests end a street with EndStreet, usually drive on with DriveThrough, then read the map and the
// city screen through core_. The order matters: the drive button appears only some seconds after
// the map opens, and the screen's main content only after the drive. pd::saveData() is the state
// the tests and the map share, so a test sets its save fields before opening the map.
class CityMapTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
    core_->tutorialManager->CloseTutorial();  // the first level's slow motion, as a first shot ends it
    // Zeroes the count that TearDown checks, so a test fails only for what its own body found
    // missing and not for anything noted while booting.
    ResetMissingCollaborators();
  }
  void TearDown() override {
    EXPECT_EQ(MissingCollaborators(), 0u) << "a collaborator was missing";
    SceneFixture::TearDown();
  }
  // A street just ended: the counters as its closing screen leaves them, then the map.
  void EndStreet(int streetsBefore, int totalBefore) {
    // Written to the save in memory before OpenCity, because the map is built from these counters.
    // EndStreet(1, 9) gives currentStreet 2 and totalStreetCount 10: the first counts within the
    // city, the second over the whole game. A test that needs the counters on disk calls
    // pd::save() itself.
    SaveData& s = pd::saveData();
    s.currentStreet = streetsBefore + 1;
    s.totalStreetCount = totalBefore + 1;
    core_->OpenCity(true);
    Frames(1);
  }
  // A touch on the topmost active button with the command, as the finger would give it.
  bool Touch(const std::string& command, eng::PointerEventType type = eng::PointerEventType::Click) {
    // True means a button was found and given the event, not that it acted on it: a locked menu
    // button also returns true. The event is queued, so the frame run here is what delivers it and
    // its effects can be checked on return. The drive button is pressed with Down, the others with
    // the default Click.
    eng::UiInput& ui = world_.system<eng::UiInput>();
    eng::PointerHandler* h = ui.findMatching(command);
    if (!h) return false;
    ui.queueEvent(*h, type);
    Frames(1);
    return true;
  }
  // Looked up afresh on each call, since closing, remaking or clearing a city replaces the map. A
  // pointer kept from before that must not be followed afterwards.
  City* Map() const { return core_->city.get(); }
  CityUI& UI() const { return *core_->cityUI; }
  // An empty reference counts as not shown, and so does an object that is active itself but sits
  // under a hidden parent; activeSelf() alone would miss the second case.
  bool Shown(const eng::Ref<eng::Object>& o) const { return o && o->activeInHierarchy(); }
  // Opens the map after a street, drives and waits for the content phase.
  void DriveThrough() {
    // Goes past the 2 s after which the drive button shows. The ASSERT below leaves only this
    // helper when it fails, so the calling test runs on and its own checks fail too.
    Seconds(3.1);
    ASSERT_TRUE(Touch("drive", eng::PointerEventType::Down));
    Seconds(9.0);
  }
};

TEST_F(CityMapTest, AfterTheFirstStreetTheMapDrivesToTheSecond) {
  EndStreet(0, 0);
  City* map = Map();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(core_->sceneManager->object()->activeSelf()) << "the street is hidden";
  EXPECT_FALSE(core_->touchDragger->object()->activeSelf()) << "no aiming on the map";
  ASSERT_EQ(map->cityLines.size(), 3u);
  EXPECT_EQ(map->cityLines[0]->levelTxt->text, "1");
  EXPECT_EQ(map->cityLines[1]->levelTxt->text, "2");
  EXPECT_EQ(map->cityLines[2]->levelTxt->text, "3");
  EXPECT_EQ(map->cityLines[0]->zombies.size(), 30u);
  EXPECT_EQ(map->cityLines[1]->zombies.size(), 30u) << "opened after a street: the next line has its horde";
  EXPECT_TRUE(map->cityLines[2]->zombies.empty());
  EXPECT_FALSE(map->fakeLine->object()->activeSelf()) << "after the first street the fake line stays hidden";
  EXPECT_EQ(Events("design", "StreetComplete_0:1").size(), 1u);
  EXPECT_TRUE(core_->home->gunBanner->object()->activeSelf());
  EXPECT_EQ(core_->home->gunBanner->txt->text, "STREET");
  EXPECT_EQ(core_->home->gunBanner->txt2->text, "COMPLETE!");

  // The drive button shows after 2 s and the hint bubble after 4 s.
  EXPECT_FALSE(Shown(UI().driveBtn));
  // The waits add up from the opening of the map: one frame in EndStreet, then 2.05 s, then 2.0 s,
  // which lands just past the 2 s and 4 s marks.
  Seconds(2.05);
  EXPECT_TRUE(Shown(UI().driveBtn));
  Seconds(2.0);
  EXPECT_TRUE(Shown(UI().tutorialBubble));
  EXPECT_FALSE(Shown(UI().mainContent));

  const float startX = map->vehicle->object()->localPosition().x;
  ASSERT_TRUE(Touch("drive", eng::PointerEventType::Down));
  EXPECT_TRUE(map->driving);
  EXPECT_TRUE(map->vehicle->isDriving);
  Seconds(1.0);
  EXPECT_GT(map->vehicle->object()->localPosition().x, startX) << "the car drives";
  Seconds(8.0);
  EXPECT_TRUE(map->didReachTarget);
  EXPECT_GE(map->vehicle->object()->localPosition().x, MiniCar::kStopX);
  EXPECT_LT(map->vehicle->object()->localPosition().x, MiniCar::kStopX + 0.3f) << "it stops at the next line";
  int knocked = 0;
  // A zombie knocked away leaves an empty reference in its slot while the list keeps its length,
  // so the empty slots are counted rather than the size.
  for (auto& z : map->cityLines[0]->zombies) knocked += z ? 0 : 1;
  EXPECT_GT(knocked, 3) << "the car knocks the completed street's zombies away";
  EXPECT_TRUE(Shown(UI().mainContent));
  EXPECT_FALSE(Shown(UI().driveBtn));
  EXPECT_EQ(UI().levelTxt->text, "LEVEL 2");
  EXPECT_EQ(UI().cityNameTxt->text, UI().townNames[0]);
  EXPECT_EQ(core_->cameraMover->parent(), nullptr) << "the camera rides the drive, then stays where it is";
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

TEST_F(CityMapTest, SquaresShowTheStreetAndTheBossFlagsFollowIt) {
  // Streets count from 0 and the boss streets are 2 and 6. The first flag is set while the current
  // street is one of them, the second on the street right after, 3 or 7. Street 8 means all eight
  // are done: neither flag is set and every square has the completed colour.
  struct Case {
    int street;
    int boss, bossPrev;
  };
  for (Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 0, 1}, Case{6, 1, 0}, Case{7, 0, 1}, Case{8, 0, 0}}) {
    SCOPED_TRACE(c.street);
    pd::saveData().currentStreet = c.street;
    core_->RemakeCity();
    UI().progressBar->SetBar();
    Frames(1);
    ProgressBarCity& bar = *UI().progressBar;
    ASSERT_EQ(bar.progressSquares.size(), 8u);
    EXPECT_EQ(bar.GetBossStreet(), c.boss);
    EXPECT_EQ(bar.GetBossPrevStreet(), c.bossPrev);
    EXPECT_EQ(UI().GetIsBossLevelNext(), c.boss == 1);
    for (int i = 0; i < 8; ++i) {
      ProgressSquare& sq = *bar.progressSquares[static_cast<size_t>(i)];
      EXPECT_EQ(sq.isBoss, i == 2 || i == 6) << i;
      if (i < c.street) {
        EXPECT_EQ(sq.squareImg->color, Util::GetColor("FF7200", 1)) << i;
      } else if (i > c.street) {
        EXPECT_EQ(sq.squareImg->color, Util::GetColor("909090", 1)) << i;
      }
      if (sq.isBoss) {
        // The marker stays until its street is completed: on street 2 both markers show, on street
        // 3 only the one on square 6, and on street 8 none.
        EXPECT_EQ(sq.bossBubble->activeSelf(), i >= c.street) << "boss marker on square " << i;
      }
    }
    core_->city->Close();
  }
}

TEST_F(CityMapTest, LinesCarryZombiesAndTheBossOfTheirStreet) {
  struct Case {
    int city, street, bossModel;
    bool isComplete;
    int line;       // the line with the boss, or -1
    int variation;  // the boss model it shows
  };
  const Case cases[] = {
      {0, 1, 0, true, -1, -1},
      {0, 2, 0, true, 1, ZombieMini::kAmongVariation},  // the first city's early bosses wear the among model
      {0, 3, 0, true, 0, ZombieMini::kAmongVariation},
      {0, 6, 1, true, 1, 1},
      {0, 7, 1, true, 0, 0},                             // the boss already beaten: the one before
      {1, 3, 0, true, 0, 2},                             // before model 0 comes model 2
      {1, 2, 2, false, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "city " << c.city << " street " << c.street);
    SaveData& s = pd::saveData();
    s.currentCity = c.city;
    s.currentStreet = c.street;
    s.bossModelLoc = c.bossModel;
    if (c.isComplete) {
      core_->OpenCity(true);
    } else {
      // The bar is set first, so its boss flags already belong to this case's street when the
      // lines are made, not to the previous case's.
      UI().progressBar->SetBar();
      core_->RemakeCity();
    }
    Frames(1);
    City& map = *Map();
    EXPECT_EQ(map.cityLines[0]->zombies.size(), 30u) << "line 0 always";
    EXPECT_EQ(map.cityLines[1]->zombies.size(), c.isComplete ? 30u : 0u) << "line 1 after a street only";
    EXPECT_TRUE(map.cityLines[2]->zombies.empty()) << "line 2 never";
    for (int l = 0; l < 3; ++l) {
      CityLine& line = *map.cityLines[static_cast<size_t>(l)];
      EXPECT_EQ(line.hasBoss, l == c.line) << l;
      EXPECT_EQ(line.isPre, l == 0 && c.line == 0) << l;
      ASSERT_TRUE(line.bossZombie);
      // A remade map builds no zombies on line 1, its boss included.
      const bool shown = l == c.line && (l == 0 || c.isComplete);
      EXPECT_EQ(line.bossZombie->object()->activeSelf(), shown) << l;
      if (!shown) continue;
      for (int v = 0; v < 4; ++v)
        EXPECT_EQ(line.bossZombie->bossVariations[static_cast<size_t>(v)]->activeSelf(), v == c.variation) << v;
    }
    for (auto& z : map.cityLines[0]->zombies) {
      // Positions are local to the line: x stays within 2.36936 of -0.15, and z within 0.3252167
      // of 0.
      const eng::vec3 p = z->object()->localPosition();
      EXPECT_TRUE(p.x >= -2.51936f && p.x <= 2.21936f && p.z >= -0.3252167f && p.z <= 0.3252167f);
      EXPECT_GE(z->anim->speed, 0.5f);
      EXPECT_LE(z->anim->speed, 1.0f);
      EXPECT_TRUE(z->playedStand);
    }
    map.Close();
    Frames(1);
  }
}

TEST_F(CityMapTest, TheFakeLineStandsForTheStreetsBeforeLineZero) {
  EndStreet(0, 0);
  EXPECT_FALSE(Map()->fakeLine->object()->activeSelf()) << "after the first street";
  Map()->Close();
  // Both counters become 2 here, so this test does not settle which of them brings the fake line
  // in.
  EndStreet(1, 1);
  CityLine& fake = *Map()->fakeLine;
  EXPECT_TRUE(fake.object()->activeSelf()) << "after the second street";
  Frames(1);
  EXPECT_FLOAT_EQ(fake.lineFill->localScale().x, CityLine::kFullScaleX);
  EXPECT_FLOAT_EQ(fake.lineFill->localPosition().x, CityLine::kFullX);
  EXPECT_EQ(Map()->cityLines[0]->levelTxt->text, "2");
  EXPECT_EQ(Map()->cityLines[1]->levelTxt->text, "3");
}

TEST_F(CityMapTest, DrivePressedSeveralTimesArrivesOnce) {
  EndStreet(0, 0);
  Seconds(2.1);
  // Cleared before the presses, so the heavy pulses counted below come from this drive alone.
  haptics_->pulses.clear();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Touch("drive", eng::PointerEventType::Down));
    Seconds(0.3);
  }
  // Releasing changes nothing, and a button hidden after the first press cannot be pressed.
  Touch("drive", eng::PointerEventType::Up);
  while (!Map()->didReachTarget && world_.time() < 30) Frames(1);
  // The loop above also gives up at 30 s of world time, so this check tells an arrival from a
  // timeout.
  ASSERT_TRUE(Map()->didReachTarget);
  // The car stays at the line, so every later step sees it there: the arrival (its burst) must
  // not start again.
  Frames(6);
  // Six frames are about 0.1 s. An arrival repeated on each step would keep restarting the burst
  // and hold its time near 0; a single one lets it pass 0.08.
  EXPECT_GE(Map()->cityLines[1]->dotParticle->time(), 0.08f) << "the arrival runs once";
  const auto heavy = std::count(haptics_->pulses.begin(), haptics_->pulses.end(), HapticType::HeavyImpact);
  EXPECT_LE(heavy, 1);
  Seconds(8.0);
  EXPECT_TRUE(Shown(UI().mainContent));
  EXPECT_FALSE(Map()->isInvoking("ForceNextLevel"));
  EXPECT_FALSE(Map()->isInvoking("CityComplete"));
  const float x = Map()->vehicle->object()->localPosition().x;
  // The result is ignored on purpose: the button should be hidden by now, and the car must stay
  // put whether or not the touch finds it.
  Touch("drive", eng::PointerEventType::Down);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Map()->vehicle->object()->localPosition().x, x) << "the car stays at the next line";
}

TEST_F(CityMapTest, TheLastStreetClearsTheCityAndTheNextCityComesIn) {
  SaveData& s = pd::saveData();
  s.currentCity = 0;
  s.cityTerrainLoc = 0;
  s.cityNameLoc = 0;
  // Makes currentStreet 8, past the last square, which is what completes the city, and the total
  // 16. Since s refers to the live save, the checks after the drive see what the city clear wrote
  // to it.
  EndStreet(7, 15);
  City* old = Map();
  ASSERT_TRUE(old->cityComplete);
  EXPECT_FALSE(old->cityLines[2]->object()->activeSelf()) << "no street after the last";
  EXPECT_FALSE(old->cityLines[1]->endLineItems->activeSelf());
  DriveThrough();
  Seconds(1.5);
  EXPECT_EQ(s.currentStreet, 0);
  EXPECT_EQ(s.currentCity, 1);
  EXPECT_EQ(s.totalStreetCount, 16) << "unchanged by the city clear";
  EXPECT_EQ(s.cityTerrainLoc, 1);
  EXPECT_EQ(s.cityNameLoc, 1);
  EXPECT_EQ(Events("design", "CityComplete_0").size(), 1u);
  // The old pointer is good only for this comparison, as the map it named has been replaced.
  EXPECT_NE(Map(), old) << "the fade swapped in a new map";
  EXPECT_TRUE(core_->cameraMover) << "the camera survived the old map";
  EXPECT_TRUE(Map()->terrains[1]->activeSelf());
  EXPECT_FALSE(Map()->terrains[0]->activeSelf());
  EXPECT_TRUE(Map()->cityLines[1]->zombies.empty()) << "a remade map never drives";
  EXPECT_EQ(Map()->cityLines[0]->levelTxt->text, "16");
  EXPECT_TRUE(Shown(UI().mainContent));
  EXPECT_FALSE(Shown(UI().driveBtn));
  EXPECT_EQ(UI().levelTxt->text, "LEVEL 17");
  EXPECT_EQ(UI().cityNameTxt->text, UI().townNames[1]);
  EXPECT_FALSE(UI().blackFade->object()->activeSelf()) << "the fade is over";
  // The bar shows the new city's first street.
  EXPECT_EQ(UI().progressBar->progressSquares[1]->squareImg->color, Util::GetColor("909090", 1));
}

TEST_F(CityMapTest, TerrainsAndTownNamesComeRoundInTurn) {
  SaveData& s = pd::saveData();
  const int names = static_cast<int>(UI().townNames.size());
  ASSERT_GE(names, 3);
  // Both indices start on their last entry, so one city clear must wrap each by the length of its
  // own list.
  s.cityTerrainLoc = 2;
  s.cityNameLoc = names - 1;
  EndStreet(7, 7);
  ASSERT_EQ(Map()->terrains.size(), 3u);
  EXPECT_TRUE(Map()->terrains[2]->activeSelf());
  DriveThrough();
  EXPECT_EQ(s.cityTerrainLoc, 0) << "3 terrains: 2 is followed by 0";
  EXPECT_EQ(s.cityNameLoc, 0) << "the last town name is followed by the first";
  EXPECT_TRUE(Map()->terrains[0]->activeSelf());
  EXPECT_EQ(UI().cityNameTxt->text, UI().townNames[0]);
}

TEST_F(CityMapTest, BadgesAndLocksFollowTheStreetsCompleted) {
  // Asked of the game instead of assumed, so the lock checks below hold whether or not these menus
  // have a screen.
  const bool safeThere = CityMenuAvailable(*core_, CityMenu::SafeHouse);
  const bool carsThere = CityMenuAvailable(*core_, CityMenu::Vehicles);
  for (int total : {1, 2, 3, 4}) {
    SCOPED_TRACE(total);
    SaveData& s = pd::saveData();
    s.cashBoxCash = gv::GetCashValue();  // a full cash box
    EndStreet(total - 1, total - 1);
    DriveThrough();
    CityMenuBtn& safe = *UI().cityMenuBtns[0];
    CityMenuBtn& cars = *UI().cityMenuBtns[1];
    EXPECT_EQ(UI().levelTxt->text, "LEVEL " + std::to_string(total + 1));
    // A menu whose screen is not in the game yet stays locked as well.
    EXPECT_EQ(safe.locked->activeSelf(), total < 2 || !safeThere);
    EXPECT_EQ(cars.locked->activeSelf(), total < 4 || !carsThere);
    // The badge marks only the street count that unlocks the menu, 2 for the first button and 4
    // for the second; one street later it is gone.
    EXPECT_EQ(safe.newObj->activeSelf(), total == 2);
    EXPECT_EQ(cars.newObj->activeSelf(), total == 4);
    EXPECT_EQ(safe.earnings->activeSelf(), total >= 3) << "a full cash box, from 3 streets on";
    EXPECT_FALSE(UI().cityMenuBtns[2]->newObj->activeSelf());
    // Leaves the map for the next street, so the next round opens a new one.
    ASSERT_TRUE(Touch("tapToPlay"));
    Frames(2);
  }
}

TEST_F(CityMapTest, LockedButtonsDoNothingAndGiveNoPulse) {
  EndStreet(0, 0);
  DriveThrough();
  ASSERT_TRUE(UI().cityMenuBtns[0]->IsLocked());
  ASSERT_TRUE(UI().cityMenuBtns[1]->IsLocked());
  for (const char* command : {"cityBtn1", "cityBtn2"}) {
    SCOPED_TRACE(command);
    haptics_->pulses.clear();
    // A locked button that still built its screen would raise this count, even if the screen
    // stayed hidden.
    const size_t objects = world_.objectCount();
    ASSERT_TRUE(Touch(command));
    Frames(2);
    EXPECT_TRUE(haptics_->pulses.empty());
    EXPECT_EQ(world_.objectCount(), objects) << "no screen was made";
    EXPECT_TRUE(Shown(UI().mainContent));
  }
  // The hint and the switch answer with a pulse.
  haptics_->pulses.clear();
  const int aim = pd::saveData().autoAim;
  ASSERT_TRUE(Touch("toggleAim"));
  EXPECT_EQ(pd::saveData().autoAim, 1 - aim);
  EXPECT_EQ(haptics_->pulses.size(), 1u);
  Seconds(0.3);
  // The dot rests on the side of the new setting: with aim 1 before the touch the switch is now
  // off and the dot is at -0.0245. The 0.3 s above let it slide there.
  EXPECT_NEAR(UI().autoAim->toggleDot->object()->localPosition().x, aim == 1 ? -0.0245f : 0.0245f, 1e-5f);
}

TEST_F(CityMapTest, TheElitePopupOpensOnceInTheGamesLife) {
  SaveData& s = pd::saveData();
  s.hiddenLevelID = 6;
  EndStreet(2, 2);
  DriveThrough();
  ElitePopup& e = *core_->elite;
  EXPECT_TRUE(e.object()->activeSelf());
  EXPECT_FALSE(UI().tapToPlayTxt->object()->activeSelf()) << "the popup hides the tap to play";
  // Read back from the file while the popup is still open, so quitting before the button is
  // pressed would not bring it up again.
  EXPECT_EQ(ReadSave().firstElite, 1) << "written at once";
  ASSERT_TRUE(Touch("eliteOk"));
  EXPECT_FALSE(e.object()->activeSelf());
  EXPECT_TRUE(UI().tapToPlayTxt->object()->activeSelf());
  ASSERT_TRUE(Touch("tapToPlay"));
  Frames(2);
  EndStreet(3, 3);
  DriveThrough();
  EXPECT_FALSE(e.object()->activeSelf()) << "never again";
}

TEST_F(CityMapTest, TapToPlayStartsTheNextStreetWithoutASurvivor) {
  EndStreet(0, 0);
  DriveThrough();
  // Leftovers of the last street, planted so that the checks below prove the tap resets them
  // instead of finding them already empty.
  gv::runnerLoadPath = "RunningMan";
  gv::streetProgress = 2;
  core_->home->savedMoneyAmount = 100;
  ASSERT_TRUE(Touch("tapToPlay"));
  Frames(2);
  EXPECT_FALSE(core_->city) << "the map is gone";
  EXPECT_FALSE(UI().object()->activeSelf());
  EXPECT_EQ(gv::runnerLoadPath, "");
  EXPECT_EQ(gv::streetProgress, 0);
  EXPECT_EQ(core_->home->savedMoneyAmount, 0);
  EXPECT_TRUE(core_->levelRunner) << "the next street begins";
  EXPECT_TRUE(core_->sceneManager->object()->activeSelf());
}

// What a player sees of the map, apart from the zombies of a drive.
struct MapState {
  std::vector<std::string> numbers;
  std::vector<bool> bosses;
  bool fakeLine = false;
  int terrain = -1;
  int bossNext = 0, bossPrev = 0;
  // Compares every member, so a field added here joins the reload check as soon as StateOf fills
  // it.
  bool operator==(const MapState&) const = default;
};
MapState StateOf(const City& map, const CityUI& ui) {
  MapState m;
  for (auto& l : map.cityLines) {
    m.numbers.push_back(l->levelTxt->text);
    m.bosses.push_back(l->hasBoss);
  }
  m.fakeLine = map.fakeLine->object()->activeSelf();
  for (size_t i = 0; i < map.terrains.size(); ++i)
    if (map.terrains[i]->activeSelf()) m.terrain = static_cast<int>(i);
  m.bossNext = ui.progressBar->bossStreetActive;
  m.bossPrev = ui.progressBar->bossStreetActivePrev;
  return m;
}

TEST_F(CityMapTest, ASaveMadeOnTheMapReloadsIntoTheSameMap) {
  SaveData& s = pd::saveData();
  s.currentCity = 1;
  s.cityTerrainLoc = 2;
  s.cityNameLoc = 2;
  s.bossModelLoc = 1;
  EndStreet(1, 9);  // the next street is a boss street
  ASSERT_TRUE(pd::save());
  const MapState before = StateOf(*Map(), UI());
  // Makes sure there is a boss to lose; otherwise two maps without one would compare equal and
  // prove little.
  EXPECT_TRUE(before.bosses[1]);

  // A new launch over the same data folder.
  world_.clear();
  // The save in memory is reset to defaults before booting, so the values checked below can only
  // have come from the file. The state taken earlier is a plain copy and outlives the cleared
  // world, but core_ has to be built again.
  resetRunState();
  pd::saveData() = SaveData{};
  core_ = BuildMainScene(world_, LaunchOptions{});
  Boot();
  const SaveData& loaded = pd::saveData();
  EXPECT_EQ(loaded.currentStreet, 2);
  EXPECT_EQ(loaded.totalStreetCount, 10);
  EXPECT_EQ(loaded.currentCity, 1);
  // Opening the map does not itself count a street, so the reloaded counters give the same lines
  // as before.
  core_->OpenCity(true);
  Frames(1);
  EXPECT_EQ(StateOf(*Map(), UI()), before);
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

TEST_F(CityMapTest, UnlockedMenuButtonsOpenTheirScreensOverTheMap) {
  EndStreet(3, 3);  // four streets completed: every menu is open
  DriveThrough();
  struct Case {
    const char* open;
    const char* close;
  };
  for (Case c : {Case{"cityBtn0", "closeGuns"}, Case{"cityBtn1", "closeVehicles"}, Case{"cityBtn2", "closeSafeHouse"}}) {
    SCOPED_TRACE(c.open);
    Seconds(0.2);  // past the last pulse's lockout
    haptics_->pulses.clear();
    ASSERT_TRUE(Touch(c.open));
    Frames(2);
    EXPECT_EQ(haptics_->pulses.size(), 1u) << "an open button answers with a pulse";
    EXPECT_FALSE(Map()->object()->activeSelf()) << "the menu covers the map";
    EXPECT_FALSE(UI().object()->activeSelf());
    ASSERT_TRUE(Touch(c.close));
    Frames(2);
    EXPECT_TRUE(Map()->object()->activeSelf()) << "and hands back to it";
    EXPECT_TRUE(Shown(UI().mainContent));
    EXPECT_FALSE(UI().cityMenuBtns[1]->newObj->activeSelf()) << "the new badges are cleared on the way back";
  }
  // Closing the safe house hides its live screen but keeps the object.
  EXPECT_TRUE(core_->safeHouseLive);
  EXPECT_FALSE(core_->safeHouseLive->object()->activeSelf());
}

}  // namespace
}  // namespace sr
