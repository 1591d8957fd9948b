// Core's start sequence, device classes, focus notices and the street camera pose.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Adds two readers of recorded output to the scene fixture, so that tests can check the order in
// which things happened as well as their presence.
class CoreLifecycleTest : public test::SceneFixture {
 protected:
  // Joins kind and name with a colon, so an event without a name still ends in one, as in
  // "app_activated:".
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& e : plat::services().eventLog->events()) out.push_back(e.kind + ":" + e.name);
    return out;
  }
  // A line that was not logged gives lines().size(), one past the last index, so a caller has to
  // rule that value out before trusting a comparison.
  size_t LineIndex(const std::string& line) const {
    const auto lines = log_.lines();
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }
};

TEST_F(CoreLifecycleTest, StartSequenceInOrder) {
  SaveData file;
  file.currentLevel = 3;
  file.hiddenLevelID = 7;
  WriteSave(file);
  // Memory is reset after the file is written, so the hidden level 7 checked below has to come
  // from the file.
  pd::saveData() = SaveData{};
  EXPECT_FALSE(gv::GAOK);
  EXPECT_FALSE(core_->isLoaded);
  Boot();
  EXPECT_EQ(gv::core, core_);
  EXPECT_TRUE(gv::GAOK);
  EXPECT_TRUE(core_->isLoaded);
  EXPECT_EQ(pd::saveData().currentLevel, 6) << "every street is built from Level6";
  EXPECT_EQ(pd::saveData().hiddenLevelID, 7) << "the file was loaded";
  EXPECT_FALSE(pd::saveData().firstOpen);
  EXPECT_EQ(ReadSave(), pd::saveData()) << "the start ends with a save";
  EXPECT_EQ(pd::saveData().cashBoxCash, 0) << "the very first start leaves the cash box empty";
  EXPECT_TRUE(core_->adsRef->wasSetup);
  EXPECT_NE(gv::startedGameTime, DateTime{});
  EXPECT_NE(gv::startTime, DateTime{});
  EXPECT_EQ(plat::services().app.targetFrameRate, 60);
  EXPECT_EQ(plat::services().app.vSyncCount, 0);
  EXPECT_GE(eng::tweens(world_).capacity(), 5000u);
  const eng::Physics& physics = world_.system<eng::Physics>();
  EXPECT_TRUE(physics.getIgnoreLayerCollision(14, 15));
  EXPECT_TRUE(physics.getIgnoreLayerCollision(17, 10));
  // Layers 14 and 10 each belong to an ignored pair above, but not to the same one: ignoring is
  // set per pair, not per layer.
  EXPECT_FALSE(physics.getIgnoreLayerCollision(14, 10));
  EXPECT_FALSE(physics.getIgnoreLayerCollision(18, 18));
  EXPECT_TRUE(core_->timers->isInvoking("LoopMoneyGet"));
  ASSERT_EQ(plat::services().notifications->pending().size(), 1u);

  // App events up first (when created), then analytics, consent and the level start.
  EXPECT_EQ(Kinds(), (std::vector<std::string>{
                         "app_activated:", "analytics_init:", "consent:analyticsConsent",
                         "consent:ageAboveRequired", "consent:termsAccepted",
                         "consent:tailoredAdsConsent", "design:PlayedLevelAutoAimON",  // the level starts
                         "progression:Level 0007"}));
  const size_t check = LineIndex("CHECK STATE 6  True");
  const size_t begin = LineIndex("== LEVEL BEGIN");
  const size_t start = LineIndex("== LEVEL START: 0007");
  const size_t done = LineIndex("== LEVEL BEGIN DONE");
  // Ruling out a missing last line is enough. If an earlier line were missing, its index would be
  // size(), and the strict chain below would fail.
  ASSERT_LT(done, log_.lines().size());
  EXPECT_LT(check, begin);
  EXPECT_LT(begin, start);
  EXPECT_LT(start, done);
}

// The box is set to its capacity, not topped up by it: with upgrade 0 both 17 and 999 become 50,
// and upgrade 3 raises the capacity to 80. firstOpen must be false here, because the very first
// start leaves the box empty.
TEST_F(CoreLifecycleTest, ALaterStartFillsTheCashBoxToItsCapacity) {
  struct Case {
    int32_t upgrade2, before, after;
  };
  for (const Case c : {Case{0, 0, 50}, Case{0, 17, 50}, Case{3, 0, 80}, Case{0, 999, 50}}) {
    // Each case starts from a cleared world and writes its file before building and booting the
    // scene, so that Boot loads this case's values. core_ must then point at the newly built Core.
    world_.clear();
    resetRunState();
    SaveData file;
    file.firstOpen = false;
    file.upgrade2 = c.upgrade2;
    file.cashBoxCash = c.before;
    WriteSave(file);
    core_ = BuildMainScene(world_, LaunchOptions{});
    Boot();
    EXPECT_EQ(pd::saveData().cashBoxCash, c.after) << "upgrade " << c.upgrade2 << ", box " << c.before;
    EXPECT_EQ(ReadSave().cashBoxCash, c.after);
  }
}

TEST_F(CoreLifecycleTest, SecondInitServicesBeginsAgainButSetsAdsUpOnce) {
  Boot();
  int begins = 0;
  // The handler is installed after Boot, so it would count only an initialization caused by the
  // second InitServices, which GDPRDone calls.
  plat::services().ads->setInitializedHandler([&] { ++begins; });
  core_->GDPRDone();
  EXPECT_EQ(begins, 0) << "the mediation is not started twice";
  // One line comes from Boot and one from GDPRDone. The pending notification, in contrast, must
  // not double.
  EXPECT_EQ(log_.count("== LEVEL BEGIN"), 2u);
  EXPECT_EQ(plat::services().notifications->pending().size(), 1u);
}

