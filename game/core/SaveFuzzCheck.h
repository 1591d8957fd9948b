#pragma once
// Properties that must hold for any input bytes, shared by the fuzz targets and the test
// that replays their corpus. Each returns an empty string, or the property that broke.
#include <cstdint>
#include <span>
#include <string>

namespace sr {

// As a save file: the reader rejects or yields a consistent graph; a record read from it
// writes and reads back to itself; repairs leave nothing to repair.
std::string checkSaveFileInput(std::span<const uint8_t> bytes);

// As a dump: what parses prints and parses back to the same text.
std::string checkSaveDumpInput(std::span<const uint8_t> bytes);

}  // namespace sr
