// A real process killed at random moments while it saves, over and over: every next start
// must read a whole record, the one before or a newer one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "game/core/DataManager.h"
#include "game/core/SaveDump.h"
#include "game/core/SaveTestSupport.h"

namespace sr {
namespace {

// Record number i, of a size that varies with i, so torn files would show.
SaveData numbered(int64_t i) {
  SaveData d;
  d.gold = i;
  d.savedCount = static_cast<int32_t>(i);
  d.savedTime = std::string(static_cast<size_t>(i % 700), 'x');
  const size_t residents = static_cast<size_t>(i % 41);
  d.safeHousePeople.assign(residents, "RunningWoman");
  for (auto* l : {&d.safeHousePeopleHair, &d.safeHousePeopleDress, &d.safeHousePeopleHat, &d.safeHousePeoplePants,
                  &d.safeHousePeopleShirt, &d.jobsTracker})
    l->assign(residents, static_cast<int32_t>(i % 10));
  return d;
}

TEST(SaveKill, KilledWhileSavingLeavesAWholeRecord) {
  testing::TempDir dir;
  auto previous = spdlog::default_logger();
  spdlog::set_level(spdlog::level::off);
  DataManager::setDataFolder(dir.path());
  std::mt19937_64 rng(11);
  int64_t last = 0;  // the record the file held before this round
  int rounds = 0;
  for (; rounds < 150; ++rounds) {
    const int64_t first = last + 1;
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ack[0]);
      for (int64_t i = first;; ++i) {
        pd::saveData(numbered(i));
        DataManager::Save();
        const char done = 1;
        (void)!write(ack[1], &done, 1);  // tells the parent this save returned
      }
    }
    close(ack[1]);
    // Wait for one finished save, then kill at a random moment of the saves after it, so the
    // test does not depend on how fast the machine is.
    char byte;
    ASSERT_EQ(read(ack[0], &byte, 1), 1);
    usleep(static_cast<useconds_t>(rng() % 4000));
    kill(pid, SIGKILL);
    close(ack[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    DataManager::Load();
    const SaveData got = pd::saveData();
    ASSERT_EQ(dumpSave(got), dumpSave(numbered(got.gold))) << "round " << rounds;
    ASSERT_GE(got.gold, first) << "round " << rounds << ": a save that had returned was lost";
    last = got.gold;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      ASSERT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << "round " << rounds;
  }
  DataManager::setDataFolder("");
  spdlog::set_level(spdlog::level::info);
  spdlog::set_default_logger(previous);
  RecordProperty("saves", std::to_string(last));
}

}  // namespace
}  // namespace sr
