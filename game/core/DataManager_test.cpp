/*
 * Checks loading and saving against a real temporary folder and against MemFs, an in-memory disk
 * with injected faults. The real folder covers new, damaged, unreadable and repaired files, with
 * the log captured so that messages can be compared. MemFs numbers each step of a save; the
 * atomicity test first records a clean run, then repeats it with each step failing or being the
 * last, and loads what the simulated disk kept. The data folder, file layer, callback and logger
 * are global settings, so the fixture sets or restores them around each test.
 */
#include "game/core/DataManager.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <sstream>

#include "game/core/SaveCodec.h"
#include "game/core/SaveDump.h"
#include "game/core/SaveRepair.h"
#include "game/core/SaveTestSupport.h"

namespace sr {
namespace {

using testing::TempDir;

// A file system in memory that tells apart what a crash of the process keeps (everything
// written) from what a power loss keeps (only what was flushed: file contents after a sync
// of the file, names after a sync of their folder). Any step can fail or be the last one.
class MemFs final : public FileOps {
 public:
  // data is what has been written, durable what it was at the last sync. A file that was never
  // synced has an empty durable copy.
  struct Inode {
    std::vector<uint8_t> data, durable;
  };

  // Steps count from 1, so the default 0 means that no step fails or stops.
  int failAt = 0, failWith = 0;  // step number and errno
  int stopAt = 0;                // the step where the "process" dies, before doing it
  int steps = 0;
  std::vector<std::string> trace;

  // Both copies and both name tables get the file, as if it had been on disk for long. This counts
  // as no step and cannot fail.
  void putDurable(const std::string& path, std::vector<uint8_t> bytes) {
    inodes_.push_back({bytes, bytes});
    names_[path] = durableNames_[path] = static_cast<int>(inodes_.size() - 1);
  }
  bool has(const std::string& path) const { return names_.count(path) > 0; }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& [p, i] : names_) out.push_back(p);
    return out;
  }

  // The disk as the next start sees it.
  MemFs afterProcessCrash() const {
    // The copy is built with putDurable, so it starts with no steps counted and no fault set, and
    // the load that follows runs undisturbed.
    MemFs fs;
    for (const auto& [path, i] : names_) fs.putDurable(path, inodes_[static_cast<size_t>(i)].data);
    return fs;
  }
  // After a power loss file contents are what was synced; of the names, either only the
  // synced ones survive or all of them do (the journal may have committed the renames).
  MemFs afterPowerLoss(bool namesSurvive) const {
    // A surviving name whose contents were never synced comes back as an empty file. That is how a
    // rename done before the file's sync would show up as a damaged record.
    MemFs fs;
    for (const auto& [path, i] : namesSurvive ? names_ : durableNames_)
      fs.putDurable(path, inodes_[static_cast<size_t>(i)].durable);
    return fs;
  }

