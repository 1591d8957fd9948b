// The whole game from a fresh install: the bot plays headless from an empty data folder with a
// fixed seed through one city (its streets, bosses, street-end stops, questions, popups and
// menus), or as far as the game goes. The same seed plays the same game; the save file reads
// in the .NET serializer exactly as our own dump at every city clear and at the end; a
// recorded run replays to the same state hash.
//
// It grows with the game: a stop before the last level is allowed only at a street end the
// bot cannot play yet or where the game called a collaborator still listed as being built
// (game/Subsystems.cpp); once the bot gets through, the city must have been cleared.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/automation/Console.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/core/DataManager.h"
#include "game/core/SaveTestSupport.h"
#include "game/core/Wiring.h"
#include "game/level/AutoPlayer.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

const char* const kGame = SR_BINARY_DIR "/street-rescue";
constexpr uint64_t kSeed = 20261224;
// A city is eight streets of two levels; the one after them starts the next city and books
// the city clear in the save file. The sanitizer and debug builds play several times slower:
// there the run is the first two streets and the level after them.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kLevels = 8 * 2 + 1;
constexpr bool kWholeCity = true;
#else
constexpr int kLevels = 2 * 2 + 1;
constexpr bool kWholeCity = false;
#endif

// Sorts the log: error lines, calls of parts the game does not have yet (collaborators still
// listed as being built, game/Subsystems.cpp), and what the bot did (the word after
// "autoplay:").
class RunLog : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> errors;
  std::vector<std::string> missingNotBuilt;  // "missing collaborator" lines of those parts
  std::vector<std::string> sinceLastMove;    // notices of those parts since the bot last acted
  std::map<std::string, int> botActions;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string text(msg.payload.data(), msg.payload.size());
    constexpr std::string_view kMissing = "missing collaborator: ", kNotBuilt = " is not built yet: ";
    const bool missing = text.rfind(kMissing, 0) == 0;
    const size_t skipped = text.find(kNotBuilt);
    const std::string field = missing ? text.substr(kMissing.size(), text.find(' ', kMissing.size()) - kMissing.size())
                              : skipped != std::string::npos ? text.substr(0, skipped)
                                                             : std::string();
    const bool notBuilt = !field.empty() && IsPending(field);
    if (msg.level >= spdlog::level::err) (missing && notBuilt ? missingNotBuilt : errors).push_back(text);
    if (notBuilt) sinceLastMove.push_back(text);
    constexpr std::string_view kBot = "autoplay: ";
    if (text.rfind(kBot, 0) == 0) {
      const std::string rest = text.substr(kBot.size());
      const std::string what = rest.substr(0, rest.find_first_of(" \"(:"));
      botActions[what]++;
      if (what != "progress") sinceLastMove.clear();
    }
  }
  void flush_() override {}
};

struct SaveSnapshot {
  std::string when;
  std::string file;
};

struct PlayedRun {
  eng::Json summary;
  std::vector<SaveSnapshot> saves;  // the save file copied at every city clear and at the end
  int cityClears = 0;
  uint64_t missing = 0;
  std::vector<std::string> errors;
  std::vector<std::string> missingNotBuilt;  // calls of collaborators still being built
  std::vector<std::string> notBuiltAtStop;   // their notices after the bot's last move
  std::map<std::string, int> botActions;
};

