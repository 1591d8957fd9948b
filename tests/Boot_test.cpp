// Booting the game end to end: the executable over a data folder, observed through the
// automation console the way QA scripts do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/DataManager.h"
#include "game/core/SaveCodec.h"
#include "tests/CoreTestSupport.h"

namespace sr {
namespace {

using Json = nlohmann::json;

// Runs the built game as a separate process on a temporary folder and checks its replies and the
// files it leaves. Session feeds it a script of JSON commands and parses one reply per line;
// SavedRecord decodes the save from the same folder. Two sessions share no memory, so state passes
// from one to the next through the folder alone. Commands run in order, and a frame must be
// stepped before a get can see loaded data.
const char* const kBinary = SR_BINARY_DIR "/street-rescue";

// Runs one automation session and returns the replies, one per command.
std::vector<Json> Session(const test::TempDataDir& dir, const std::vector<Json>& commands) {
  const std::string script = dir.file("script.jsonl");
  const std::string replies = dir.file("replies.jsonl");
  {
    // The block closes the stream, so the script is complete on disk before the process reads it.
    std::ofstream out(script);
    for (const Json& c : commands) out << c.dump() << "\n";
  }
  // Error output goes to its own file, since any stray line among the replies would fail to parse.
  // The paths stand in single quotes, so the folder's name must not contain one.
  const std::string cmd = std::string(kBinary) + " --headless --automation --seed 1 --data-dir '" +
                          dir.str() + "' < '" + script + "' > '" + replies + "' 2> '" +
                          dir.file("stderr.txt") + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<Json> out;
  std::ifstream in(replies);
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  EXPECT_EQ(out.size(), commands.size());
  for (size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(out[i]["ok"].get<bool>()) << out[i].dump();
  return out;
}

Json Get(const char* path) { return {{"cmd", "get"}, {"path", path}}; }

SaveData SavedRecord(const test::TempDataDir& dir) {
  std::ifstream in(dir.file(DataManager::savePath + ".gd"), std::ios::binary);
  EXPECT_TRUE(in.good()) << "no save file";
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeSave(bytes);
}

TEST(Boot, FreshDataFolderThenASecondStart) {
  test::TempDataDir dir;
  const std::vector<Json> first = Session(dir, {
      {{"cmd", "step"}, {"frames", 1}},
      Get("pd.saveData.currentLevel"),
      Get("pd.saveData.cashBoxCash"),
      Get("pd.saveData.firstOpen"),
      Get("gv.GAOK"),
      Get("core.isLoaded"),
      Get("core.timers.secondsDoubleSpeed"),
      {{"cmd", "quit"}},
  });
  // The checks in Session do not stop the test, so the size is asserted before indexing. Replies
  // keep the place of their commands: index 1 answers the second one.
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[1]["value"], 6);
  EXPECT_EQ(first[2]["value"], 0);
  EXPECT_EQ(first[3]["value"], false);
  EXPECT_EQ(first[4]["value"], true);
  EXPECT_EQ(first[5]["value"], true);
  EXPECT_EQ(first[6]["value"], 0);

  // One reminder pending, 18 hours after this start.
  std::ifstream notes(dir.file(plat::kNotificationsFile));
  const Json n = Json::parse(notes);
  ASSERT_EQ(n["pending"].size(), 1u);
  EXPECT_EQ(n["pending"][0]["title"], "Cash Box full!");
  EXPECT_EQ(n["pending"][0]["channel"], "brackmoorChannel");

  // The event log has the level start of the first level.
  std::ifstream events(dir.file(plat::kEventLogFile));
  bool levelStart = false;
  for (std::string line; std::getline(events, line);) {
    const Json e = Json::parse(line);
    // One matching line is enough. The status is read last, so lines of another kind or name never
    // need to have it.
    levelStart |= e["kind"] == "progression" && e["name"] == "Level 0000" &&
                  e["params"]["status"] == "start";
  }
  EXPECT_TRUE(levelStart);

  SaveData saved = SavedRecord(dir);
  EXPECT_FALSE(saved.firstOpen);
  EXPECT_EQ(saved.currentLevel, 6);
  EXPECT_EQ(saved.cashBoxCash, 0);

  // The second start finds the cash box full, and saves that.
  const std::vector<Json> second = Session(dir, {
      Get("pd.saveData.firstOpen"),  // before the first frame: nothing loaded yet
      {{"cmd", "step"}, {"frames", 1}},
      Get("pd.saveData.cashBoxCash"),
      Get("pd.saveData.firstOpen"),
      {{"cmd", "quit"}},
  });
  ASSERT_EQ(second.size(), 5u);
  // The file already says false; true is the default of a record that has not been loaded.
  EXPECT_EQ(second[0]["value"], true);
  // The box was empty in the first session, and 50 is its size without upgrades.
  EXPECT_EQ(second[2]["value"], 50);
  EXPECT_EQ(second[3]["value"], false);
  EXPECT_EQ(SavedRecord(dir).cashBoxCash, 50);
}

TEST(Boot, AnyStoredLevelStillBuildsLevelSixAndUpgradesSizeTheBox) {
  test::TempDataDir dir;
  SaveData stored;
  stored.firstOpen = false;
  stored.currentLevel = 3;
  // The box holds 50 without upgrades, so these four levels add 40.
  stored.upgrade2 = 4;  // capacity 90
  stored.cashBoxCash = 12;
  stored.hiddenLevelID = 31;
  {
    std::vector<uint8_t> bytes;
    encodeSave(stored, bytes);
    std::ofstream out(dir.file(DataManager::savePath + ".gd"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const std::vector<Json> r = Session(dir, {
      {{"cmd", "step"}, {"frames", 1}},
      Get("pd.saveData.currentLevel"),
      Get("pd.saveData.cashBoxCash"),
      Get("pd.saveData.hiddenLevelID"),
      {{"cmd", "quit"}},
  });
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[1]["value"], 6);
  // The box is filled up to its size, not added to: 12 becomes 90.
  EXPECT_EQ(r[2]["value"], 90);
  // The hidden level is kept as stored, while the current level goes from 3 to 6.
  EXPECT_EQ(r[3]["value"], 31);
  const SaveData saved = SavedRecord(dir);
  EXPECT_EQ(saved.currentLevel, 6);
  EXPECT_EQ(saved.cashBoxCash, 90);
}

}  // namespace
}  // namespace sr