  // Reading and exists() are not steps, so the step numbers cover only the calls that go through
  // step(). The bytes are handed over even when they exceed the limit; the caller has to go by the
  // result.
  int readFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) override {
    auto it = names_.find(path);
    if (it == names_.end()) return ENOENT;
    out = inodes_[static_cast<size_t>(it->second)].data;
    return out.size() > maxBytes ? EFBIG : 0;
  }
  bool exists(const std::string& path) override { return has(path); }
  // Opening an existing file empties its data but leaves durable alone: until the next sync, a
  // power loss would bring the old contents back.
  int openForWrite(const std::string& path, int& fd) override {
    if (int e = step("open " + path)) return e;
    auto it = names_.find(path);
    int ino;
    if (it == names_.end()) {
      inodes_.push_back({});
      ino = names_[path] = static_cast<int>(inodes_.size() - 1);
    } else {
      ino = it->second;
      inodes_[static_cast<size_t>(ino)].data.clear();
    }
    fd = nextFd_++;
    fds_[fd] = ino;
    return 0;
  }
  int write(int fd, std::span<const uint8_t> bytes) override {
    if (int e = step("write")) return e;
    auto& d = inodes_[static_cast<size_t>(fds_.at(fd))].data;
    d.insert(d.end(), bytes.begin(), bytes.end());
    return 0;
  }
  // Syncing a file makes its contents durable but not its name. Syncing a folder does the reverse,
  // and in this model it commits the whole name table, whichever folder was opened.
  int sync(int fd) override {
    if (int e = step("sync")) return e;
    int ino = fds_.at(fd);
    if (ino < 0)
      durableNames_ = names_;
    else
      inodes_[static_cast<size_t>(ino)].durable = inodes_[static_cast<size_t>(ino)].data;
    return 0;
  }
  int close(int fd) override {
    if (int e = step("close")) return e;
    fds_.erase(fd);
    return 0;
  }
  // Only the name moves. A replaced target keeps its inode in inodes_, so durableNames_ can still
  // lead to the old contents until a folder sync.
  int rename(const std::string& from, const std::string& to) override {
    if (int e = step("rename " + from + " -> " + to)) return e;
    auto it = names_.find(from);
    if (it == names_.end()) return ENOENT;
    int ino = it->second;
    names_.erase(it);
    names_[to] = ino;
    return 0;
  }
  // The value -1 marks the descriptor as a folder, which sync() uses to tell the two kinds apart.
  int openDir(const std::string& path, int& fd) override {
    if (int e = step("opendir " + path)) return e;
    fd = nextFd_++;
    fds_[fd] = -1;
    return 0;
  }
  int remove(const std::string& path) override {
    if (int e = step("remove " + path)) return e;
    return names_.erase(path) ? 0 : ENOENT;
  }
  // Folders are not modelled, so this only gives the step a chance to fail.
  int makeDirs(const std::string&) override { return step("mkdir"); }

 private:
  // Counts and records a step before deciding its result. Callers return on an error before
  // changing anything, so a failed step has no effect at all. With failAt = 3 the third step fails
  // and the fourth works again; with stopAt = 3 the third and everything after it return EIO.
  int step(const std::string& what) {
    ++steps;
    trace.push_back(what);
    if (stopped_ || steps == stopAt) {
      stopped_ = true;  // a dead process does nothing more
      return EIO;
    }
    return steps == failAt ? failWith : 0;
  }

  // Entries are added but not removed, so the indexes held by the name tables and descriptors stay
  // valid.
  std::vector<Inode> inodes_;
  std::map<std::string, int> names_, durableNames_;
  std::map<int, int> fds_;  // fd -> inode, -1 for a folder
  int nextFd_ = 3;
  bool stopped_ = false;
};

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousLogger_ = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(log_);
    // Level and message without a time, so that a line reads "error save file ..." and can be
    // compared as it stands.
    sink->set_pattern("%l %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
    DataManager::setDataFolder(dir_.path());
    DataManager::onLoaded = nullptr;
  }
  void TearDown() override {
    // These settings are static and outlive a test, while the MemFs objects they may point to are
    // locals of the test body.
    DataManager::setFileOps(nullptr);
    DataManager::setDataFolder("");
    DataManager::onLoaded = nullptr;
    spdlog::set_default_logger(previousLogger_);
  }

  std::string path() const { return DataManager::saveFilePath(); }
  std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    std::istringstream in(log_.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  static SaveData richRecord() { return parseSaveDump(testing::readText(testing::fixturePath("rich.txt"))); }

  // A record the repairs leave alone.
  static SaveData validRecord(int32_t gold) {
    // Gold tells one record from another. The rest sits at the upper end of what the repairs
    // accept: job 9 of 10, gun 12 of 13 and vehicle 1, with look lists of two entries for two
    // residents.
    SaveData d;
    d.gold = gold;
    d.savedCount = gold;
    d.safeHousePeople = {"RunningDog", "RunningWomanBaby"};
    for (auto* l : {&d.safeHousePeopleHair, &d.safeHousePeopleDress, &d.safeHousePeopleHat, &d.safeHousePeoplePants,
                    &d.safeHousePeopleShirt})
      *l = {-1, 2};
    d.jobsTracker = {9, 0};
    d.currentGun = 12;
    d.currentVehicle = 1;
    return d;
  }

  TempDir dir_;
  std::ostringstream log_;
  std::shared_ptr<spdlog::logger> previousLogger_;
};

TEST_F(DataManagerTest, FirstStartMakesANewRecordAndSavesIt) {
  int loaded = 0;
  DataManager::onLoaded = [&] { ++loaded; };
  // A leftover value in memory, which Load has to replace even though there is no file to read.
  pd::saveData().gold = 77;
  DataManager::Load();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(pd::saveData(), SaveData{});
  EXPECT_EQ(DataManager::saveFilePath(), dir_.path() + "/coresaverRawFinal23d694295797zz.gd");

  EXPECT_TRUE(pd::save());
  SaveData fresh = decodeSave(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(testing::readText(path()).data()), testing::readText(path()).size()));
  ASSERT_EQ(fresh.gunStatus.size(), 13u);
  EXPECT_EQ(fresh.gunStatus[0], 1);

  SaveData rich = richRecord();
  pd::saveData(rich);
  EXPECT_TRUE(pd::save());
  pd::saveData(SaveData{});
  DataManager::Load();
  SaveData expected = rich;
  repairSave(expected);  // the fixture's residents are no survivor templates
  EXPECT_EQ(pd::saveData(), expected);
  EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

