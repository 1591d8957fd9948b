// The first level's hint and its slow motion until the first shot, and the hidden debug menu
// with each of its actions, through the real level, touches and buttons.
#include <gtest/gtest.h>

#include <string>

#include "LevelTestSupport.h"
#include "TapSupport.h"
#include "engine/render/RenderSettings.h"
#include "game/level/Runner_SceneManager.h"
#include "game/services/DebugBtn.h"
#include "game/services/DebugMenu.h"
#include "game/services/TutorialManager.h"
#include "game/core/Wiring.h"

namespace sr::test {
namespace {

// Adds nothing to SceneFixture and does not boot by itself, so that a test can write its own save
// before calling Boot().
class TutorialTest : public SceneFixture {};

TEST_F(TutorialTest, TheFirstLevelRunsAtAFifthUntilTheFirstShotTheSecondAtFullSpeed) {
  Boot();  // a fresh record: hiddenLevelID 0
  TutorialManager& t = *core_->tutorialManager;
  EXPECT_FLOAT_EQ(world_.timeScale(), 0.2f) << "from the level's set-up";
  EXPECT_TRUE(t.object()->activeSelf());
  EXPECT_TRUE(t.TutorialStart->activeSelf());
  EXPECT_EQ(t.activeTutorial, "start");
  // The hint pulses at game time: its 0.3 s repeat takes 1.5 s here.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(world_.timeScale(), 0.2f);
  // The count runs downwards: a shot is recognised by it falling below this value.
  const int bullets = gv::bulletCount;
  // A finger on the street: the touch passes through the hint and the gun fires.
  eng::UiInput& ui = world_.system<eng::UiInput>();
  ui.pointerDown(0, {540, 900});
  // Stops at the first frame in which the count falls, so the checks below see the state right
  // after the first shot; 120 frames without one fail the assertion.
  for (int i = 0; i < 120 && gv::bulletCount == bullets; ++i) Frames(1);
  ASSERT_LT(gv::bulletCount, bullets) << "a shot was fired";
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  EXPECT_FALSE(t.object()->activeSelf());
  ui.pointerUp(0, {540, 900});
  Frames(1);

  // The next level starts at normal speed, without the hint.
  pd::saveData().hiddenLevelID = 1;
  core_->levelManager->InitLevel(false);
  Frames(2);
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  EXPECT_FALSE(t.object()->activeSelf());
}

TEST_F(TutorialTest, AnotherTypeShowsNothingAndKeepsTheSpeed) {
  // Has to come before Boot() for the level to start from this record; with hiddenLevelID 5 the
  // hint is closed at the start, as the assertion after the boot requires.
  WriteSave([] {
    SaveData d;
    d.hiddenLevelID = 5;
    d.bombTutorial = 1;
    return d;
  }());
  Boot();
  TutorialManager& t = *core_->tutorialManager;
  ASSERT_FALSE(t.object()->activeSelf());
  // Switched on by hand so that the unknown type has something to hide; otherwise the check that
  // it is off would pass without ShowTutorial doing anything.
  t.TutorialStart->setActive(true);
  t.ShowTutorial("nothing");
  EXPECT_TRUE(t.object()->activeSelf());
  EXPECT_FALSE(t.TutorialStart->activeSelf());
  EXPECT_FALSE(t.TutorialBomb->activeSelf());
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  t.ShowTutorial("bomb");
  EXPECT_TRUE(t.TutorialBomb->activeSelf());
  EXPECT_FLOAT_EQ(world_.timeScale(), 0.2f);
  // No frame runs between these calls and their checks, so speed, visibility and the hint's scale
  // must all be set within the call itself.
  t.CloseTutorial();
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(t.TutorialBomb->localScale().x, 0.9f) << "the pulse stopped at rest";
}

class DebugMenuTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    StartAt(12);
  }
  DebugMenu& Menu() { return *core_->debugMenu; }
  // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
  // Action.
  void OpenMenu() {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Tap(world_, "invisDebug")) << "press " << i + 1;
  }
  // Taps the menu button with this action.
  void Action(int id) {
    // Looked up by myID, because Tap can tell buttons apart only by their command.
    DebugBtn* btn = nullptr;
    for (auto& b : Menu().btns)
      if (b->myID == id) btn = b.get();
    ASSERT_NE(btn, nullptr) << id;
    const eng::vec3 p = btn->object()->position();
    auto& ui = world_.system<eng::UiInput>();
    ui.pointerDown(9, {p.x, p.y});
    ui.pointerUp(9, {p.x, p.y});
    // The frame delivers both touches, and does so while the open menu holds the time scale at 0.
    world_.frame(1 / 60.0f);
  }
  // ASSERT needs a function returning void, so a missing button throws here, which gtest reports
  // as a failure of the test.
  DebugBtn& Btn(int id) {
    for (auto& b : Menu().btns)
      if (b->myID == id) return *b;
    throw std::runtime_error("no button");
  }
};

