// Analytics event formatting and the GAOK gate.
#include "game/services/GA.h"

#include <gtest/gtest.h>

#include "game/core/DataManager.h"
#include "game/core/gv.h"
#include "platform/services/Services.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Each test starts from default globals, an empty save and the desktop services, whose event log
// lets the test read back what GA sent. TearDown resets the globals and the save, so a GAOK set
// here doesn't carry over into other tests.
class GATest : public ::testing::Test {
 protected:
  void SetUp() override {
    gv::RestoreDefaults();
    pd::saveData() = SaveData{};
    plat::installDesktopServices("");
  }
  void TearDown() override {
    gv::RestoreDefaults();
    pd::saveData() = SaveData{};
  }
  const std::vector<plat::Event>& Events() const { return plat::services().eventLog->events(); }
  test::LogCapture log_;
};

// The ids lie on both sides of each change in padding: 9 and 10, 99 and 100, 999 and 1000. Longer
// ids must come through uncut.
TEST_F(GATest, LevelNamesArePaddedToFourDigits) {
  gv::GAOK = true;
  const std::pair<int, const char*> cases[] = {
      {0, "Level 0000"},    {7, "Level 0007"},   {9, "Level 0009"},   {10, "Level 0010"},
      {99, "Level 0099"},   {100, "Level 0100"}, {999, "Level 0999"}, {1000, "Level 1000"},
      {1234, "Level 1234"}, {123456, "Level 123456"},
  };
  for (const auto& [id, name] : cases) {
    // Cleared for each case, so the size check and index 0 refer to this id alone.
    plat::services().eventLog->clearMemory();
    GA::LogLevelStart(id);
    // ASSERT ends the test on a wrong size, as the lines below index into the list.
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].kind, "progression");
    EXPECT_EQ(Events()[0].name, name);
    EXPECT_EQ(Events()[0].params.at("status"), "start");
    EXPECT_FALSE(Events()[0].value.has_value());
  }
  // The log isn't cleared between cases, yet the line for 7 must appear just once.
  EXPECT_EQ(log_.count("== LEVEL START: 0007"), 1u);
}

TEST_F(GATest, ProgressionStatusAndLogLines) {
  gv::GAOK = true;
  GA::LogLevelComplete(42);
  GA::LogLevelFail(1001);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].params.at("status"), "complete");
  EXPECT_EQ(Events()[0].name, "Level 0042");
  EXPECT_EQ(Events()[1].params.at("status"), "fail");
  EXPECT_EQ(Events()[1].name, "Level 1001");
  EXPECT_EQ(log_.count("== LEVEL COMPLETE: 0042"), 1u);
  EXPECT_EQ(log_.count("== LEVEL FAIL: 1001"), 1u);
}

// Runs both sides of the gate: six calls are dropped while GAOK is false, then the three design
// ones among them arrive once it is true.
TEST_F(GATest, BeforeTheServiceIsUpLevelEventsAreDroppedButCustomEventsPass) {
  ASSERT_FALSE(gv::GAOK);
  // Read only when a Set Started event gets through, which must then carry 77 as its value.
  pd::saveData().secondsPlayedGame = 77;
  GA::LogLevelStart(3);
  GA::LogLevelComplete(3);
  GA::LogLevelFail(3);
  GA::LogLevelComplete2(3, 2);
  GA::LogLevelReplayed(3);
  GA::LogSetStarted(1);
  EXPECT_TRUE(Events().empty());
  // The log line has to be held back too, not just the event.
  EXPECT_EQ(log_.count("== LEVEL START: 0003"), 0u);
  GA::LogCustom("notifyNo");
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, "notifyNo");

  gv::GAOK = true;
  // Removes the notifyNo event, so the next count covers the gated calls alone.
  plat::services().eventLog->clearMemory();
  GA::LogLevelComplete2(3, 2);
  GA::LogLevelReplayed(3);
  GA::LogSetStarted(1);
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[0].name, "Level Complete 2:3:2");
  EXPECT_EQ(Events()[1].name, "Level Replayed:3");
  EXPECT_EQ(Events()[2].name, "Set Started:1");
  EXPECT_EQ(Events()[2].value, 77.0);
}

// The rule is truncation, not equality with -1: -1.99 truncates to -1 and has no value, while -2
// and -0.5 keep theirs. The log line shows the untruncated number in each case.
TEST_F(GATest, CustomValueThatTruncatesToMinusOneMeansNoValue) {
  struct Case {
    float value;
    bool hasValue;
    const char* logLine;
  };
  const Case cases[] = {
      {-1.0f, false, "**** GA **** :: X  val: -1"},
      {-1.5f, false, "**** GA **** :: X  val: -1.5"},
      {-1.99f, false, "**** GA **** :: X  val: -1.99"},
      {-2.0f, true, "**** GA **** :: X  val: -2"},
      {-0.5f, true, "**** GA **** :: X  val: -0.5"},
      {0.0f, true, "**** GA **** :: X  val: 0"},
      {12.25f, true, "**** GA **** :: X  val: 12.25"},
  };
  for (const Case& c : cases) {
    plat::services().eventLog->clearMemory();
    GA::LogCustom("X", c.value);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].kind, "design");
    EXPECT_EQ(Events()[0].value.has_value(), c.hasValue) << c.value;
    if (c.hasValue) {
      // An exact comparison works because converting a float to double loses nothing.
      EXPECT_EQ(*Events()[0].value, static_cast<double>(c.value));
    }
    EXPECT_EQ(log_.count(c.logLine), 1u) << c.logLine;
  }
  plat::services().eventLog->clearMemory();
  // The default argument is -1, so a call with just a name sends no value.
  GA::LogCustom("X");
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_FALSE(Events()[0].value.has_value());
}

// GAOK is true but the service is gone, so the null checks in GA have to stop both the gated and
// the ungated path. The event log is held separately and can still be read.
TEST_F(GATest, WithoutAnAnalyticsLayerNothingBreaks) {
  plat::services().analytics.reset();
  gv::GAOK = true;
  GA::LogLevelStart(1);
  GA::LogCustom("X", 3);
  EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace sr