// One run from an empty data folder, through the bot, as `street-rescue --headless --autoplay`
// plays it, with the save file copied whenever a city is cleared.
PlayedRun PlayFromEmpty(const std::string& root, const std::string& tag) {
  const std::string data = root + "/" + tag + "-data";
  fs::remove_all(data);
  fs::create_directories(data);
  resetRunState();
  pd::saveData() = SaveData{};
  eng::random().reseed(kSeed);
  auto log = std::make_shared<RunLog>();
  // The run's chatter stays out of the test output; warnings and errors still show.
  std::vector<spdlog::level::level_enum> levels;
  for (auto& sink : spdlog::default_logger()->sinks()) {
    levels.push_back(sink->level());
    sink->set_level(spdlog::level::warn);
  }
  spdlog::default_logger()->sinks().push_back(log);
  const uint64_t missingBefore = MissingCollaborators();

  PlayedRun r;
  {
    eng::World world;
    LaunchOptions opts;
    opts.seed = kSeed;
    opts.dataDir = data;
    opts.headless = true;
    EXPECT_TRUE(bootGame(world, opts));
    AutoplayOptions ao;
    ao.levels = kLevels;
    AutoPlayer bot(world, world.system<eng::Console>(), ao);
    int city = pd::saveData().currentCity;
    auto snapshot = [&](const std::string& when) {
      const std::string copy = root + "/" + tag + "-" + std::to_string(r.saves.size()) + ".gd";
      std::error_code ec;
      fs::copy_file(DataManager::saveFilePath(), copy, fs::copy_options::overwrite_existing, ec);
      EXPECT_FALSE(ec) << "no save file " << when << ": " << ec.message();
      if (!ec) r.saves.push_back({when, copy});
    };
    while (bot.Think()) {
      world.frame(1.0f / 60.0f);
      bot.Observe();
      if (pd::saveData().currentCity != city) {
        city = pd::saveData().currentCity;
        ++r.cityClears;
        snapshot("at city clear " + std::to_string(r.cityClears));
      }
    }
    bot.Observe();
    r.summary = bot.Summary().ToJson();
    // Wall-clock figures are the machine's, not the game's.
    r.summary.erase("wallSeconds");
    r.summary.erase("frameTimes");
    snapshot("at the end");
    world.clear();
  }
  auto& sinks = spdlog::default_logger()->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), log), sinks.end());
  for (size_t i = 0; i < sinks.size() && i < levels.size(); ++i) sinks[i]->set_level(levels[i]);
  r.missing = MissingCollaborators() - missingBefore;
  r.errors = log->errors;
  r.missingNotBuilt = log->missingNotBuilt;
  r.notBuiltAtStop = log->sinceLastMove;
  r.botActions = log->botActions;
  resetRunState();
  pd::saveData() = SaveData{};
  return r;
}

std::string Describe(const PlayedRun& r) {
  std::string s = r.summary.dump() + "\nthe bot's actions:";
  for (const auto& [what, n] : r.botActions) s += " " + what + " x" + std::to_string(n);
  return s;
}

class WholeGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { root_ = std::make_unique<testing::TempDir>(); }
  static void TearDownTestSuite() {
    first_.reset();
    root_.reset();
  }
  // Played once for the tests of one process: a city takes a while even headless.
  static const PlayedRun& First() {
    if (!first_) first_ = std::make_unique<PlayedRun>(PlayFromEmpty(root_->path(), "a"));
    return *first_;
  }
  static std::unique_ptr<testing::TempDir> root_;
  static std::unique_ptr<PlayedRun> first_;
};
std::unique_ptr<testing::TempDir> WholeGame::root_;
std::unique_ptr<PlayedRun> WholeGame::first_;

TEST_F(WholeGame, TheBotPlaysOneCityOrAsFarAsTheGameGoes) {
  const PlayedRun& a = First();
  const eng::Json& s = a.summary;
  std::cout << "[ whole    ] " << Describe(a) << "\n";
  EXPECT_TRUE(a.errors.empty()) << "error lines in the log, the first: " << a.errors.front();
  EXPECT_EQ(a.missing, a.missingNotBuilt.size()) << "a collaborator the game has was missing";
  EXPECT_EQ(s["won"].get<int>() + s["lost"].get<int>(), s["levels"].get<int>());
  EXPECT_GE(s["won"].get<int>(), 2) << "at least the first street is won";

  // Where the bot stopped: after its levels, or at a street end the game does not have yet.
  const std::string stopped = s["stopped"].is_string() ? s["stopped"].get<std::string>() : "";
  if (!stopped.empty()) {
    // The bot names a street end it cannot play; a stall is excused only where the game
    // called a part it does not have yet after the bot's last move.
    const bool streetEnd = stopped.rfind("end of the street: ", 0) == 0;
    const bool stall = stopped.rfind("nothing to play or answer", 0) == 0;
    EXPECT_TRUE(streetEnd || (stall && !a.notBuiltAtStop.empty()))
        << "the bot got stuck in a part the game has: " << stopped << "\n" << Describe(a);
    for (const std::string& gap : a.notBuiltAtStop) std::cout << "[ not yet  ] " << gap << "\n";
    EXPECT_LT(s["levels"].get<int>(), kLevels);
    std::cout << "[ not yet  ] " << stopped << " (after " << s["levels"] << " levels)\n";
  } else {
    EXPECT_EQ(s["levels"].get<int>(), kLevels);
    // Through the city's last street: the city was cleared, once.
    EXPECT_EQ(a.cityClears, kWholeCity ? 1 : 0) << Describe(a);
    if (s.contains("cities")) {
      EXPECT_EQ(s["cities"].get<int>(), a.cityClears) << Describe(a);
    }
    if (s.contains("currentCity")) {
      EXPECT_EQ(s["currentCity"].get<int>(), a.cityClears);
    }
  }
}

