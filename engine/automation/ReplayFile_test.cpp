/*
 * Checks that a recorded run survives being written and read back, and that the reader refuses
 * damaged input with a fitting reason. One sample run goes through toText() and parse(), then
 * through the event-by-event writer and load(), and both routes must agree. The refusal cases
 * start from a valid text or a short header and bring in a fault; many then add an end line with a
 * matching checksum, so that the parser gets as far as the fault itself.
 */
#include "engine/automation/ReplayFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace eng {
namespace {

using ::testing::HasSubstr;

// Fills the run with values that are hard to carry through text: the largest 64-bit seed, a local
// clock one hour (3600000 ms) ahead of UTC, and events that share a frame, so that their order
// within it counts too.
ReplayFile sample() {
  ReplayFile r;
  r.game = "0.1.0";
  r.seed = 18446744073709551615ULL;
  r.screenWidth = 1080;
  r.screenHeight = 2340;
  r.clockUtcMs = 1798000000000;
  r.clockLocalMs = 1798003600000;
  // The explicit length 8 is needed because the data starts with a zero byte, where a plain C
  // string would end.
  r.files.push_back({"save.gd", std::string("\x00\x01\xff rec\n", 8)});
  auto ev = [&](uint64_t f, ReplayEvent::Kind k) {
    ReplayEvent e;
    e.frame = f;
    e.kind = k;
    return e;
  };
  ReplayEvent e = ev(0, ReplayEvent::Kind::Dt);
  e.x = 1.0f / 60.0f;
  r.events.push_back(e);
  e = ev(3, ReplayEvent::Kind::Pointer);
  // Equals kMinPointer, the lower end of the id range.
  e.id = -1;
  e.phase = ReplayEvent::Phase::Move;
  e.x = 540.123456f;
  e.y = -0.000123f;
  r.events.push_back(e);
  e = ev(3, ReplayEvent::Kind::Button);
  e.phase = ReplayEvent::Phase::Click;
  e.command = "homeChoice0";
  r.events.push_back(e);
  e = ev(9, ReplayEvent::Kind::Pause);
  e.id = 1;
  r.events.push_back(e);
  e = ev(9, ReplayEvent::Kind::Screen);
  e.x = 1080;
  e.y = 1920;
  r.events.push_back(e);
  // Must not be below the frame of the last event, 9 here, or the reader refuses the end line.
  r.frames = 12;
  r.hash = "0123456789abcdef";
  return r;
}

// The checksum the end line carries, so that a test can make files whose only fault is the
// one it is about.
std::string checksum(std::string_view s) {
  // Has to give the same value as the reader's own checksum. Taking unsigned char keeps bytes
  // above 127 from being sign-extended before the xor.
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // Sixteen zero-padded hex digits and the terminator.
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

// The checksum covers body alone, and body must bring its own final newline so that the end line
// starts on a fresh line. The default end states 12 frames, so events in body may go up to frame
// 12.
std::string withEnd(const std::string& body, const std::string& end = "12 0123456789abcdef") {
  return body + "end " + end + " " + checksum(body) + "\n";
}

const std::string kHeader = "street-rescue replay 1\ngame 0.1.0\nseed 5\nscreen 1080 2340\nclock 1 2\n";

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  const ReplayFile r = sample();
  ReplayFile back;
  std::string err;
  ASSERT_TRUE(ReplayFile::parse(r.toText(), back, err)) << err;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.clockLocalMs, r.clockLocalMs);
  ASSERT_EQ(back.files.size(), 1u);
  EXPECT_EQ(back.files[0].bytes, r.files[0].bytes);
  ASSERT_EQ(back.events.size(), r.events.size());
  EXPECT_EQ(back.events[1].x, r.events[1].x) << "positions round-trip to the bit";
  EXPECT_EQ(back.events[1].y, r.events[1].y);
  EXPECT_EQ(back.events[1].id, -1);
  EXPECT_EQ(back.events[2].command, "homeChoice0");
  EXPECT_EQ(back.events[4].y, 1920);
  EXPECT_EQ(back.frames, 12u);
  EXPECT_EQ(back.hash, r.hash);

  // The writer, event by event, makes the same file.
  const auto path = std::filesystem::temp_directory_path() / ("sr-replay-" + std::to_string(::getpid()));
  ReplayWriter w;
  ASSERT_TRUE(w.open(path.string(), r, err)) << err;
  for (const auto& e : r.events) w.add(e);
  ASSERT_TRUE(w.finish(r.frames, r.hash));
  ReplayFile fromDisk;
  ASSERT_TRUE(ReplayFile::load(path.string(), fromDisk, err)) << err;
  // Comparing the two texts covers everything the format stores, beyond the fields picked out
  // above.
  EXPECT_EQ(fromDisk.toText(), r.toText());
  std::filesystem::remove(path);
}

