// Bug-report replays end to end: the executable records a run that started from a player's
// save, and plays it back into an empty data folder to the same end state; damaged files are
// refused with exit code 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/core/DataManager.h"
#include "game/core/SaveCodec.h"
#include "game/core/SaveData.h"
#include "tests/CoreTestSupport.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* const kBinary = SR_BINARY_DIR "/street-rescue";

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game with args, in the environment given (before the command), and collects its
// output and exit code.
Outcome game(const TempDataDir& dir, const std::string& args, const std::string& env = "SDL_VIDEODRIVER= ") {
  const std::string out = dir.file("stdout"), err = dir.file("stderr");
  const std::string cmd = env + " " + kBinary + " " + args + " >" + out + " 2>" + err;
  const int status = std::system(cmd.c_str());
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

nlohmann::json lastLine(const std::string& out) {
  const size_t end = out.find_last_not_of('\n');
  if (end == std::string::npos) return nullptr;
  const size_t start = out.rfind('\n', end);
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(player_);
    // Not a new player: on the second street level, with money, a second gun and a tutorial done.
    SaveData s;
    s.gold = 1234;
    s.hiddenLevelID = 1;
    s.currentLevel = 1;
    s.bombTutorial = 1;
    s.gunStatus[1] = 1;
    std::ofstream(player_ / (DataManager::savePath + ".gd"), std::ios::binary) << [&] {
      const std::vector<uint8_t> bytes = encodeSave(s);
      return std::string(bytes.begin(), bytes.end());
    }();
  }

  TempDataDir dir_;
  fs::path player_ = fs::path(dir_.str()) / "player";
  std::string replay_ = dir_.file("run.replay");
};

TEST_F(Replay, ARecordedLevelWithARescuePlaysBackToTheSameStateInAnEmptyFolder) {
  const std::string savePath = (player_ / (DataManager::savePath + ".gd")).string();
  const std::string startSave = slurp(savePath);
  // Two levels, so that the first one's rescue (the grab and the screens after it) is played.
  const Outcome rec = game(dir_, "--headless --autoplay --levels 2 --seed 21 --data-dir " + player_.string() +
                                 " --record " + replay_);
  ASSERT_EQ(rec.code, 0) << rec.err;
  const nlohmann::json summary = lastLine(rec.out);
  ASSERT_TRUE(summary.is_object()) << rec.out;
  ASSERT_GE(summary["won"], 1) << summary.dump();
  const std::string text = slurp(replay_);
  std::string buttons;
  for (size_t at = text.find("\nbutton "); at != std::string::npos; at = text.find("\nbutton ", at + 1))
    buttons += text.substr(at + 1, text.find('\n', at + 1) - at);
  EXPECT_NE(buttons.find(" homeChoice"), std::string::npos)
      << "the level's rescued survivor is chosen on the home screen: " << buttons.substr(0, 400);
  EXPECT_NE(slurp(savePath), startSave) << "the run saved its progress";

  // Another machine: no data folder of the player's; the replay brings the save it started from.
  const Outcome play = game(dir_, "--headless --replay " + replay_, "TMPDIR=" + dir_.str() + " SDL_VIDEODRIVER= ");
  ASSERT_EQ(play.code, 0) << play.err;
  const nlohmann::json result = lastLine(play.out);
  EXPECT_EQ(result["hash"], summary["hash"]) << play.out;
  EXPECT_EQ(result["match"], true);
  EXPECT_EQ(result["frames"], summary["frames"]);
  for (const auto& e : fs::directory_iterator(dir_.str()))
    EXPECT_EQ(e.path().filename().string().rfind("street-rescue-replay-", 0), std::string::npos)
        << "the replay's own data folder is removed: " << e.path();

  // A folder of the player's is never played over.
  const Outcome over = game(dir_, "--headless --replay " + replay_ + " --data-dir " + player_.string());
  EXPECT_EQ(over.code, 2);
  EXPECT_THAT(over.err, HasSubstr("is not empty"));

#ifdef SR_HAVE_SDL
  if (std::getenv("DISPLAY")) {
    const Outcome windowed = game(dir_, "--replay " + replay_);
    ASSERT_EQ(windowed.code, 0) << windowed.err;
    EXPECT_EQ(lastLine(windowed.out)["hash"], summary["hash"]) << "a window replays it the same";
  }
#endif
}

TEST_F(Replay, DamagedOrForeignFilesExitTwoWithAClearError) {
  ASSERT_EQ(game(dir_, "--headless --autoplay --levels 1 --seed 4 --data-dir " + player_.string() + " --record " +
                           replay_)
                .code,
            0);
  const std::string good = slurp(replay_);
  std::string changed = good;
  changed[good.find("pointer ") + 10] ^= 1;
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"a screenshot sent by mistake", "\x89PNG\r\n\x1a\nIHDR", "not a Street Rescue replay"},
      {"cut short by a mail program", good.substr(0, good.size() * 2 / 3), "cut short"},
      {"one changed byte", changed, "checksum does not match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = dir_.file("bad.replay");
    std::ofstream(bad, std::ios::binary) << c.text;
    const Outcome r = game(dir_, "--headless --replay " + bad);
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr(c.error));
    EXPECT_TRUE(r.out.empty()) << "nothing is played";
  }
  const Outcome missing = game(dir_, "--headless --replay " + dir_.file("no-such.replay"));
  EXPECT_EQ(missing.code, 2);
  EXPECT_THAT(missing.err, HasSubstr("cannot open"));
}

}  // namespace
}  // namespace sr::test