TEST_F(WholeGame, TheSameSeedPlaysTheSameGame) {
  const PlayedRun b = PlayFromEmpty(root_->path(), "b");
  EXPECT_EQ(First().summary, b.summary) << "state hash and summary differ between two runs of one seed";
  EXPECT_EQ(First().cityClears, b.cityClears);
  ASSERT_EQ(First().saves.size(), b.saves.size());
  for (size_t i = 0; i < b.saves.size(); ++i)
    EXPECT_EQ(testing::readText(First().saves[i].file), testing::readText(b.saves[i].file))
        << "the save file " << b.saves[i].when << " differs";
}

TEST_F(WholeGame, EverySaveFileReadsInTheDotNetSerializerAsOurDump) {
  ASSERT_FALSE(First().saves.empty());
  SR_REQUIRE_ORACLE();
  std::vector<std::vector<std::string>> cmds;
  for (const SaveSnapshot& snap : First().saves) {
    cmds.push_back({kGame, "save", "dump", snap.file});
    cmds.push_back({testing::oraclePath(), "read", snap.file});
  }
  const auto results = testing::runAll(cmds, 4);
  for (size_t i = 0; i < First().saves.size(); ++i) {
    const auto& ours = results[2 * i];
    const auto& theirs = results[2 * i + 1];
    const std::string& when = First().saves[i].when;
    ASSERT_EQ(ours.status, 0) << "street-rescue save dump, " << when << ": " << ours.err;
    ASSERT_EQ(theirs.status, 0) << "the .NET serializer, " << when << ": " << theirs.err;
    EXPECT_FALSE(ours.out.empty());
    EXPECT_EQ(theirs.out, ours.out) << "the save file " << when << " reads differently";
  }
}

// Runs the game, waiting for it; stdout's last line is the JSON it printed.
testing::ProcResult RunGame(const std::vector<std::string>& args) {
  std::vector<std::string> cmd{kGame};
  cmd.insert(cmd.end(), args.begin(), args.end());
  return testing::runAll({cmd}, 1)[0];
}

eng::Json LastJson(const std::string& out) {
  std::string line;
  for (size_t end = out.size(); end > 0;) {
    const size_t nl = out.rfind('\n', end - 1);
    const size_t begin = nl == std::string::npos ? 0 : nl + 1;
    line = out.substr(begin, end - begin);
    if (!line.empty()) break;
    if (nl == std::string::npos) break;
    end = nl;
  }
  return eng::Json::parse(line, nullptr, false);
}

TEST_F(WholeGame, ARecordedRunReplaysToTheSameHash) {
  const auto help = RunGame({"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  if (help.out.find("--record") == std::string::npos || help.out.find("--replay") == std::string::npos)
    GTEST_SKIP() << "the game has no --record/--replay yet";

  // The same run as the executable plays it, recorded; then played back into another folder.
  const std::string rec = root_->file("run.replay");
  const auto played = RunGame({"--headless", "--autoplay", "--levels", std::to_string(kLevels), "--seed",
                               std::to_string(kSeed), "--data-dir", root_->file("rec-data"), "--record", rec});
  ASSERT_EQ(played.status, 0) << played.err.substr(played.err.size() > 4000 ? played.err.size() - 4000 : 0);
  const eng::Json summary = LastJson(played.out);
  ASSERT_TRUE(summary.is_object() && summary.contains("hash")) << played.out;
  EXPECT_GE(summary["levels"].get<int>(), 2) << summary.dump();

  const auto replayed =
      RunGame({"--headless", "--replay", rec, "--data-dir", root_->file("replay-data")});
  ASSERT_EQ(replayed.status, 0) << replayed.err.substr(replayed.err.size() > 4000 ? replayed.err.size() - 4000 : 0);
  const eng::Json back = LastJson(replayed.out);
  ASSERT_TRUE(back.is_object()) << replayed.out;
  EXPECT_EQ(back.value("hash", ""), summary["hash"].get<std::string>()) << back.dump();
  EXPECT_EQ(back.value("match", false), true) << back.dump();
}

}  // namespace
}  // namespace sr::test