TEST_F(CoreLifecycleTest, DeviceClassFromTheCameraAspect) {
  struct Case {
    int w, h;
    const char* mode;
  };
  // The sizes sit on the limits and just beside them: 650/1000 = 0.65 is still "ipad" while 0.649
  // is "old", and 0.5 is still "old" while 0.49 is "normal".
  const Case cases[] = {
      {650, 1000, "ipad"},  {1536, 2048, "ipad"}, {649, 1000, "old"}, {500, 1000, "old"},
      {1080, 1920, "old"},  {490, 1000, "normal"}, {1080, 2340, "normal"},
  };
  for (const Case& c : cases) {
    world_.clear();
    resetRunState();
    eng::Camera::setScreenSize(c.w, c.h);
    core_ = BuildMainScene(world_, LaunchOptions{});
    Boot();
    EXPECT_EQ(gv::deviceMode, c.mode) << c.w << "x" << c.h;
  }
  // The screen size is set through a static function and outlives this test, so it is left at a
  // known value whatever the last case was.
  eng::Camera::setScreenSize(1080, 2340);
  EXPECT_STREQ(Core::DeviceModeFor(0.65), "ipad");
  EXPECT_STREQ(Core::DeviceModeFor(0.5), "old");
  EXPECT_STREQ(Core::DeviceModeFor(0.49), "normal");
}

TEST_F(CoreLifecycleTest, OnlyTheFirstLossOfFocusEverCounts) {
  SaveData file;
  file.hiddenLevelID = 12;
  WriteSave(file);
  world_.notifyFocus(false);  // before start-up finished: ignored
  EXPECT_EQ(pd::saveData().firstExit, 0);
  Boot();
  const auto savedAtStart = std::filesystem::last_write_time(DataManager::saveFilePath());
  // Neither pause nor quit saves; the file changes only at the first loss of focus.
  pd::saveData().gold = 999;
  world_.notifyFocus(true);
  world_.notifyPause(true);
  world_.notifyPause(false);
  world_.notifyQuit();
  // Gold serves as a marker: it was changed in memory only, so 0 in the file shows that none of
  // the notices above wrote it.
  EXPECT_EQ(ReadSave().gold, 0);
  EXPECT_EQ(std::filesystem::last_write_time(DataManager::saveFilePath()), savedAtStart);
  EXPECT_EQ(pd::saveData().firstExit, 0);
  world_.notifyFocus(false);
  EXPECT_EQ(pd::saveData().firstExit, 1);
  EXPECT_EQ(ReadSave().firstExit, 1);
  EXPECT_EQ(ReadSave().gold, 999);
  // A second marker: the file has to keep 999 through two more losses of focus.
  pd::saveData().gold = 1000;
  world_.notifyFocus(false);
  world_.notifyFocus(true);
  world_.notifyFocus(false);
  const auto events = Events("design", "FirstMinimizeGame_12");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].value.has_value());
  EXPECT_EQ(ReadSave().gold, 999) << "later losses of focus do not save";
}

TEST_F(CoreLifecycleTest, BeginNextLevelPutsTheCameraOnTheStreetAtOnce) {
  Boot();
  eng::Object& rig = *core_->cameraMover;
  // Moves the rig to a different pose first, so the checks cannot pass on the pose that Boot left
  // behind.
  rig.setLocalPosition({-6.93f, 4.66f, -2.29f});
  rig.setLocalEulerAngles({10.449f, 111.215f, 55.604f});
  pd::saveData().hiddenLevelID = 3;
  core_->BeginNextLevel();
  // Checked before a frame has run and again after three, so neither a delayed move nor a tween
  // still pulling the rig elsewhere would pass.
  EXPECT_EQ(rig.localPosition(), Core::kStreetCamPos);
  EXPECT_EQ(rig.localEulerAngles(), Core::kStreetCamRot);
  Frames(3);
  EXPECT_EQ(rig.localPosition(), Core::kStreetCamPos);
  EXPECT_EQ(Events("progression", "Level 0003").size(), 1u);
}

TEST_F(CoreLifecycleTest, MainCameraLooksDownTheStreet) {
  Boot();
  // The street pose looks along world +Z, 26.3 degrees down, with +X to the right.
  const eng::Object& cam = *core_->mainCamera->object();
  const eng::vec3 f = cam.forward();
  EXPECT_NEAR(f.x, 0.0f, 1e-4f);
  // asin(-f.y) is the angle below the horizon. A camera facing -Z would give the same angle, which
  // is why the sign of f.z is checked as well.
  EXPECT_NEAR(std::asin(-f.y) * eng::kRadToDeg, 26.343f, 1e-3f);
  EXPECT_GT(f.z, 0.0f);
  EXPECT_NEAR(cam.right().x, 1.0f, 1e-4f);
}

TEST_F(CoreLifecycleTest, InstantPlacesATemplateUnderItsParent) {
  eng::registerTemplate("TestProp", [](eng::World& w) { return w.create("TestProp"); });
  Boot();
  eng::Object* parent = world_.create("Parent");
  // The offset tells local from world placement: a prop put at world x = 1 would read back a local
  // x of -4 here.
  parent->setLocalPosition({5, 0, 0});
  eng::Object* o = core_->Instant("TestProp", parent, {1, 2, 3}, {2, 2, 2}, {0, 90, 0});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->parent(), parent);
  EXPECT_EQ(o->localPosition(), eng::vec3(1, 2, 3));
  EXPECT_EQ(o->localScale(), eng::vec3(2));
  EXPECT_EQ(o->localEulerAngles(), eng::vec3(0, 90, 0));
  EXPECT_EQ(core_->Instant("NoSuchTemplate", parent, {}, {1, 1, 1}, {}), nullptr);
}

}  // namespace
}  // namespace sr
