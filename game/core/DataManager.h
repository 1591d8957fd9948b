#pragma once
// The save file: read once at start, written whole at each save point through pd.save().
#include <functional>
#include <string>

#include "game/core/FileOps.h"
#include "game/core/SaveData.h"

namespace sr {

class DataManager {
 public:
  // File name of the record, without its ".gd".
  static inline const std::string savePath = "coresaverRawFinal23d694295797zz";
  // Larger files are not save records.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  // The persistent data folder (--data-dir). Unset: $XDG_DATA_HOME/street-rescue, else
  // ~/.local/share/street-rescue.
  static void setDataFolder(std::string folder);
  static std::string dataFolder();
  static std::string saveFilePath();  // folder + "/" + savePath + ".gd"

  // Reads the file (or makes a new record), installs it as pd.saveData and calls onLoaded.
  // Never fails: an unreadable file is moved aside next to the save, with "damaged" and the
  // time in its name, and the game starts with a new record.
  static void Load();
  // Writes pd.saveData over the file, safely. false (and one log line) when it could not.
  static bool Save();
  static void Init() {}
  static void VerifyData() {}

  // Run at the end of Load: Core sets it to gv.core.InitServices().
  static inline std::function<void()> onLoaded;

  // Tests put a fault-injecting layer here; null restores the real file system.
  static void setFileOps(FileOps* ops);
  static FileOps& fileOps();
};

// The current record. Every part reads and changes it in place and calls pd::save().
class pd {
 public:
  static SaveData& saveData();
  static void saveData(SaveData data);
  static bool save() { return DataManager::Save(); }
  static void Setup() {}
};

}  // namespace sr
