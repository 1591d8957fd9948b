/*
 * Tests the event log, ad settings, local mediation, file notifications, ISO clock helpers and
 * review flow through their public interfaces. Tests that touch files work in their own temporary
 * folder, and persistence is checked by opening a second object on the same path. Fixed time
 * points and callbacks that record into local variables make exact comparisons possible.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/AdMediation.h"
#include "platform/services/Analytics.h"
#include "platform/services/Notifications.h"
#include "platform/services/Review.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A scratch folder named after the process id and the running test, so parallel runs do not
// collide. Create it inside a test body, because current_test_info() is null when no test is
// running.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           ("sr_services_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since the event log
    // appends to existing files.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string file(const char* name) const { return (path / name).string(); }
};

// A line that is not valid JSON throws and so fails the test; a missing file gives an empty
// result.
std::vector<nlohmann::json> ReadLines(const std::string& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(EventLog, WritesOneJsonLinePerEventAndAppendsAcrossRuns) {
  TempDir dir;
  const std::string file = dir.file("events.jsonl");
  const TimePoint t0 = TimePoint{} + 1'766'484'930s + 250ms;  // 2025-12-23T10:15:30.250Z
  {
    // The first log is closed at the end of its block before the second opens the same file, as in
    // two separate runs.
    EventLog log(file);
    // A fixed clock lets the first line be compared whole, time included.
    log.clock = [&] { return t0; };
    LoggedAnalytics ga(log);
    LoggedAppEvents app(log);
    ga.progression(Progression::Fail, "Level 0007");
    ga.design("Reward:pickJob", std::nullopt);
    // 12.5 is exact in binary, so widening from float to double leaves it equal to the literal
    // checked below.
    ga.design("Levels: Reached:3", 12.5f);
    app.logEvent("RewardedTaken", {{"RewardedName", "pickJob"}});
  }
  {
    EventLog log(file);
    // This log has no clock set and stamps the real time, so the checks on its line leave the time
    // out.
    LoggedAnalytics(log).design("second run", 0.0f);
  }
  const auto lines = ReadLines(file);
  // Four events from the first log and one from the second: a truncating open would leave only
  // one.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":"2025-12-23T10:15:30.250Z","kind":"progression",
      "name":"Level 0007","value":null,"params":{"status":"fail"}})"));
  EXPECT_TRUE(lines[1]["value"].is_null());
  EXPECT_EQ(lines[2]["value"], 12.5);
  EXPECT_EQ(lines[3]["kind"], "app_event");
  EXPECT_EQ(lines[3]["params"], nlohmann::json({{"RewardedName", "pickJob"}}));
  // A zero value is a value, not "no value".
  EXPECT_EQ(lines[4]["name"], "second run");
  EXPECT_EQ(lines[4]["value"], 0.0);
}

TEST(EventLog, UnwritableFileKeepsEventsInMemory) {
  TempDir dir;
  // fopen creates a file but not its parent folders, so this open fails and the log has memory
  // alone.
  EventLog log(dir.file("no/such/folder/events.jsonl"));
  LoggedAnalytics(log).design("X", std::nullopt);
  ASSERT_EQ(log.events().size(), 1u);
  EXPECT_EQ(log.find("design", "X").size(), 1u);
}

TEST(AppEvents, InitialiseRunsTheCompletionOnce) {
  EventLog log;
  LoggedAppEvents app(log);
  EXPECT_FALSE(app.initialized());
  int done = 0;
  app.initialize([&] { ++done; });
  EXPECT_TRUE(app.initialized());
  // The completion runs inside initialize(), so the count can be checked straight away.
  EXPECT_EQ(done, 1);
}

TEST(AdSettings, ValuesComeFromTheDataFolderAndTheEnvironmentWins) {
  TempDir dir;
  // 86 allowed characters make a well-formed key, which keeps it out of the problems counted
  // below.
  const std::string key(86, 'k');
  std::ofstream(dir.file("ads.json")) << nlohmann::json{{"sdkKey", key},
                                                        {"bannerID_android", "0123456789abcdef"},
                                                        {"rewardID_android", "NOT-HEX"}}
                                             .dump();
  ::setenv("SR_ADS_INTERSTITIAL_ANDROID", "fedcba9876543210", 1);
  ::setenv("SR_ADS_BANNER_ANDROID", "aaaaaaaaaaaaaaaa", 1);
  // The environment is read during load(), so the variables can be unset right after it, before
  // they affect other tests in the process.
  const AdSettings s = AdSettings::load(dir.path.string());
  ::unsetenv("SR_ADS_INTERSTITIAL_ANDROID");
  ::unsetenv("SR_ADS_BANNER_ANDROID");

  EXPECT_EQ(s.sdkKey, key);
  // The file holds a different, equally valid id for this field, so the result shows which source
  // won.
  EXPECT_EQ(s.bannerID_android, "aaaaaaaaaaaaaaaa");
  EXPECT_EQ(s.interstitialID_android, "fedcba9876543210");
  // A malformed value is kept as loaded; it is problems() that reports it.
  EXPECT_EQ(s.rewardID_android, "NOT-HEX");
  const auto problems = s.problems();
  // The bad reward id and the three unset ones on the other platform.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "rewardID_android is not 16 lowercase hex digits");
}

TEST(AdSettings, Forms) {
  // 40 + 40 + 6 = 86 characters, covering lower case, upper case, digits and the underscore.
  EXPECT_TRUE(AdSettings::validKey(std::string(40, 'a') + std::string(40, '_') + "Z09xyz"));
  EXPECT_FALSE(AdSettings::validKey(std::string(85, 'a')));
  // 85 + 1 has the right length, so only the hyphen can cause the refusal.
  EXPECT_FALSE(AdSettings::validKey(std::string(85, 'a') + "-"));
  EXPECT_TRUE(AdSettings::validUnitId("0123456789abcdef"));
  // The right length with upper-case digits, then lower case but only 15 digits: each breaks one
  // rule.
  EXPECT_FALSE(AdSettings::validUnitId("0123456789ABCDEF"));
  EXPECT_FALSE(AdSettings::validUnitId("0123456789abcde"));
}

TEST(AdSettings, MalformedFileIsIgnored) {
  TempDir dir;
  std::ofstream(dir.file("ads.json")) << "{ not json";
  // Holds only while SR_ADS_SDK_KEY is unset, since the environment wins over the file.
  EXPECT_TRUE(AdSettings::load(dir.path.string()).sdkKey.empty());
}

TEST(LocalMediation, InitialisesAtOnceAndPlaysARewardedShowInOrder) {
  LocalMediation m;
  std::vector<std::string> seen;
  m.setInitializedHandler([&] { seen.push_back("init"); });
  // loaded, loadFailed and clicked stay empty, so the show also has to complete without them.
  RewardedHandlers h;
  h.displayed = [&] { seen.push_back("displayed"); };
  h.receivedReward = [&] { seen.push_back("reward"); };
  h.hidden = [&] { seen.push_back("hidden"); };
  h.displayFailed = [&] { seen.push_back("failed"); };
  m.setRewardedHandlers(h);
  m.showRewarded("0123456789abcdef");  // before initialising: fails
  m.initialize();
  m.showRewarded("0123456789abcdef");
  // One list collects the events of both shows and the initialisation, so it checks their order as
  // well as their presence.
  EXPECT_EQ(seen, (std::vector<std::string>{"failed", "init", "displayed", "reward", "hidden"}));
}

TEST(LocalMediation, BannerIsCreatedHidden) {
  LocalMediation m;
  m.initialize();
  m.createBanner("b", BannerPosition::BottomCenter, {1, 1, 1, 1});
  EXPECT_FALSE(m.bannerVisible("b"));
  m.showBanner("b");
  EXPECT_TRUE(m.bannerVisible("b"));
  m.hideBanner("b");
  EXPECT_FALSE(m.bannerVisible("b"));
  // Showing and hiding change the existing entry and add no other.
  ASSERT_EQ(m.banners().size(), 1u);
}

// Only the time varies between reminders, so whole notifications can be compared with ==.
Notification Reminder(TimePoint at) {
  return {"Cash Box full!", "text", at, "icon_0", "brackmoorChannel"};
}

TEST(FileNotifications, PendingRemindersSurviveARestart) {
  TempDir dir;
  const std::string file = dir.file("notifications.json");
  // Whole seconds, because the file stores no fraction and the reloaded reminder must compare
  // equal.
  const TimePoint due = TimePoint{} + 1'766'484'930s;
  {
    FileNotifications n(file);
    n.registerChannel({"brackmoorChannel", "Brackmoor", "Generic notifications", Importance::High});
    n.schedule(Reminder(due));
  }
  // Opened after the first object is gone, so what it holds can only have come from the file.
  FileNotifications again(file);
  ASSERT_EQ(again.pending().size(), 1u);
  EXPECT_EQ(again.pending()[0], Reminder(due));
  ASSERT_EQ(again.channels().size(), 1u);
  EXPECT_EQ(again.channels()[0].importance, Importance::High);
}

TEST(FileNotifications, CancelAllThenScheduleLeavesExactlyOne) {
  TempDir dir;
  const std::string file = dir.file("notifications.json");
  const TimePoint t = TimePoint{} + 1'766'484'930s;
  FileNotifications n(file);
  n.schedule(Reminder(t));
  n.schedule(Reminder(t + 1h));
  n.cancelAll();
  n.schedule(Reminder(t + 2h));
  ASSERT_EQ(n.pending().size(), 1u);
  // A fresh object reads the file, which shows that the cancelled reminders left the disk as well
  // as memory.
  EXPECT_EQ(FileNotifications(file).pending(), n.pending());
}

TEST(FileNotifications, DeliversOnlyWhatIsDueAndForgetsIt) {
  TempDir dir;
  const std::string file = dir.file("notifications.json");
  const TimePoint t = TimePoint{} + 1'766'484'930s;
  FileNotifications n(file);
  n.schedule(Reminder(t));
  n.schedule(Reminder(t + 1h));
  std::vector<Notification> shown;
  n.setSink([&](const Notification& x) { shown.push_back(x); });
  // One second early delivers nothing; at exactly t the first reminder is due, while the one an
  // hour later stays.
  n.deliverDue(t - 1s);
  EXPECT_TRUE(shown.empty());
  n.deliverDue(t);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].fireTime, t);
  // The delivered reminder is gone from the file too, so a restart would not repeat it.
  EXPECT_EQ(FileNotifications(file).pending().size(), 1u);
}

TEST(FileNotifications, MalformedFileStartsEmpty) {
  TempDir dir;
  const std::string file = dir.file("notifications.json");
  // An array cut short does not parse, so loading warns and leaves both lists empty.
  std::ofstream(file) << "[1, 2";
  FileNotifications n(file);
  EXPECT_TRUE(n.pending().empty());
  n.schedule(Reminder(TimePoint{} + 100s));
  // The next change has replaced the malformed file with one that loads.
  EXPECT_EQ(FileNotifications(file).pending().size(), 1u);
}

TEST(Clock, IsoRoundTrip) {
  const TimePoint t = TimePoint{} + 1'766'484'930s + 250ms;
  EXPECT_EQ(isoUtc(t), "2025-12-23T10:15:30.250Z");
  // The fraction is dropped, not rounded, and there is no zone suffix.
  EXPECT_EQ(isoLocal(t), "2025-12-23T10:15:30");
  TimePoint back;
  ASSERT_TRUE(parseIso(isoUtc(t), back));
  // Exact, because 250 ms survives the three printed digits.
  EXPECT_EQ(back, t);
  ASSERT_TRUE(parseIso("2025-12-23T10:15:30", back));
  EXPECT_EQ(back, t - 250ms);
  // The first two end before all six fields are read, the third has month 13, and the last leaves
  // " x" unread after the seconds.
  for (const char* bad : {"", "2025-12-23", "2025-13-01T00:00:00", "2025-12-23T10:15:30 x"})
    EXPECT_FALSE(parseIso(bad, back)) << bad;
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST(LoggedReview, ARequestCompletesAtTheNextPollAndTheLaunchIsLoggedWithThanks) {
  EventLog log;
  LoggedReview review(&log);
  std::vector<std::string> thanks;
  review.thank = [&](const std::string& t) { thanks.push_back(t); };
  auto manager = review.createManager();
  // Starts at a value the callback should not deliver, so None below proves that it ran.
  ReviewError got = ReviewError::Cancelled;
  ReviewInfo info;
  int calls = 0;
  manager->requestReviewFlow([&](ReviewError e, const ReviewInfo& i) {
    ++calls;
    got = e;
    info = i;
  });
  EXPECT_EQ(calls, 0) << "asynchronous";
  review.poll();
  // The second poll finds the queue empty; a request completed twice would make calls 2.
  review.poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, ReviewError::None);
  // Passes on the info the callback received, as a real caller would between the two steps.
  manager->launchReviewFlow(info);
  EXPECT_EQ(review.launched, 1);
  EXPECT_EQ(thanks, std::vector<std::string>{kReviewThanks});
  EXPECT_EQ(log.find("review", "requested").size(), 1u);
  EXPECT_EQ(log.find("review", "launched").size(), 1u);
}

TEST(LoggedReview, AFailedRequestReportsItsErrorAndLaunchesNothing) {
  EventLog log;
  LoggedReview review(&log);
  review.failWith = ReviewError::NoStore;
  auto manager = review.createManager();
  // Starts at None, so NoStore can only have come from the callback.
  ReviewError got = ReviewError::None;
  manager->requestReviewFlow([&](ReviewError e, const ReviewInfo&) { got = e; });
  review.poll();
  EXPECT_EQ(got, ReviewError::NoStore);
  EXPECT_STREQ(reviewErrorName(got), "NoStore");
  // Completing a request does not launch anything by itself; that takes a separate call on the
  // manager.
  EXPECT_EQ(review.launched, 0);
  ASSERT_EQ(log.find("review", "failed").size(), 1u);
  EXPECT_EQ(log.find("review", "failed")[0].params.at("detail"), "NoStore");
}

}  // namespace
}  // namespace plat
