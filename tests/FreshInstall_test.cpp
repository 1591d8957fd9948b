// The game from a fresh install, played by the bot through the real screens: the first level's
// hint, the rescues and their questions, the rating and the survey, the street-end stops, the
// city map, to the clear of the first city. The same seed gives the same run; the save file at
// the city's clear and at the end reads in the .NET serializer exactly as our own dump of it;
// a recording of the run replays to the same state. SR_FRESH_LEVELS plays longer (three cities
// are about 60 levels).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
#include "engine/automation/Console.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "content/Game.h"
#include "game/core/DataManager.h"
#include "game/core/SaveCodec.h"
#include "game/core/SaveDump.h"
#include "game/core/SaveTestSupport.h"
#include "game/core/Wiring.h"
#include "game/level/AutoPlayer.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

// Enough for the first city: its nine streets, with a boss street among them.
int Levels() {
  const char* env = std::getenv("SR_FRESH_LEVELS");
  return env && *env ? std::atoi(env) : 20;
}

struct PlayedRun {
  eng::Json summary;
  SaveData record;
  std::vector<std::string> saves;  // copies of the save file: at each city clear, then the end
};

PlayedRun PlayFromEmpty(uint64_t seed, const std::string& dataDir, const std::string& keepDir) {
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  fs::create_directories(keepDir);
  resetRunState();
  pd::saveData() = SaveData{};
  eng::random().reseed(seed);
  eng::World world;
  LaunchOptions opts;
  opts.seed = seed;
  opts.dataDir = dataDir;
  opts.headless = true;
  EXPECT_TRUE(bootGame(world, opts));
  AutoplayOptions ao;
  ao.levels = Levels();
  PlayedRun r;
  AutoPlayer bot(world, world.system<eng::Console>(), ao);
  int32_t city = 0;
  auto keep = [&] {
    const std::string to = keepDir + "/save" + std::to_string(r.saves.size()) + ".gd";
    fs::copy_file(DataManager::saveFilePath(), to, fs::copy_options::overwrite_existing);
    r.saves.push_back(to);
  };
  while (bot.Think()) {
    world.frame(1.0f / 60.0f);
    bot.Observe();
    if (pd::saveData().currentCity != city) {
      city = pd::saveData().currentCity;
      keep();
    }
  }
  bot.Observe();
  r.summary = bot.Summary().ToJson();
  r.summary.erase("wallSeconds");
  r.summary.erase("frameTimes");  // wall-clock measurements
  r.record = pd::saveData();
  keep();
  world.clear();
  return r;
}

SaveData Read(const std::string& file) {
  const std::string bytes = testing::readText(file);
  return decodeSave(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(FreshInstall, TheBotClearsACityAndTheSeedReplaysIt) {
  TempDataDir dir;
  LogCapture log;
  DataManager::setDataFolder(dir.file("data"));
  const PlayedRun a = PlayFromEmpty(11, dir.file("data"), dir.file("a"));
  const PlayedRun b = PlayFromEmpty(11, dir.file("data"), dir.file("b"));
  std::cout << "[ summary  ] " << a.summary.dump() << "\n";

  EXPECT_EQ(a.summary, b.summary) << "the same seed plays the same game";
  EXPECT_EQ(a.summary["levels"].get<int>(), Levels()) << a.summary.dump();
  EXPECT_EQ(a.summary["lost"].get<int>() + a.summary["won"].get<int>(), Levels());
  EXPECT_GE(a.summary["cities"].get<int>(), 1) << "the first city was cleared";
  ASSERT_GE(a.saves.size(), 2u);
  for (size_t i = 0; i < a.saves.size(); ++i)
    EXPECT_EQ(testing::readText(a.saves[i]), testing::readText(b.saves[i])) << "save " << i;
  // Questions answered in turn along the way, the rating question once.
  EXPECT_GT(a.record.questionLoc + a.record.moralGood + a.record.moralBad, 0.0f);
  EXPECT_GT(a.record.moralGood, 0.0f);
  EXPECT_GT(a.record.moralBad, 0.0f);
  EXPECT_EQ(a.record.didAskRate, 1);
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("missing collaborator"), std::string::npos) << line;

  // The files the run left behind, in the .NET serializer.
  std::string why;
  if (!testing::oracleAvailable(&why)) {
    if (testing::onCi()) FAIL() << why;
    GTEST_SKIP() << "save files not checked against the .NET serializer: " << why;
  }
  std::vector<std::vector<std::string>> reads;
  for (const std::string& f : a.saves) reads.push_back({testing::oraclePath(), "read", f});
  const auto results = testing::runAll(reads);
  for (size_t i = 0; i < a.saves.size(); ++i) {
    ASSERT_EQ(results[i].status, 0) << results[i].err;
    EXPECT_EQ(results[i].out, dumpSave(Read(a.saves[i]))) << a.saves[i];
  }
}

// The same run through the executable, recorded, plays back to the same end state.
TEST(FreshInstall, ARecordingOfTheRunReplaysToTheSameHash) {
  TempDataDir dir;
  const std::string bin = SR_BINARY_DIR "/street-rescue";
  const std::string data = dir.file("data"), rec = dir.file("run.replay");
  auto run = [&](const std::string& args, const std::string& env) {
    const std::string out = dir.file("out"), err = dir.file("err");
    const int status = std::system((env + " " + bin + " " + args + " >" + out + " 2>" + err).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing::readText(err);
    const std::string text = testing::readText(out);
    const size_t end = text.find_last_not_of('\n');
    const size_t start = end == std::string::npos ? std::string::npos : text.rfind('\n', end);
    return nlohmann::json::parse(text.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
  };
  const nlohmann::json recorded = run("--headless --autoplay --levels " + std::to_string(Levels()) +
                                          " --seed 11 --data-dir " + data + " --record " + rec,
                                      "SDL_VIDEODRIVER=");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_GE(recorded["cities"].get<int>(), 1);
  const std::string text = testing::readText(rec);
  EXPECT_NE(text.find("saveQuestion"), std::string::npos) << "the questions' answers are in the recording";
  const nlohmann::json played = run("--headless --replay " + rec, "TMPDIR=" + dir.str() + " SDL_VIDEODRIVER=");
  ASSERT_TRUE(played.is_object());
  EXPECT_EQ(played["hash"], recorded["hash"]);
  EXPECT_EQ(played["match"], true);
}

}  // namespace
}  // namespace sr::test
