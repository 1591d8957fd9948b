// Button commands through ButtonCore and Core's router; rewarded actions and their grant.
#include <gtest/gtest.h>

#include "game/core/ButtonCore.h"
#include "game/services/NotifyQuestion.h"
#include "game/services/TutorialManager.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

// Boots the core for each case, then offers helpers that make a button for a command, press it and
// list the names of the logged design events.
class RouterTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Boot();
    // A fresh record starts the first level in slow motion until the first shot; these
    // cases count time at the normal speed.
    core_->tutorialManager->CloseTutorial();
    // Start-up may leave pulses and events behind; clearing both lets the cases compare complete
    // lists instead of searching in them.
    haptics_->pulses.clear();
    plat::services().eventLog->clearMemory();
  }
  ButtonCore* Button(const std::string& command) {
    auto* b = world_.create("btn " + command)->add<ButtonCore>();
    b->buttonID = command;
    return b;
  }
  // Presses a button as a touch does: down, up, click; waits out the haptic lock afterwards.
  void Press(ButtonCore* b) {
    b->OnPointerDown();
    b->OnPointerUp();
    b->OnPointerClick();
    Frames(7);
  }
  // Keeps the order in which Events returns the entries, so a comparison covers order and number
  // as well as the names.
  std::vector<std::string> DesignNames() const {
    std::vector<std::string> out;
    for (const auto& e : Events("design")) out.push_back(e.name);
    return out;
  }
};

TEST_F(RouterTest, EveryPointerEventIsForwardedWithItsCommandAndLogged) {
  ButtonCore* b = Button("someCommand");
  b->OnPointerDown();
  b->OnPointerUp();
  b->OnPointerClick();
  const auto lines = log_.lines();
  const std::vector<std::string> expected{"Button Down: someCommand", "Button Up: someCommand",
                                          "Button Clicked: someCommand"};
  // search looks for an unbroken run, so the three lines must follow each other directly and in
  // this order.
  EXPECT_TRUE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()) != lines.end());
  // A command can change at run time; the new one is what the router sees.
  b->buttonID = "other";
  b->OnPointerClick();
  EXPECT_EQ(log_.count("Button Clicked: other"), 1u);
}

TEST_F(RouterTest, UnknownOrMiscasedCommandsOnlyLog) {
  const SaveData before = pd::saveData();
  // Commands match exactly: a capital N, a small y or a leading space already turns notifyYes into
  // an unknown command.
  for (const char* command : {"noSuchCommand", "NotifyYes", "notifyyes", "", " notifyYes"}) {
    Press(Button(command));
    EXPECT_EQ(log_.count(std::string("Button Clicked: ") + command), 1u) << command;
  }
  EXPECT_TRUE(haptics_->pulses.empty());
  EXPECT_TRUE(Events("design").empty());
  // The copy was taken before the presses, so a command that touched the live record would show
  // here.
  EXPECT_EQ(pd::saveData(), before);
  EXPECT_EQ(plat::services().notifications->pending().size(), 1u) << "only the start-up reminder";
}

TEST_F(RouterTest, LanguageGivesTheSelectionPulseOnly) {
  Press(Button("language"));
  EXPECT_EQ(haptics_->pulses, std::vector<plat::HapticType>{HapticType::Selection});
  EXPECT_TRUE(Events("design").empty());
}

TEST_F(RouterTest, NotifyYesReschedulesTheOneReminderAndNotifyNoLeavesIt) {
  using namespace std::chrono_literals;
  const DateTime localNow = DateTime{} + 1'766'484'930s;
  // The two readings lie an hour apart on purpose. A reminder counted from the first would fire at
  // localNow + 17h and fail the 18h check below.
  Util::SetClock([&] { return localNow - 1h; }, [&] { return localNow; });
  core_->notifier->Open();
  Press(Button("notifyNo"));
  EXPECT_FALSE(core_->notifier->object()->activeSelf());
  auto pending = plat::services().notifications->pending();
  ASSERT_EQ(pending.size(), 1u);
  // One reminder is still pending after notifyNo. Its time is kept to prove that notifyYes
  // replaces it and does not add a second.
  const DateTime startUpReminder = pending[0].fireTime;

  core_->notifier->Open();
  Press(Button("notifyYes"));
  EXPECT_FALSE(core_->notifier->object()->activeSelf());
  pending = plat::services().notifications->pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0], NotifyQuestion::Reminder(localNow));
  EXPECT_NE(pending[0].fireTime, startUpReminder);
  EXPECT_EQ(pending[0].fireTime, localNow + 18h);
  EXPECT_EQ(DesignNames(), (std::vector<std::string>{"notifyNo", "notifyYes"}));
  EXPECT_EQ(haptics_->pulses.size(), 2u);
}

