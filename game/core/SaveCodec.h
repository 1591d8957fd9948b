#pragma once
// SaveData <-> its file: an MS-NRBF stream with the record layout .NET's BinaryFormatter
// writes for the class (members bound by name, so files from other writers load too).
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SaveData.h"
#include "nrbf/Nrbf.h"
#include "nrbf/Reader.h"

namespace sr {

#define SR_SAVE_FIELD(f) +1
inline constexpr size_t kSaveFieldCount = 0 SR_SAVE_FIELDS;
#undef SR_SAVE_FIELD

#define SR_SAVE_FIELD(f) std::string_view(#f),
inline constexpr std::array<std::string_view, kSaveFieldCount> kSaveFieldNames = {SR_SAVE_FIELDS};
#undef SR_SAVE_FIELD

inline constexpr std::string_view kSaveClassName = "SaveData";
inline constexpr std::string_view kSaveAssembly =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kStringListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kIntListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// The file is not a readable save record.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What reading had to make up for: an older file lacks members, a newer one has more.
struct SaveReadInfo {
  std::vector<std::string> missingMembers;  // kept the defaults of a new record
  std::vector<std::string> unknownMembers;  // ignored
};

// Limits sized for a save file, and the member layouts of SaveData and the generic list for
// records written without member types.
const nrbf::ReadOptions& saveReadOptions();

// Throws SaveFormatError. Strings and lists the file holds as null come back empty.
SaveData saveFromGraph(const nrbf::Graph& graph, SaveReadInfo* info = nullptr);
SaveData decodeSave(std::span<const uint8_t> bytes, SaveReadInfo* info = nullptr);

// Replaces `out` with the stream. Lists are written as List<T> built by Add would be:
// capacity 0, 4, 8, 16, …, `_version` equal to the count.
void encodeSave(const SaveData& data, std::vector<uint8_t>& out);
std::vector<uint8_t> encodeSave(const SaveData& data);

}  // namespace sr
