// The city map between streets, through the main scene: the map opened after a street, the
// drive, the city screen's two phases, its buttons through the router, city clear and the next
// city, and a save made on the map.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/UiInput.h"
#include "game/armoury/MiniCar.h"
#include "game/city/City.h"
#include "game/combat/TouchDragger.h"
#include "game/level/Runner_SceneManager.h"
#include "game/city/CityMenus.h"
#include "game/city/CityUI.h"
#include "game/core/Wiring.h"
#include "game/screens/BannerDisplay.h"
#include "game/screens/ElitePopup.h"
#include "game/screens/Home.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

class CityMapTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
    ResetMissingCollaborators();
  }
  void TearDown() override {
    EXPECT_EQ(MissingCollaborators(), 0u) << "a collaborator was missing";
    SceneFixture::TearDown();
  }
  // A street just ended: the counters as its closing screen leaves them, then the map.
  void EndStreet(int streetsBefore, int totalBefore) {
    SaveData& s = pd::saveData();
    s.currentStreet = streetsBefore + 1;
    s.totalStreetCount = totalBefore + 1;
    core_->OpenCity(true);
    Frames(1);
  }
  // A touch on the topmost active button with the command, as the finger would give it.
  bool Touch(const std::string& command, eng::PointerEventType type = eng::PointerEventType::Click) {
    eng::UiInput& ui = world_.system<eng::UiInput>();
    eng::PointerHandler* h = ui.findMatching(command);
    if (!h) return false;
    ui.queueEvent(*h, type);
    Frames(1);
    return true;
  }
  City* Map() const { return core_->city.get(); }
  CityUI& UI() const { return *core_->cityUI; }
  bool Shown(const eng::Ref<eng::Object>& o) const { return o && o->activeInHierarchy(); }
  // Opens the map after a street, drives and waits for the content phase.
  void DriveThrough() {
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