TEST_F(DataManagerTest, DamagedFileIsMovedAsideAndLoggedOnce) {
  // The five-byte entry passes its length, because a plain literal would end at its first zero
  // byte.
  const std::vector<std::string> damaged = {
      "",                                                                // empty
      std::string("\x00\x01\x00\x00\x00", 5),                            // cut short
      testing::readText(testing::fixturePath("rich.gd")).substr(0, 3000),  // torn write
      std::string(4096, '\0'),                                           // zeroed
      "name=value\n",                                                    // not a stream at all
  };
  for (const auto& content : damaged) {
    SCOPED_TRACE(content.size());
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    log_.str("");
    testing::writeText(path(), content);
    int loaded = 0;
    DataManager::onLoaded = [&] { ++loaded; };
    DataManager::Load();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(pd::saveData(), SaveData{});
    EXPECT_FALSE(std::filesystem::exists(path()));
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) aside.push_back(e.path().filename());
    ASSERT_EQ(aside.size(), 1u);
    // The trailing 2 is the first digit of the year in the time stamp.
    EXPECT_TRUE(aside[0].starts_with("coresaverRawFinal23d694295797zz.gd.damaged-2")) << aside[0];
    EXPECT_EQ(testing::readText(dir_.file(aside[0])), content);  // kept as it was
    auto lines = logLines();
    // The cause and the new name share one line, so a damaged file does not produce two errors.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("error save file ")) << lines[0];
    EXPECT_NE(lines[0].find("is damaged ("), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];
  }
  // A second damaged file in the same second gets a name of its own.
  testing::writeText(path(), "x");
  DataManager::Load();
  testing::writeText(path(), "y");
  DataManager::Load();
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.path())) ++files;
  // One file is left from the last round of the loop, and "x" and "y" add one each. The count
  // holds whether or not the clock moved on in between.
  EXPECT_EQ(files, 3u);
}

