#pragma once
// The canonical text form of a save record: one `name=value` line per field in file
// order. Support tools and the .NET reference implementation print the same text, so two
// dumps can be diffed.
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/core/SaveData.h"

namespace sr {

class SaveDumpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// .NET's "R" for a float in the invariant culture (see SaveDump.cpp), with "-0" for
// negative zero.
std::string formatFloatR(float x);

// A JSON-style string literal: \" \\ \n, other controls and DEL as \u00xx.
void appendDumpString(std::string& out, std::string_view utf8);

std::string dumpSave(const SaveData& data);

// Fields left out keep the defaults of a new record; unknown or repeated names, bad values
// and trailing text fail with "line N, column M: …". `null` reads as an empty string or
// list: the record has no null values.
SaveData parseSaveDump(std::string_view text);

}  // namespace sr
