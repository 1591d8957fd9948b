/*
 * Runs the three save commands: each reads or builds a record, then prints it as a dump or writes
 * it encoded. Failures travel as exceptions to the single catch in saveToolMain, which turns them
 * into one line on err and status 1.
 */
#include "game/core/SaveTool.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "game/core/DataManager.h"
#include "game/core/FileOps.h"
#include "game/core/SaveCodec.h"
#include "game/core/SaveDump.h"

namespace sr {

namespace {

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> readAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  // A nonzero result is an error code that errorText puts into words; kMaxFileBytes is passed as
  // the read limit.
  if (int e = posixFileOps().readFile(path, DataManager::kMaxFileBytes, bytes))
    throw ToolError("cannot read " + path + ": " + errorText(e));
  return bytes;
}

void writeRecord(const std::string& path, const SaveData& d) {
  const std::filesystem::path p(path);
  const std::vector<uint8_t> bytes = encodeSave(d);
  WriteResult r = writeFileAtomically(posixFileOps(), p.parent_path().string(), p.filename().string(), bytes);
  if (!r.ok) throw ToolError(r.error);
}

// An exception's text can hold line breaks, for instance from a file name; each becomes a space so
// the error stays on one line.
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

int saveToolMain(const std::vector<std::string>& args) { return saveToolMain(args, std::cout, std::cerr); }

int saveToolMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const std::string mode = args.empty() ? "" : args[0];
    if (mode == "dump" && args.size() == 2) {
      const std::vector<uint8_t> bytes = readAll(args[1]);
      try {
        // Decoding finishes before the first character goes out, so a bad file leaves out empty.
        out << dumpSave(decodeSave(bytes));
      } catch (const SaveFormatError& e) {
        throw ToolError(args[1] + ": " + e.what());
      }
      // Flushing first lets a failed write show in the stream's state, which decides the status.
      out.flush();
      return out ? 0 : 1;
    }
    if (mode == "write" && args.size() == 3) {
      const std::vector<uint8_t> text = readAll(args[1]);
      SaveData d;
      try {
        d = parseSaveDump(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
      } catch (const SaveDumpError& e) {
        throw ToolError(args[1] + ": " + e.what());
      }
      // Reached only once the whole dump has parsed, so a bad dump leaves the output path
      // untouched.
      writeRecord(args[2], d);
      return 0;
    }
    if (mode == "default" && args.size() == 2) {
      writeRecord(args[1], SaveData{});
      return 0;
    }
    err << "usage: street-rescue save dump FILE | save write DUMP.txt OUT.gd | save default OUT.gd\n";
  } catch (const std::exception& e) {
    err << "save: " << oneLine(e.what()) << "\n";
  }
  return 1;
}

}  // namespace sr