TEST_F(DataManagerTest, UnreadableFileIsSetAsideToo) {
  // Reading a folder fails with an error other than ENOENT, so Load takes the set-aside path, and
  // rename moves a folder just as it moves a file.
  std::filesystem::create_directories(path());  // a folder where the file should be
  DataManager::Load();
  EXPECT_EQ(pd::saveData(), SaveData{});
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot be read (Is a directory)"), std::string::npos) << lines[0];
  EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(DataManagerTest, LoadRepairsValuesThatWouldIndexOutOfRange) {
  // damage and repaired are both applied to validRecord(5): the first gives the record that is
  // saved, the second the record expected after loading. log is a part of the expected warning.
  struct Case {
    const char* name;
    std::function<void(SaveData&)> damage;
    std::function<void(SaveData&)> repaired;  // applied to the undamaged record
    const char* log;
  };
  const std::vector<Case> cases = {
      {"gun past the catalogue", [](SaveData& d) { d.currentGun = 13; }, [](SaveData& d) { d.currentGun = 0; },
       "currentGun 13 is not one of the 13 guns"},
      {"negative gun", [](SaveData& d) { d.currentGun = -1; }, [](SaveData& d) { d.currentGun = 0; }, "currentGun -1"},
      {"vehicle", [](SaveData& d) { d.currentVehicle = 2; }, [](SaveData& d) { d.currentVehicle = 0; }, "currentVehicle 2"},
      {"short gunStatus", [](SaveData& d) { d.gunStatus = {0, 1}; },
       [](SaveData& d) { d.gunStatus = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }, "gunStatus had 2 entries"},
      {"empty gunStatus", [](SaveData& d) { d.gunStatus.clear(); }, [](SaveData&) {}, "gunStatus had 0 entries"},
      {"job out of catalogue", [](SaveData& d) { d.jobsTracker = {10, -4}; }, [](SaveData& d) { d.jobsTracker = {9, 0}; },
       "jobsTracker: 2 job(s) outside the 10 jobs"},
      {"jobs shorter than residents", [](SaveData& d) { d.jobsTracker = {9}; },
       [](SaveData& d) { d.jobsTracker = {9, kFallbackJob}; }, "jobsTracker had 1 entries for 2 residents"},
      {"look list longer", [](SaveData& d) { d.safeHousePeopleHat.push_back(4); }, [](SaveData&) {},
       "safeHousePeopleHat had 3 entries for 2 residents; cut to 2"},
      {"look list shorter", [](SaveData& d) { d.safeHousePeopleShirt.pop_back(); },
       [](SaveData& d) { d.safeHousePeopleShirt.back() = -1; }, "safeHousePeopleShirt had 1 entries for 2 residents; filled with -1"},
      {"queue not parallel", [](SaveData& d) { d.safeHousePeoplePre = {"RunningKid"}; },
       [](SaveData& d) {
         d.safeHousePeoplePre = {"RunningKid"};
         for (auto* l : {&d.safeHousePeoplePreHair, &d.safeHousePeoplePreDress, &d.safeHousePeoplePreHat,
                         &d.safeHousePeoplePrePants, &d.safeHousePeoplePreShirt})
           *l = {-1};
       },
       "safeHousePeoplePreHair had 0 entries for 1 queued people"},
      {"unknown template", [](SaveData& d) { d.safeHousePeople[1] = "Zombie_Boss"; },
       [](SaveData& d) {
         // Look values belong to a template, so replacing the name also resets that resident's
         // five looks to -1. The other resident keeps his.
         d.safeHousePeople[1] = "RunningMan";
         for (auto* l : {&d.safeHousePeopleHair, &d.safeHousePeopleDress, &d.safeHousePeopleHat, &d.safeHousePeoplePants,
                         &d.safeHousePeopleShirt})
           (*l)[1] = -1;
       },
       "safeHousePeople: 1 unknown template name(s) (first \"Zombie_Boss\") replaced with \"RunningMan\""},
      {"unknown queued template", [](SaveData& d) { d.safeHousePeoplePre = {"runningman"}, d.safeHousePeoplePreHair = {3};
                                                    d.safeHousePeoplePreDress = d.safeHousePeoplePreHat = d.safeHousePeoplePrePants = d.safeHousePeoplePreShirt = {3}; },
       [](SaveData& d) {
         // The queued name "runningman" differs from a known template only in case and is still
         // replaced: names match exactly.
         d.safeHousePeoplePre = {"RunningMan"};
         d.safeHousePeoplePreHair = d.safeHousePeoplePreDress = d.safeHousePeoplePreHat = d.safeHousePeoplePrePants =
             d.safeHousePeoplePreShirt = {-1};
       },
       "safeHousePeoplePre: 1 unknown template name(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.str("");
    SaveData d = validRecord(5);
    c.damage(d);
    // The bad values are saved in a well-formed file, so decoding succeeds and the change has to
    // come from the repair step.
    pd::saveData(d);
    ASSERT_TRUE(pd::save());
    DataManager::Load();
    SaveData expected = validRecord(5);
    c.repaired(expected);
    EXPECT_EQ(pd::saveData(), expected);
    EXPECT_NE(log_.str().find(c.log), std::string::npos) << log_.str();
    EXPECT_NE(log_.str().find("warning save file "), std::string::npos) << log_.str();
  }
  // Unusual but harmless values stay.
  SaveData odd = validRecord(-5);
  odd.gunStatus = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};  // longer, gun 0 not owned
  odd.currentLevel = 99;
  odd.moralGood = 7.5f;
  odd.safeHousePeopleHair = {-1, 1000};
  pd::saveData(odd);
  ASSERT_TRUE(pd::save());
  log_.str("");
  DataManager::Load();
  EXPECT_EQ(pd::saveData(), odd);
  // An empty log means that nothing was repaired and that no member was reported missing or
  // unknown.
  EXPECT_EQ(log_.str(), "");
}

// Every step of a save, made to fail or to be the last thing the process or the machine
// did: the next start reads the old or the new record, never a damaged one.
TEST_F(DataManagerTest, SaveIsAtomicAtEveryStep) {
  const SaveData oldRecord = validRecord(1), newRecord = validRecord(2);
  const std::vector<uint8_t> oldBytes = encodeSave(oldRecord);
  // Without an earlier file, the "old" state is no file at all, which Load turns into a default
  // record.
  for (bool firstSave : {false, true}) {
    SCOPED_TRACE(firstSave ? "first save" : "replacing a save");
    auto start = [&] {
      MemFs fs;
      if (!firstSave) fs.putDurable(path(), oldBytes);
      return fs;
    };
    const SaveData before = firstSave ? SaveData{} : oldRecord;
    // Takes the disk by value, so what Load changes, such as removing the temporary file, stays
    // out of the caller's copy. The pointer to it is cleared before the copy goes away.
    auto loadFrom = [&](MemFs fs) {
      DataManager::setFileOps(&fs);
      log_.str("");
      DataManager::Load();
      // A ".damaged" name would mean that Load had met a torn record.
      for (const auto& p : fs.paths()) EXPECT_EQ(p.find(".damaged"), std::string::npos) << p;
      EXPECT_EQ(log_.str().find("error"), std::string::npos) << log_.str();
      EXPECT_FALSE(fs.has(path() + ".tmp"));
      DataManager::setFileOps(nullptr);
      return pd::saveData();
    };

    // A run without faults supplies the number of steps and their order, so the loops below follow
    // the save procedure if it gains or loses steps.
    MemFs clean = start();
    DataManager::setFileOps(&clean);
    pd::saveData(newRecord);
    ASSERT_TRUE(DataManager::Save());
    const int steps = clean.steps;
    ASSERT_GE(steps, 8) << "expected write, sync, rename and folder sync";
    // Adding 1 turns an index in the trace into a step number: trace[0] is step 1.
    const auto renameStep = std::find_if(clean.trace.begin(), clean.trace.end(),
                                         [](const std::string& s) { return s.starts_with("rename"); }) - clean.trace.begin() + 1;
    const auto fileSyncStep = std::find(clean.trace.begin(), clean.trace.end(), "sync") - clean.trace.begin() + 1;
    ASSERT_LT(fileSyncStep, renameStep) << "the file must be on disk before it replaces the old one";

    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE("step " + std::to_string(k) + ": " + clean.trace[static_cast<size_t>(k - 1)]);
      for (int err : {ENOSPC, EROFS, EIO}) {
        MemFs fs = start();
        fs.failAt = k;
        fs.failWith = err;
        DataManager::setFileOps(&fs);
        pd::saveData(newRecord);
        log_.str("");
        const bool saved = DataManager::Save();
        // After the rename the new record is already in place, so a late failure may or may not be
        // reported. If Save returns false, though, it must have logged why.
        if (!saved) {
          EXPECT_NE(log_.str().find("error could not save the game: "), std::string::npos) << log_.str();
        }
        SaveData after = loadFrom(fs.afterProcessCrash());
        // The rename is the turning point. If it or an earlier step fails, the old record remains
        // and Save must say so; if a later step fails, the new record is what a process crash
        // leaves.
        if (k <= renameStep) {
          EXPECT_FALSE(saved);
          EXPECT_EQ(after, before);
        } else {
          EXPECT_EQ(after, newRecord);
        }
      }
      MemFs fs = start();
      fs.stopAt = k;
      DataManager::setFileOps(&fs);
      pd::saveData(newRecord);
      // The result is ignored, since a process that died has nobody to return it to. What matters
      // is the disk it leaves.
      DataManager::Save();
      for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant == 0 ? "process crash" : variant == 1 ? "power loss" : "power loss, names kept");
        MemFs disk = variant == 0 ? fs.afterProcessCrash() : fs.afterPowerLoss(variant == 2);
        SaveData after = loadFrom(disk);
        // Past the rename both outcomes are allowed, because a power loss before the folder sync
        // may still bring the old name back.
        EXPECT_TRUE(after == before || after == newRecord) << dumpSave(after);
        // The step where the process stops is not carried out, so stopping at the rename itself
        // still leaves the old record in all three variants.
        if (k <= renameStep) {
          EXPECT_EQ(after, before);
        }
      }
    }
  }
}

TEST_F(DataManagerTest, FailedSaveOnTheRealFileSystemKeepsTheOldFile) {
  pd::saveData(validRecord(1));
  ASSERT_TRUE(pd::save());
  const std::string before = testing::readText(path());
  // A folder squatting on the temporary file's name makes creating it fail.
  std::filesystem::create_directories(path() + ".tmp");
  pd::saveData(validRecord(2));
  EXPECT_FALSE(pd::save());
  // The comparison is byte for byte, so even a rewrite with the same values in another form would
  // fail.
  EXPECT_EQ(testing::readText(path()), before);
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("could not save the game: cannot create"), std::string::npos) << lines[0];
  // A data folder that cannot be made.
  DataManager::setDataFolder(path() + "/inside-a-file");
  // The new folder would lie below the save file, which is a regular file, so creating it fails
  // before anything is written.
  EXPECT_FALSE(pd::save());
}

}  // namespace
}  // namespace sr
