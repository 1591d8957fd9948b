// Every command of the button router, pressed in a state where it is valid, with its effect
// checked. Commands whose screens are still being built are reported as pending; commands
// routed by another subsystem without a case here are reported too, so none passes silently.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "TapSupport.h"
#include "game/Subsystems.h"
#include "game/core/Wiring.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/NoRewardAvailablePopup.h"
#include "game/screens/Retry.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/DebugMenu.h"
#include "game/services/NotifyQuestion.h"
#include "game/services/RatePopupChecker.h"
#include "game/services/SettingsPopup.h"
#include "game/services/TutorialManager.h"
#include "game/survivors/GrabMeter.h"
#include "game/survivors/SaveQuestion.h"

namespace sr::test {
namespace {

// Presses button commands one at a time in a scene prepared for them and checks what came of the
// press. Cases() builds a table of press kind, command, expected haptic pulse, setup and check;
// EveryCommand runs one row per test in a fresh scene, and PressCommand delivers the press. The
// row's setup comes first, then seven frames, then the pulse and event records are emptied, so the
// checks see what the press itself caused. A separate test walks a list of further command names
// and asks just whether they are routed or pending.
class CommandTable : public LevelFixture {
 public:
  using SceneFixture::Seconds;
  // Public, like Seconds, because the lambdas in the case table are not members of this class. The
  // event log is emptied right before the press, so inside a check a true result means the press
  // logged the event.
  bool Design(const std::string& name) const { return !Events("design", name).empty(); }

 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    pd::saveData().didAskSurvey = 1;  // the home screen goes straight to its choice
    StartAt(12);
  }
  // A press of `command` as a finger gives it: on the shown button when there is one, else
  // on a button of our own carrying the command.
  void PressCommand(Press p, const std::string& command) {
    // Down and Up go straight to our own button; a click does so when Tap finds nothing to press.
    // A wait in a case's setup that is too short therefore does not stop the command from being
    // pressed, it moves the press off the real button.
    if (p == Press::Click && Tap(world_, command)) return;
    auto* b = world_.create("btn " + command)->add<ButtonCore>();
    b->buttonID = command;
    if (p == Press::Down) b->OnPointerDown();
    if (p == Press::Up) b->OnPointerUp();
    if (p == Press::Click) b->OnPointerClick();
    Frames(1);
  }
  size_t Pulses() const { return haptics_->pulses.size(); }
};

// One row of the table. The command is a bare pointer whose text the row does not copy, so it has
// to point at text that lives for the whole run; the rows use string literals.
struct Case {
  Press press;
  const char* command;
  // Compared both ways: true needs at least one pulse from the press, false needs none at all.
  bool pulses;
  std::function<void(CommandTable&, Core&)> setUp;
  std::function<void(CommandTable&, Core&)> check;
};

// A failed condition is recorded and the case goes on, so later conditions of the same check still
// run.
#define CHECK_IN_CASE(cond) EXPECT_TRUE(cond) << #cond

// Called to fill the parameter list before any test's scene exists, so nothing here may touch a
// world or a Core directly; the lambdas get the fixture and the Core when their test runs. They
// capture locals by value, since those are gone by then.
std::vector<Case> Cases() {
  auto none = [](CommandTable&, Core&) {};
  // A null component counts as not shown, so !shown(...) passes for a screen that was destroyed as
  // well as for one that was hidden.
  auto shown = [](const eng::Component* c) { return c && c->object()->activeSelf(); };
  std::vector<Case> v;
  // --- street level ---
  v.push_back({Press::Down, "tap", true, none, [](CommandTable&, Core&) {}});
  v.push_back({Press::Up, "tap", true, none, none});
  v.push_back({Press::Down, "grabMeter", true, [](CommandTable& t, Core& c) {
                 c.mainUI->grabMeter->Open();
                 t.Seconds(0.3);
               },
               [](CommandTable&, Core& c) { CHECK_IN_CASE(!c.mainUI->grabMeter->grabBtn->activeSelf()); }});
  v.push_back({Press::Click, "tapReload", true, none, none});
  v.push_back({Press::Click, "throwBomb", true,
               [](CommandTable&, Core& c) { c.levelRunner->grenadeExplode->MaxBomb(); },
               [](CommandTable&, Core& c) { CHECK_IN_CASE(c.levelRunner->grenadeExplode->bombUsed); }});
  v.push_back({Press::Click, "retry", true,
               [](CommandTable& t, Core& c) {
                 c.retry->Open();
                 t.Seconds(0.9);  // the button pops in
               },
               [shown](CommandTable&, Core& c) {
                 CHECK_IN_CASE(gv::didRetry);
                 CHECK_IN_CASE(!shown(c.retry.get()));
               }});
  v.push_back({Press::Click, "retryRewardYes", true, none,
               [](CommandTable& t, Core&) { CHECK_IN_CASE(t.Design("Reward:retryGrab")); }});
  v.push_back({Press::Click, "retryRewardNoThanks", true,
               [](CommandTable& t, Core& c) {
                 c.retryReward->Open();
                 t.Seconds(2.1);
               },
               [shown](CommandTable&, Core& c) { CHECK_IN_CASE(!shown(c.retryReward.get())); }});
  v.push_back({Press::Click, "TreasureOpen", true, none,
               [](CommandTable& t, Core&) { CHECK_IN_CASE(t.Design("Reward:bossChest")); }});
  v.push_back({Press::Click, "next", true,
               [](CommandTable& t, Core& c) {
                 c.nextPopup->Open();
                 t.Seconds(1.3);
               },
               [shown](CommandTable&, Core& c) { CHECK_IN_CASE(!shown(c.nextPopup.get())); }});
  // --- home screen and the survivor's question ---
  v.push_back({Press::Click, "homeChoice0", false,
               [](CommandTable& t, Core& c) {
                 c.home->Open();
                 t.Seconds(1.6);
               },
               [](CommandTable&, Core& c) { CHECK_IN_CASE(gv::runnerLoadPath == c.home->choice0Btn->choicePath); }});
  v.push_back({Press::Click, "homeChoice1", false,
               [](CommandTable& t, Core& c) {
                 c.home->Open();
                 t.Seconds(1.6);
               },
               [](CommandTable& t, Core& c) {
                 CHECK_IN_CASE(t.Design("Reward:savePersonReward"));
                 CHECK_IN_CASE(gv::runnerLoadPath == c.home->choice1Btn->choicePath);
               }});
  // q points at a literal, so capturing the pointer is enough. Its index 12 is the digit after the
  // twelve letters of saveQuestion: '0' selects moralGood, '1' moralBad, and the chosen one must
  // have passed 0.04.
  for (const char* q : {"saveQuestion0", "saveQuestion1"})
    v.push_back({Press::Click, q, true,
                 [](CommandTable& t, Core& c) {
                   c.saveQuestion->Open();
                   t.Seconds(1.8);
                 },
                 [q](CommandTable&, Core&) {
                   const SaveData& s = pd::saveData();
                   CHECK_IN_CASE((q[12] == '0' ? s.moralGood : s.moralBad) > 0.04f);
                 }});
  // --- popups ---
  v.push_back({Press::Click, "okNoAds", true, [](CommandTable&, Core& c) { c.noRewards->Open(); },
               [shown](CommandTable&, Core& c) { CHECK_IN_CASE(!shown(c.noRewards.get())); }});
  for (int i = 0; i < 5; ++i) {
    // The names are spelled out because the row stores a pointer: text built with std::to_string
    // in the loop would be gone before the test runs. The check can build its event name that way,
    // as it is used on the spot.
    static const char* kSurvey[] = {"survey0", "survey1", "survey2", "survey3", "survey4"};
    v.push_back({Press::Click, kSurvey[i], true, [](CommandTable&, Core& c) { c.survey->Open(); },
                 [i, shown](CommandTable& t, Core& c) {
                   CHECK_IN_CASE(t.Design("SurveyChoice" + std::to_string(i)));
                   CHECK_IN_CASE(!shown(c.survey.get()));
                 }});
  }
  v.push_back({Press::Click, "notifyYes", true, [](CommandTable&, Core& c) { c.notifier->Open(); },
               [shown](CommandTable& t, Core& c) {
                 CHECK_IN_CASE(t.Design("notifyYes"));
                 CHECK_IN_CASE(!shown(c.notifier.get()));
               }});
  v.push_back({Press::Click, "notifyNo", true, [](CommandTable&, Core& c) { c.notifier->Open(); },
               [shown](CommandTable& t, Core& c) {
                 CHECK_IN_CASE(t.Design("notifyNo"));
                 CHECK_IN_CASE(!shown(c.notifier.get()));
               }});
  // r[4] is the letter after rate: 'Y' in rateYes picks the RateYes event, 'N' in rateNo the
  // other.
  for (const char* r : {"rateYes", "rateNo"})
    v.push_back({Press::Click, r, true,
                 [](CommandTable&, Core& c) {
                   pd::saveData().hiddenLevelID = 3;
                   c.home->Open();
                 },
                 [r, shown](CommandTable& t, Core& c) {
                   CHECK_IN_CASE(t.Design(r[4] == 'Y' ? "RateYes" : "RateNo"));
                   CHECK_IN_CASE(!shown(c.ratePopup.get()));
                   // The popup has to be gone right after the press; the home screen's bottom
                   // content is given another 1.6 s to come in.
                   t.Seconds(1.6);
                   CHECK_IN_CASE(c.home->bottomContent->activeSelf());
                 }});
  // --- settings and debug ---
  v.push_back({Press::Click, "settings", true, none,
               [shown](CommandTable&, Core& c) { CHECK_IN_CASE(shown(c.settingsPopup.get())); }});
  v.push_back({Press::Click, "closeSettings", true, [](CommandTable&, Core& c) { c.settingsPopup->Open(); },
               [shown](CommandTable&, Core& c) { CHECK_IN_CASE(!shown(c.settingsPopup.get())); }});
  v.push_back({Press::Click, "sfx", true, [](CommandTable&, Core& c) { c.settingsPopup->Open(); },
               [](CommandTable&, Core&) { CHECK_IN_CASE(!pd::saveData().audioEnabled); }});
  v.push_back({Press::Click, "haptics", true, [](CommandTable&, Core& c) { c.settingsPopup->Open(); },
               [](CommandTable&, Core&) { CHECK_IN_CASE(!pd::saveData().haptics); }});
  v.push_back({Press::Click, "language", true, [](CommandTable&, Core& c) { c.settingsPopup->Open(); }, none});
  v.push_back({Press::Click, "invisDebug", false, [](CommandTable&, Core& c) { c.debugMenu->debugCount = 4; },
               [shown](CommandTable&, Core& c) { CHECK_IN_CASE(shown(c.debugMenu.get())); }});
  v.push_back({Press::Click, "closeDebug", false,
               [](CommandTable&, Core& c) {
                 c.debugMenu->debugCount = 4;
                 c.debugMenu->Open();
               },
               [shown](CommandTable&, Core& c) { CHECK_IN_CASE(!shown(c.debugMenu.get())); }});
  // The debug buttons are told apart by myID, not by the command, so the setup hides the others to
  // make sure the press lands on number 5; the check then reads its effect from the gold.
  v.push_back({Press::Click, "debugBtn", true,
               [](CommandTable&, Core& c) {
                 c.debugMenu->debugCount = 4;
                 c.debugMenu->Open();
                 // Only the money button is left to press.
                 for (auto& b : c.debugMenu->btns) b->object()->setActive(b->myID == 5);
               },
               [](CommandTable&, Core&) { CHECK_IN_CASE(pd::saveData().gold >= 5000); }});
  v.push_back({Press::Click, "fullSafeYes", true, none,
               [](CommandTable& t, Core&) { CHECK_IN_CASE(t.Design("Reward:maxPeople")); }});
  v.push_back({Press::Click, "play", true,
               [](CommandTable& t, Core& c) {
                 c.OpenCity(true);
                 t.Seconds(1.0);
               },
               [](CommandTable&, Core& c) {
                 CHECK_IN_CASE(gv::streetProgress == 0);
                 CHECK_IN_CASE(c.levelRunner);
               }});
  return v;
}

// The other commands of the router's tables; their screens belong to other subsystems.
constexpr const char* kOthers[] = {
    "drive",        "tapToPlay",        "cityBtn0",        "cityBtn1",      "cityBtn2",       "tutorialSafeHouse",
    "toggleAim",    "gunMenuBtn",       "closeGuns",       "purchaseVehicle", "closeVehicles", "chooseGun0",
    "chooseGun1",   "gunsNoThanks",     "cashBox",         "closeSafeHouse", "upgradeIdle",    "pickJob0",
    "pickJob1",     "fullSafeNo",       "storageChest",    "storageChestReward", "storageNoThanks", "OfferOk",
    "OfferNo",      "eliteOk",          "TreasureNoThanks",
};

bool IsPending(std::string_view name) {
  for (std::string_view p : PendingCommands())
    if (p == name) return true;
  return false;
}

// One fresh scene per command, so no case leaves anything behind for the next.
class EveryCommand : public CommandTable, public ::testing::WithParamInterface<Case> {};

TEST_P(EveryCommand, IsRoutedAndDoesWhatItSays) {
  const Case& c = GetParam();
  // A command without a handler must be on the pending list. The skip ends the test here, but a
  // failure recorded before it still counts, so an unknown command cannot pass as skipped.
  if (!FindCommand(c.press, c.command)) {
    EXPECT_TRUE(IsPending(c.command)) << "neither routed nor pending";
    GTEST_SKIP() << c.command << " is still pending";
  }
  core_->tutorialManager->CloseTutorial();
  c.setUp(*this, *core_);
  Frames(7);  // past the haptic lockout
  haptics_->pulses.clear();
  plat::services().eventLog->clearMemory();
  // Taken after the setup, so the comparison at the end is about collaborators found missing
  // during the press and its check.
  const uint64_t missing = MissingCollaborators();
  PressCommand(c.press, c.command);
  const std::string verb = c.press == Press::Down ? "Down" : c.press == Press::Up ? "Up" : "Clicked";
  EXPECT_GE(log_.count("Button " + verb + ": " + c.command), 1u);
  EXPECT_EQ(Pulses() > 0, c.pulses);
  c.check(*this, *core_);
  EXPECT_EQ(MissingCollaborators(), missing);
}

// gtest needs unique test names made of letters, digits and underscores. The command tap appears
// under both Down and Up, so those presses get a prefix: Down_tap and Up_tap, while a click on
// retry is plain retry.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const char* p = info.param.press == Press::Down ? "Down_" : info.param.press == Press::Up ? "Up_" : "";
  return std::string(p) + info.param.command;
}

INSTANTIATE_TEST_SUITE_P(Router, EveryCommand, ::testing::ValuesIn(Cases()), CaseName);

// The commands whose screens belong to other subsystems: each is routed (and tested with its
// screen) or still pending; the pending ones are listed in the test's output.
TEST(OtherCommands, AreRoutedOrPending) {
  std::string pending;
  for (const char* name : kOthers) {
    // Up is not tried, so a name handled just on release would have to be on the pending list to
    // pass.
    const bool routed = FindCommand(Press::Click, name) || FindCommand(Press::Down, name);
    EXPECT_TRUE(routed || IsPending(name)) << name << " is neither routed nor pending";
    if (!routed) pending += std::string(pending.empty() ? "" : ", ") + name;
  }
  if (!pending.empty()) std::cout << "[ pending  ] " << pending << "\n";
  ::testing::Test::RecordProperty("pending", pending);
}

}  // namespace
}  // namespace sr::test