TEST(ReplayFile, DamagedAndForeignFilesAreRefusedWithAReason) {
  const std::string good = sample().toText();
  std::string flipped = good;
  // The command stays well formed and equally long, so only the checksum can give the change away.
  flipped[good.find("homeChoice0")] = 'H';
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // Several rows step just over one rule: pointer id 99 is above 15, frame 99999999999 is above
  // kMaxFrames (5184000), the short data file claims 4 bytes while 4142 holds 2, and the pointer
  // at frame 20 lies beyond the 12 frames of the default end line.
  const Case cases[] = {
      {"empty", "", "not a Street Rescue replay"},
      {"a picture", "\x89PNG\r\n\x1a\n....", "not a Street Rescue replay"},
      {"a later format", withEnd("street-rescue replay 2\n"), "format 2 is not one this game reads"},
      {"cut short mid-line", good.substr(0, good.size() / 2), "cut short"},
      {"cut before its end line", good.substr(0, good.find("end ")), "no end line"},
      {"a changed byte", flipped, "checksum does not match"},
      {"CRLF line ends", [&] {
         std::string s;
         for (char c : good) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return s;
       }(), "damaged"},
      {"text after the end", good + "pointer 1 0 down 1 1\n", "after the end line"},
      {"no frames", withEnd(kHeader), "holds no frames"},
      {"an event before the header", withEnd("street-rescue replay 1\ndt 0 0.1\n"), "before the game, seed"},
      {"no step at frame 0", withEnd(kHeader + "pointer 0 0 down 1 1\n"), "start with the step of frame 0"},
      {"frames out of order", withEnd(kHeader + "dt 0 0.1\npointer 5 0 down 1 1\npointer 4 0 up 1 1\n"),
       "out of frame order"},
      {"a pointer id out of range", withEnd(kHeader + "dt 0 0.1\npointer 1 99 down 1 1\n"), "damaged pointer"},
      {"a clicked pointer", withEnd(kHeader + "dt 0 0.1\npointer 1 0 click 1 1\n"), "damaged pointer"},
      {"a position that is not a number", withEnd(kHeader + "dt 0 0.1\npointer 1 0 down nan 1\n"),
       "damaged pointer"},
      {"a negative step", withEnd(kHeader + "dt 0 -1\n"), "damaged dt"},
      {"a command with a control character", withEnd(kHeader + "dt 0 0.1\nbutton 1 click pl\x01y\n"),
       "damaged button"},
      {"a frame past a day", withEnd(kHeader + "dt 99999999999 0.1\n"), "damaged line"},
      {"an unknown line", withEnd(kHeader + "dt 0 0.1\nteleport 1 2\n"), "unknown line"},
      {"a second seed", withEnd(kHeader + "seed 6\ndt 0 0.1\n"), "damaged seed"},
      {"a data file outside the folder", withEnd(kHeader + "file ../../.bashrc 1 41\ndt 0 0.1\n"),
       "damaged file line"},
      {"a data file shorter than it says", withEnd(kHeader + "file save.gd 4 4142\ndt 0 0.1\n"),
       "does not match its byte count"},
      {"a data file larger than a save", withEnd(kHeader + "file save.gd 99999999999 41\ndt 0 0.1\n"),
       "damaged file line"},
      {"a data file that is not hex", withEnd(kHeader + "file save.gd 1 zz\ndt 0 0.1\n"), "not hex digits"},
      {"an end before the last event", withEnd(kHeader + "dt 0 0.1\npointer 20 0 down 1 1\n"),
       "end comes before the last event"},
      {"a bad hash", withEnd(kHeader + "dt 0 0.1\n", "12 XYZ"), "damaged end line"},
  };
  // The checks do not stop the loop, so one failing row still lets the others run, and the trace
  // names the row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayFile r;
    std::string err;
    EXPECT_FALSE(ReplayFile::parse(c.text, r, err));
    EXPECT_THAT(err, HasSubstr(c.error));
  }
  {
    // Small lines by the million: refused before they take the memory of a long session.
    std::string many = kHeader;
    many.reserve(many.size() + ReplayFile::kMaxEvents * 9);
    // Runs one past the limit, giving 2000001 events. At 9 bytes a line the text is about 18 MB,
    // well below kMaxBytes, so the event count is what gets it refused.
    for (size_t i = 0; i <= ReplayFile::kMaxEvents; ++i) many += "dt 0 0.1\n";
    ReplayFile r;
    std::string err;
    EXPECT_FALSE(ReplayFile::parse(withEnd(many, "0 0123456789abcdef"), r, err));
    EXPECT_THAT(err, HasSubstr("more events than a replay holds"));
  }
  ReplayFile r;
  std::string err;
  // Shows that the shared header and default end line are accepted on their own, so the refusals
  // built on them come from the added fault.
  EXPECT_TRUE(ReplayFile::parse(withEnd(kHeader + "dt 0 0.1\n"), r, err)) << "the smallest good file: " << err;
  EXPECT_FALSE(ReplayFile::load("/nonexistent/replay", r, err));
  EXPECT_THAT(err, HasSubstr("cannot open"));
}

}  // namespace
}  // namespace eng