TEST_F(DebugMenuTest, TheFifthPressOpensItAndPausesTheGame) {
  // Checked beforehand so that finding it off later is known to come from the menu opening.
  ASSERT_TRUE(core_->touchDragger->object()->activeSelf());
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Tap(world_, "invisDebug"));
    EXPECT_FALSE(Menu().object()->activeSelf()) << "press " << i + 1;
  }
  EXPECT_TRUE(haptics_->pulses.empty()) << "the hidden button gives itself away by no pulse";
  const double t0 = world_.time();
  ASSERT_TRUE(Tap(world_, "invisDebug"));
  ASSERT_TRUE(Menu().object()->activeSelf());
  EXPECT_FLOAT_EQ(world_.timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(world_.fixedDeltaTime(), 0.0f);
  EXPECT_FALSE(core_->touchDragger->object()->activeSelf());
  EXPECT_FALSE(Menu().invisDebugBtn->activeSelf());
  // EveryAction presses seven different ids, 0 and 2 to 7, so a button added to the menu needs its
  // press there too.
  EXPECT_EQ(Menu().btns.size(), 7u);
  EXPECT_EQ(Btn(6).txt->text, "Fog: Pink");
  EXPECT_EQ(Btn(5).txt->text, "+$5000");
  const double frozen = world_.time();
  Frames(30);
  EXPECT_DOUBLE_EQ(world_.time(), frozen) << "paused";
  // The clock still moved between the two readings: the frame that took the fifth press counted,
  // and only those after it stand still.
  EXPECT_GT(frozen, t0);
  ASSERT_TRUE(Tap(world_, "closeDebug"));
  EXPECT_FALSE(Menu().object()->activeSelf());
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(world_.fixedDeltaTime(), 0.02f);
  EXPECT_TRUE(core_->touchDragger->object()->activeSelf());
  EXPECT_TRUE(Menu().invisDebugBtn->activeSelf());
  // From now on every press opens it.
  ASSERT_TRUE(Tap(world_, "invisDebug"));
  EXPECT_TRUE(Menu().object()->activeSelf());
}

TEST_F(DebugMenuTest, EveryAction) {
  OpenMenu();
  // A reference, so each check sees what the action just wrote; gold is copied to keep the
  // starting amount.
  SaveData& s = pd::saveData();
  const int64_t gold = s.gold;
  Action(5);
  Action(5);
  EXPECT_EQ(s.gold, gold + 10000) << "twice 5000";
  EXPECT_EQ(Btn(5).txt->text, "+$5000") << "no options: the label alone";

  Action(0);
  EXPECT_EQ(s.gunStatus, std::vector<int32_t>(13, 1));
  EXPECT_EQ(s.currentVehicle, 1);

  Action(3);
  EXPECT_EQ(Btn(3).txt->text, "HUD: Hidden");
  ASSERT_TRUE(Menu().hud);
  EXPECT_FALSE(Menu().hud->activeSelf());
  EXPECT_TRUE(Menu().object()->activeInHierarchy()) << "the menu stays up";
  Action(3);
  EXPECT_TRUE(Menu().hud->activeSelf());

  Action(4);
  // Each press moves one option on and wraps: 0 to 1 here, back to 0 at the second press.
  EXPECT_EQ(Btn(4).optionsLoc, 1);
  int off = 0, chunks = 0;
  world_.forEachComponent([&](eng::Component& c) {
    if (auto* ch = dynamic_cast<Runner_Chunk*>(&c)) {
      ++chunks;
      off += ch->buildingsOff ? 1 : 0;
    }
  });
  // Without this, a scene with no chunks would pass the next check as 0 == 0.
  EXPECT_GT(chunks, 0);
  EXPECT_EQ(off, chunks) << "every chunk's buildings hidden";
  Action(4);
  EXPECT_EQ(Btn(4).optionsLoc, 0);

  auto& rs = world_.system<eng::RenderSettings>();
  // One colour for each press, starting from the label "Fog: Pink"; the eighth press comes back to
  // it. Neighbouring options can share a colour, as the first two do, so the failure message
  // prints the label.
  const char* expected[] = {"A8F2FF", "A8F2FF", "000000", "FFA8DA", "000000", "FFA8DA", "AE7AFF", "FFA8DA"};
  for (const char* hex : expected) {
    Action(6);
    EXPECT_EQ(rs.fogColor, Util::GetColor(hex)) << Btn(6).txt->text;
    EXPECT_EQ(core_->mainCamera->backgroundColor, Util::GetColor(hex));
  }
  EXPECT_EQ(Btn(6).txt->text, "Fog: Pink") << "round again";

  // The button starts on its first option, so press 1 gives the second and press 4 the fifth; the
  // press after the loop reaches the sixth.
  const char* zombies[] = {"Zombie_stick", "Zombie_among", "Zombie_ghoul", "Zombie_bomb"};
  for (const char* z : zombies) {
    Action(7);
    EXPECT_EQ(gv::debugZombiePath, z);
  }
  Action(7);  // the sixth option stores nothing
  EXPECT_EQ(gv::debugZombiePath, "Zombie_bomb");

  // Kept only to compare addresses; it must not be dereferenced once the level is rebuilt. This
  // action comes last because it closes the menu the others are tapped in.
  const LevelRunner* before = core_->levelRunner.get();
  Action(2);
  EXPECT_FALSE(Menu().object()->activeSelf()) << "closed first";
  EXPECT_FLOAT_EQ(world_.timeScale(), 1.0f);
  Frames(1);
  EXPECT_NE(core_->levelRunner.get(), before) << "the level was built again";
  EXPECT_EQ(MissingCollaborators(), 0u);
}

// Calls RandomFog directly, so the menu stays closed. Each of the 20 picks is checked for being in
// the table, not for its order, so the test depends on no seed.
TEST_F(DebugMenuTest, RandomFogPicksFromTheTable) {
  auto& rs = world_.system<eng::RenderSettings>();
  for (int i = 0; i < 20; ++i) {
    Menu().RandomFog();
    bool known = false;
    for (std::string_view hex : DebugMenu::kFogColors) known = known || rs.fogColor == Util::GetColor(hex);
    EXPECT_TRUE(known);
    EXPECT_EQ(core_->mainCamera->backgroundColor, rs.fogColor);
  }
}

}  // namespace
}  // namespace sr::test
