// The game from a fresh install, played by the bot through the real screens as far as the game
// goes today: the first level's hint, the rescues and their questions, the home screen's
// choices and the street's end event, up to the city map. The same seed gives the same run, and the save
// file it leaves reads in the .NET serializer exactly as our own dump of it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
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

struct PlayedRun {
  eng::Json summary;
  SaveData record;
};

PlayedRun PlayFromEmpty(uint64_t seed, const std::string& dataDir) {
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  resetRunState();
  pd::saveData() = SaveData{};
  plat::installDesktopServices(dataDir);
  eng::random().reseed(seed);
  eng::World world;
  LaunchOptions opts;
  opts.seed = seed;
  opts.dataDir = dataDir;
  opts.headless = true;
  EXPECT_TRUE(bootGame(world, opts));
  AutoplayOptions ao;
  ao.levels = 1000;  // until the game goes no further
  PlayedRun r;
  r.summary = RunAutoplayHeadless(world, ao).ToJson();
  r.summary.erase("wallSeconds");
  r.summary.erase("frameTimes");  // wall-clock measurements
  r.record = pd::saveData();
  world.clear();
  return r;
}

TEST(FreshInstall, TheBotPlaysAsFarAsTheGameGoesAndTheSeedReplaysIt) {
  TempDataDir dir;
  LogCapture log;
  const PlayedRun a = PlayFromEmpty(11, dir.file("data"));
  DataManager::setDataFolder(dir.file("data"));
  const std::string saveFile = dir.file("end.gd");
  std::filesystem::copy_file(DataManager::saveFilePath(), saveFile);
  const std::string bytes = testing::readText(saveFile);
  const SaveData onDisk = decodeSave(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  // The question's answer reached the file when the question closed.
  EXPECT_EQ(onDisk.questionLoc, 1);
  EXPECT_FLOAT_EQ(onDisk.moralGood + onDisk.moralBad, 0.05f);
  EXPECT_EQ(onDisk.hiddenLevelID, a.record.hiddenLevelID);
  const PlayedRun b = PlayFromEmpty(11, dir.file("data"));

  EXPECT_EQ(a.summary, b.summary) << "the same seed plays the same game";
  EXPECT_EQ(a.summary["lost"].get<int>() + a.summary["won"].get<int>(), a.summary["levels"].get<int>());
  EXPECT_GE(a.summary["won"].get<int>(), 2) << a.summary.dump();
  // The only collaborator missing on the way is the city map, where the game ends today.
  for (const std::string& line : log.lines())
    if (line.find("missing collaborator") != std::string::npos) {
      EXPECT_NE(line.find("core.city"), std::string::npos) << line;
    }
  // The rescue's question was answered and saved, and the street was booked.
  EXPECT_EQ(a.record.questionLoc, 1);
  EXPECT_FLOAT_EQ(a.record.moralGood + a.record.moralBad, 0.05f);
  EXPECT_GE(a.record.hiddenLevelID, 2);
  // Where the game ends today: at the first street's end event, whose screens come later.
  const std::string stopped = a.summary["stopped"].get<std::string>();
  if (!stopped.empty()) std::cout << "[ stopped  ] " << stopped << "\n";

  // The file the run left behind, in the .NET serializer.
  std::string why;
  if (!testing::oracleAvailable(&why)) {
    if (testing::onCi()) FAIL() << why;
    GTEST_SKIP() << "save file not checked against the .NET serializer: " << why;
  }
  const auto read = testing::runAll({{testing::oraclePath(), "read", saveFile}})[0];
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, dumpSave(onDisk));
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
  const nlohmann::json recorded =
      run("--headless --autoplay --levels 1000 --seed 11 --data-dir " + data + " --record " + rec, "SDL_VIDEODRIVER=");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_GE(recorded["won"].get<int>(), 2);
  const std::string text = testing::readText(rec);
  EXPECT_NE(text.find("saveQuestion"), std::string::npos) << "the question's answer is in the recording";
  const nlohmann::json played = run("--headless --replay " + rec, "TMPDIR=" + dir.str() + " SDL_VIDEODRIVER=");
  ASSERT_TRUE(played.is_object());
  EXPECT_EQ(played["hash"], recorded["hash"]);
  EXPECT_EQ(played["match"], true);
}

}  // namespace
}  // namespace sr::test
