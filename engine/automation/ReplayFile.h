#pragma once
// A recorded run for bug reports: what a run started from (the seed, the screen, the clock
// and the data files) and every input with the frame it came before, in a line-based text
// file a person can read. The reader treats the file as untrusted: every line, number, size
// and name is checked, and the end line carries the frame count, the state hash the run ended
// with and a checksum of everything before it.
//
//   street-rescue replay 1
//   game 0.1.0
//   seed 42
//   screen 1080 2340
//   clock 1798000000000 1798003600000          (UTC and local ms at the start)
//   file coresaver.gd 1234 0a0b...              (name, byte count, hex)
//   dt 0 0.0166666675                           (from this frame on, steps of this many s)
//   pointer 12 0 down 540 800                   (frame, id, down|move|up, x, y)
//   button 40 click play                        (frame, down|up|click, command)
//   focus 50 0 / pause 51 1 / screen 52 1080 1920
//   end 3600 98b6011ab091deb3 1f2e3d4c5b6a7988  (frames, state hash, checksum)
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ReplayEvent {
  enum class Kind : uint8_t { Dt, Pointer, Button, Focus, Pause, Screen };
  enum class Phase : uint8_t { Down, Move, Up, Click };
  uint64_t frame = 0;
  Kind kind = Kind::Dt;
  Phase phase = Phase::Down;  // pointers: down, move, up; buttons: down, up, click
  int id = 0;                 // pointer id
  float x = 0, y = 0;         // pointer position; dt in x; screen size in x, y; flags in id
  std::string command;        // buttons
};

struct ReplayFile {
  static constexpr std::string_view kMagic = "street-rescue replay";
  static constexpr int kFormat = 1;
  // Limits a reader holds a file to.
  static constexpr size_t kMaxBytes = size_t{64} << 20;
  // About nine hours of play with a new step and a touch every frame; a file is never held to
  // more memory than this many events.
  static constexpr size_t kMaxEvents = 2'000'000;
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  static constexpr size_t kMaxFiles = 8;
  static constexpr size_t kMaxCommand = 64;
  static constexpr int kMinPointer = -1, kMaxPointer = 15;
  static constexpr uint64_t kMaxFrames = uint64_t{60} * 60 * 60 * 24;  // a day at 60 fps

  struct DataFile {
    std::string name;  // a plain file name in the data folder
    std::string bytes;
  };

  std::string game;  // the version that recorded it
  uint64_t seed = 0;
  int screenWidth = 1080, screenHeight = 2340;
  int64_t clockUtcMs = 0, clockLocalMs = 0;
  std::vector<DataFile> files;
  std::vector<ReplayEvent> events;  // in frame order
  uint64_t frames = 0;
  std::string hash;

  // Parses text; false with a reason a player can act on in error.
  static bool parse(std::string_view text, ReplayFile& out, std::string& error);
  // Reads and parses a file (at most kMaxBytes).
  static bool load(const std::string& path, ReplayFile& out, std::string& error);
  // The whole file as text (the header, the events and the end line).
  std::string toText() const;
  // True for a name the data folder may be given: no folders, no dots at the start.
  static bool plainFileName(std::string_view name);
};

// Writes a recording as the run goes: the header at once, every event as it happens (through
// a fixed buffer, no allocation), the end line at finish(). A run that stops without finish()
// leaves a file the reader calls cut short.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Opens path and writes the header of `start` (its events and end are not used).
  bool open(const std::string& path, const ReplayFile& start, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  void add(const ReplayEvent& e);
  // Writes the end line and closes; false if anything could not be written.
  bool finish(uint64_t frames, const std::string& hash);

 private:
  void write(std::string_view text);

  std::FILE* file_ = nullptr;
  uint64_t checksum_ = 0;
  uint64_t lastFrame_ = 0;
  bool failed_ = false;
  char line_[256] = {};
};

}  // namespace eng