TEST_F(RouterTest, RewardedButtonsGrantAtOnce) {
  struct Case {
    const char* command;
    const char* reward;
  };
  for (const Case c : {Case{"retryRewardYes", "retryGrab"}, Case{"TreasureOpen", "bossChest"},
                       Case{"fullSafeYes", "maxPeople"}}) {
    // Each round starts with an empty log, because the check below expects exactly one event.
    plat::services().eventLog->clearMemory();
    ButtonCore* b = Button(c.command);
    b->OnPointerClick();
    // Granted inside the click itself, before any frame runs.
    EXPECT_EQ(DesignNames(), std::vector<std::string>{std::string("Reward:") + c.reward}) << c.command;
    EXPECT_EQ(core_->adsRef->rewardType, c.reward);
    EXPECT_TRUE(core_->adsRef->gotReward);
    EXPECT_TRUE(core_->adsRef->rewardedAdWatched);
    EXPECT_TRUE(MaxMediation::hasGivenReward);
    Frames(7);
  }
  // Three clicks give three pulses because the frames at the end of each round let the haptic lock
  // run out.
  EXPECT_EQ(haptics_->pulses.size(), 3u);
}

TEST_F(RouterTest, TwoRewardedActionsInARowEachGrantOnce) {
  // No frame runs between the two calls, so the second grant must not depend on the first being
  // cleared away. rewardType keeps the later one.
  core_->adsRef->ShowReward("pickJob");
  core_->adsRef->ShowReward("doubleSpeed");
  EXPECT_EQ(DesignNames(), (std::vector<std::string>{"Reward:pickJob", "Reward:doubleSpeed"}));
  EXPECT_EQ(core_->adsRef->rewardType, "doubleSpeed");
  EXPECT_EQ(log_.count("**** GA **** :: Reward:doubleSpeed  val: -1"), 1u);
}

TEST_F(RouterTest, EveryGrantWritesTheSaveFileEvenForATypeWithNoReceiver) {
  // One case passes gotReward as false; the save and the design event are expected there too.
  struct Case {
    const char* type;
    bool gotReward;
  };
  int64_t gold = 100;
  for (const Case c : {Case{"retryGrab", true}, Case{"continue", true}, Case{"", false},
                       Case{"noSuchReward", true}}) {
    // The value rises from 101 to 104 over the four cases. The assertion first shows that the file
    // does not hold it yet, so a match afterwards comes from this GiveReward.
    pd::saveData().gold = ++gold;  // a change made in memory since the last save
    ASSERT_NE(ReadSave().gold, gold);
    core_->GiveReward(c.type, c.gotReward);
    EXPECT_EQ(ReadSave().gold, gold) << "reward '" << c.type << "'";
  }
  EXPECT_EQ(DesignNames(), (std::vector<std::string>{"Reward:retryGrab", "Reward:continue", "Reward:",
                                                     "Reward:noSuchReward"}));
}

TEST_F(RouterTest, ARewardedButtonSavesBeforeTheClickReturns) {
  pd::saveData().gems = 42;
  Button("fullSafeYes")->OnPointerClick();
  // Reads the file with no frame run since the click, so a save put off to a later frame would
  // fail.
  EXPECT_EQ(ReadSave().gems, 42);
}

TEST_F(RouterTest, PlayStartsTheNextStreetWithoutASurvivor) {
  // Leftovers of an earlier run, set so that the checks prove play clears the path and moves the
  // progress from -1 to 0.
  gv::runnerLoadPath = "RunningWoman";
  gv::streetProgress = -1;
  pd::saveData().hiddenLevelID = 12;
  Press(Button("play"));
  EXPECT_EQ(gv::runnerLoadPath, "");
  EXPECT_EQ(gv::streetProgress, 0);
  // The completed-level count 12 appears in the event padded to four digits.
  ASSERT_FALSE(Events("progression", "Level 0012").empty());
  EXPECT_EQ(haptics_->pulses.size(), 1u);
}

}  // namespace
}  // namespace sr
