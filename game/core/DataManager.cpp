/*
 * Moves the game's record between memory and disk. One record lives in a function-local static;
 * Load replaces it with the decoded and repaired file or with a default record, then runs
 * onLoaded, and Save encodes it and replaces the file through a temporary one. Disk access goes
 * through FileOps, so a test can swap the file system underneath. The data folder and any
 * replacement FileOps have to be set before Load or Save, since both look them up on each call.
 */
#include "game/core/DataManager.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/core/SaveCodec.h"
#include "game/core/SaveRepair.h"

namespace sr {

namespace {

// A function-local static is built on first use, so it is ready even when called while other
// globals are still being initialized.
std::string& folderSetting() {
  static std::string folder;
  return folder;
}

FileOps*& opsSetting() {
  static FileOps* ops = nullptr;
  return ops;
}

SaveData& record() {
  static SaveData data;
  return data;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Keeps an unreadable file next to the save, under a name no later save touches.
void setAside(FileOps& ops, const std::string& path, const std::string& problem) {
  const std::string base = path + ".damaged-" + timestamp();
  // The time has a resolution of one second, so a second file in that second gets "-2", the next
  // "-3".
  std::string aside = base;
  for (int n = 2; ops.exists(aside) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
  if (int e = ops.rename(path, aside))
    spdlog::error("save file {} {}; could not move it aside ({}); starting with a new record", path, problem,
                  errorText(e));
  else
    spdlog::error("save file {} {}; moved it to {} and started with a new record", path, problem, aside);
}

}  // namespace

void DataManager::setDataFolder(std::string folder) { folderSetting() = std::move(folder); }

std::string DataManager::dataFolder() {
  // An empty setting counts as unset, and the environment variables below are treated the same
  // way.
  if (!folderSetting().empty()) return folderSetting();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/street-rescue";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/street-rescue";
}

std::string DataManager::saveFilePath() { return dataFolder() + "/" + savePath + ".gd"; }

void DataManager::setFileOps(FileOps* ops) { opsSetting() = ops; }

FileOps& DataManager::fileOps() { return opsSetting() ? *opsSetting() : posixFileOps(); }

void DataManager::Load() {
  FileOps& ops = fileOps();
  const std::string path = saveFilePath();
  ops.remove(path + ".tmp");  // left by a save that was cut short; the old file is whole

  SaveData data;
  std::vector<uint8_t> bytes;
  int e = ops.readFile(path, kMaxFileBytes, bytes);
  // A missing file is the normal first start, so it is logged as information and nothing is moved
  // aside.
  if (e == ENOENT) {
    spdlog::info("no save file at {}; starting with a new record", path);
  } else if (e) {
    setAside(ops, path, "cannot be read (" + errorText(e) + ")");
  } else {
    try {
      SaveReadInfo info;
      data = decodeSave(bytes, &info);
      if (!info.missingMembers.empty() || !info.unknownMembers.empty())
        spdlog::info("save file {}: {} member(s) missing kept their defaults, {} unknown member(s) ignored", path,
                     info.missingMembers.size(), info.unknownMembers.size());
      for (const auto& line : repairSave(data)) spdlog::warn("save file {}: repaired {}", path, line);
    } catch (const SaveFormatError& err) {
      // Drops whatever was read, so the installed record is entirely default.
      data = SaveData{};
      setAside(ops, path, std::string("is damaged (") + err.what() + ")");
    }
  }
  // The record must be in place before the callback runs, because the start-up it triggers works
  // on pd::saveData().
  pd::saveData(std::move(data));
  if (onLoaded) onLoaded();
}

bool DataManager::Save() {
  // Saves come from the main thread; the buffer is reused to keep them allocation-free.
  static std::vector<uint8_t> buffer;
  encodeSave(pd::saveData(), buffer);
  FileOps& ops = fileOps();
  const std::string folder = dataFolder();
  // The folder may not exist before the first save, and the temporary file is created inside it.
  if (int e = ops.makeDirs(folder)) {
    spdlog::error("could not save the game: cannot create {}: {}", folder, errorText(e));
    return false;
  }
  WriteResult r = writeFileAtomically(ops, folder, savePath + ".gd", buffer);
  if (!r.ok) spdlog::error("could not save the game: {}", r.error);
  return r.ok;
}

SaveData& pd::saveData() { return record(); }

void pd::saveData(SaveData data) { record() = std::move(data); }

}  // namespace sr
