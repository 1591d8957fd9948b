/*
 * Turns a recorded run into lines of text and back: a header, the events in frame order, and an
 * end line with a checksum over everything before it. toText builds the text in one go, while
 * ReplayWriter streams it to disk through open, add and finish, keeping a running checksum; both
 * use the same formatting helpers, so their output agrees. parse accepts only what those helpers
 * can produce, within fixed limits, and stops at the first bad line with its number in the error.
 * A change to a line's format must be made on both sides.
 */
#include "engine/automation/ReplayFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

namespace eng {

namespace {

// Start value of the checksum. The writer, toText and parse must all begin from it, and changing
// it makes existing files fail their check.
constexpr uint64_t kFnvOffset = 1469598103934665603ULL;

// Takes the running value so that text can be hashed in pieces: hashing "ab" and then "c" gives
// the same result as hashing "abc". ReplayWriter depends on this.
uint64_t fnv(uint64_t h, std::string_view s) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// Indexed by the numeric value of ReplayEvent::Phase, and phase() casts an index back to the enum,
// so the order here must match the enum's.
constexpr std::array<const char*, 4> kPhaseNames{"down", "move", "up", "click"};

const char* phaseName(ReplayEvent::Phase p) { return kPhaseNames[static_cast<size_t>(p)]; }

std::string hex16(uint64_t v) {
  // Sixteen digits and the terminator. The zero padding matters, since hexDigits accepts exactly
  // 16 characters.
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

// One event as a line, into buf; returns its length.
int formatEvent(const ReplayEvent& e, char* buf, size_t n) {
  const auto f = static_cast<unsigned long long>(e.frame);
  switch (e.kind) {
    // Nine significant digits are enough for a float to read back as exactly the same value, so
    // playback gets the recorded step lengths unchanged.
    case ReplayEvent::Kind::Dt: return std::snprintf(buf, n, "dt %llu %.9g\n", f, static_cast<double>(e.x));
    case ReplayEvent::Kind::Pointer:
      return std::snprintf(buf, n, "pointer %llu %d %s %.9g %.9g\n", f, e.id, phaseName(e.phase),
                           static_cast<double>(e.x), static_cast<double>(e.y));
    case ReplayEvent::Kind::Button:
      // The precision cuts the command at kMaxCommand, the longest that parse accepts.
      return std::snprintf(buf, n, "button %llu %s %.*s\n", f, phaseName(e.phase),
                           static_cast<int>(std::min(e.command.size(), ReplayFile::kMaxCommand)), e.command.c_str());
    // Focus and pause events keep their on/off state in id; any nonzero value is written as 1,
    // because parse allows only 0 and 1.
    case ReplayEvent::Kind::Focus: return std::snprintf(buf, n, "focus %llu %d\n", f, e.id ? 1 : 0);
    case ReplayEvent::Kind::Pause: return std::snprintf(buf, n, "pause %llu %d\n", f, e.id ? 1 : 0);
    case ReplayEvent::Kind::Screen:
      return std::snprintf(buf, n, "screen %llu %d %d\n", f, static_cast<int>(e.x), static_cast<int>(e.y));
  }
  return 0;
}

std::string headerText(const ReplayFile& r) {
  std::string s;
  s += std::string(ReplayFile::kMagic) + " " + std::to_string(ReplayFile::kFormat) + "\n";
  // An empty name would leave an empty field, which parse refuses as a damaged game line.
  s += "game " + (r.game.empty() ? std::string("unknown") : r.game) + "\n";
  s += "seed " + std::to_string(r.seed) + "\n";
  s += "screen " + std::to_string(r.screenWidth) + " " + std::to_string(r.screenHeight) + "\n";
  s += "clock " + std::to_string(r.clockUtcMs) + " " + std::to_string(r.clockLocalMs) + "\n";
  static constexpr char kHex[] = "0123456789abcdef";
  for (const auto& f : r.files) {
    // The space after the size is needed even for an empty file: split then still finds four
    // fields, the last one empty.
    s += "file " + f.name + " " + std::to_string(f.bytes.size()) + " ";
    s.reserve(s.size() + f.bytes.size() * 2 + 1);
    // Unsigned, so that bytes above 127 do not become negative indexes into kHex. The high half
    // comes first: 0x4f is written as "4f".
    for (unsigned char c : f.bytes) {
      s += kHex[c >> 4];
      s += kHex[c & 15];
    }
    s += "\n";
  }
  return s;
}

// --- the reader ---

struct Reader {
  std::string_view text;
  size_t pos = 0;
  int lineNo = 0;
  std::string& error;

  bool fail(const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  }
};

// Splits at every single space and keeps empty fields, so "a  b" gives three parts and a doubled
// space shows up as a wrong field count. There is always at least one part, which makes t[0]
// valid. The parts are views into the caller's text.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  // The <= lets a trailing space produce a last, empty field.
  while (i <= line.size()) {
    const size_t sp = line.find(' ', i);
    const size_t end = sp == std::string_view::npos ? line.size() : sp;
    out.push_back(line.substr(i, end - i));
    if (sp == std::string_view::npos) break;
    i = sp + 1;
  }
  return out;
}

// Accepts a number only if it uses up the whole field and lies within lo and hi; "12x" fails
// because reading stops at the x. The largest unsigned 64-bit value has 20 digits, hence the
// length limit. out is left alone on failure.
template <class T>
bool whole(std::string_view s, T& out, T lo, T hi) {
  if (s.empty() || s.size() > 20) return false;
  T v{};
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool real(std::string_view s, float& out, float lo, float hi) {
  if (s.empty() || s.size() > 24) return false;
  float v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", and NaN would pass both range comparisons, so
  // finiteness is tested separately.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool hexDigits(std::string_view s) {
  return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool phase(std::string_view s, ReplayEvent::Phase& out, bool pointer) {
  for (size_t i = 0; i < kPhaseNames.size(); ++i)
    if (s == kPhaseNames[i]) {
      // Set before the check on the next lines, so out may hold a phase that was refused; the
      // caller drops the event in that case.
      out = static_cast<ReplayEvent::Phase>(i);
      // Pointers move; buttons are clicked.
      return pointer ? out != ReplayEvent::Phase::Click : out != ReplayEvent::Phase::Move;
    }
  return false;
}

// Allows printable ASCII without the space, because a space would split the field and a newline
// would end the line.
bool commandText(std::string_view s) {
  if (s.empty() || s.size() > ReplayFile::kMaxCommand) return false;
  for (unsigned char c : s)
    if (c <= ' ' || c >= 127) return false;
  return true;
}

// Lower case only, matching what headerText writes; -1 marks any other character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// With no slash or backslash and no dot in front, the name can hold neither a directory part nor
// "..".
bool ReplayFile::plainFileName(std::string_view n) {
  if (n.empty() || n.size() > 128 || n.front() == '.') return false;
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

// Reads line by line through two stages: header lines in any order after the first line, then
// events, with the end line closing the file. On failure out may be partly filled and should not
// be used.
bool ReplayFile::parse(std::string_view text, ReplayFile& out, std::string& error) {
  out = ReplayFile{};
  if (text.size() > kMaxBytes) {
    error = "the file is larger than a replay can be (" + std::to_string(kMaxBytes >> 20) + " MB)";
    return false;
  }
  if (text.substr(0, kMagic.size()) != kMagic) {
    error = "not a Street Rescue replay (it does not start with \"" + std::string(kMagic) + "\")";
    return false;
  }
  Reader rd{text, 0, 0, error};
  bool haveSeed = false, haveScreen = false, haveClock = false, haveGame = false, ended = false;
  bool inEvents = false;
  uint64_t lastFrame = 0;
  while (rd.pos < text.size()) {
    const size_t nl = text.find('\n', rd.pos);
    ++rd.lineNo;
    // Every line is written with its newline, so a last line without one means that writing
    // stopped partway.
    if (nl == std::string_view::npos) return rd.fail("the file is cut short (its last line has no end)");
    // Kept for the end line, whose checksum covers the text up to its own first character.
    const size_t lineStart = rd.pos;
    const std::string_view line = text.substr(rd.pos, nl - rd.pos);
    rd.pos = nl + 1;
    if (ended) return rd.fail("text after the end line");
    if (line.empty()) return rd.fail("an empty line");
    const std::vector<std::string_view> t = split(line);
    const std::string_view key = t[0];

    if (rd.lineNo == 1) {
      int format = 0;
      // The magic and the format number together make three fields, so kMagic itself must contain
      // one space.
      if (t.size() != 3 || !whole<int>(t[2], format, 0, 1 << 20)) return rd.fail("a damaged first line");
      if (format != kFormat)
        return rd.fail("replay format " + std::to_string(format) + " is not one this game reads (it reads " +
                       std::to_string(kFormat) + ")");
      continue;
    }
    if (key == "end") {
      // The fields are the frame count, the final hash and the checksum. The hash is only checked
      // for its form here and handed on in out.hash.
      if (t.size() != 4 || !whole<uint64_t>(t[1], out.frames, 0, kMaxFrames) || !hexDigits(t[2]) ||
          !hexDigits(t[3]))
        return rd.fail("a damaged end line");
      if (out.frames < lastFrame) return rd.fail("the end comes before the last event");
      if (hex16(fnv(kFnvOffset, text.substr(0, lineStart))) != t[3])
        return rd.fail("the checksum does not match: the file was changed or damaged");
      out.hash = std::string(t[2]);
      ended = true;
      continue;
    }

    // "screen" is both a header line and an event. Before the first event it is the starting size,
    // as in "screen 1080 1920"; afterwards it is a resize with a frame number in front.
    const bool header = key == "game" || key == "seed" || key == "screen" || key == "clock" || key == "file";
    if (header && !inEvents) {
      if (key == "game") {
        if (haveGame || t.size() != 2 || !commandText(t[1])) return rd.fail("a damaged game line");
        out.game = std::string(t[1]);
        haveGame = true;
      } else if (key == "seed") {
        if (haveSeed || t.size() != 2 || !whole<uint64_t>(t[1], out.seed, 0, UINT64_MAX))
          return rd.fail("a damaged seed line");
        haveSeed = true;
      } else if (key == "screen") {
        if (haveScreen || t.size() != 3 || !whole<int>(t[1], out.screenWidth, 1, 16384) ||
            !whole<int>(t[2], out.screenHeight, 1, 16384))
          return rd.fail("a damaged screen line");
        haveScreen = true;
      } else if (key == "clock") {
        constexpr int64_t kMax = int64_t{1} << 50;
        if (haveClock || t.size() != 3 || !whole<int64_t>(t[1], out.clockUtcMs, -kMax, kMax) ||
            !whole<int64_t>(t[2], out.clockLocalMs, -kMax, kMax))
          return rd.fail("a damaged clock line");
        haveClock = true;
      } else {
        size_t size = 0;
        if (t.size() != 4 || !plainFileName(t[1]) || !whole<size_t>(t[2], size, 0, kMaxFileBytes))
          return rd.fail("a damaged file line");
        if (out.files.size() >= kMaxFiles) return rd.fail("more data files than a replay carries");
        for (const auto& f : out.files)
          if (f.name == t[1]) return rd.fail("the data file " + f.name + " is given twice");
        // Checked before decoding, so that reading digits 2i and 2i+1 stays inside the field.
        if (t[3].size() != size * 2) return rd.fail("the data file's length does not match its byte count");
        DataFile f{std::string(t[1]), std::string(size, '\0')};
        for (size_t i = 0; i < size; ++i) {
          const int hi = hexValue(t[3][2 * i]), lo = hexValue(t[3][2 * i + 1]);
          if (hi < 0 || lo < 0) return rd.fail("the data file is not hex digits");
          // Puts the two halves together: "4f" gives 4 * 16 + 15 = 79.
          f.bytes[i] = static_cast<char>(hi * 16 + lo);
        }
        out.files.push_back(std::move(f));
      }
      continue;
    }

    ReplayEvent e;
    if (t.size() < 2 || !whole<uint64_t>(t[1], e.frame, 0, kMaxFrames)) return rd.fail("a damaged line");
    // The four header lines are required, while file lines are optional.
    if (!haveSeed || !haveScreen || !haveClock || !haveGame)
      return rd.fail("an event before the game, seed, screen and clock lines");
    // Equal frame numbers are allowed, since several events can fall in the same frame.
    if (e.frame < lastFrame) return rd.fail("the events are out of frame order");
    // The first event has to be "dt 0 ...", so playback has a step length from the start. From
    // then on header lines are no longer accepted.
    if (!inEvents && !(key == "dt" && e.frame == 0)) return rd.fail("the events do not start with the step of frame 0");
    inEvents = true;
    bool ok = false;
    if (key == "dt") {
      e.kind = ReplayEvent::Kind::Dt;
      ok = t.size() == 3 && real(t[2], e.x, 0.0f, 60.0f);
    } else if (key == "pointer") {
      e.kind = ReplayEvent::Kind::Pointer;
      constexpr float kFar = 1e6f;
      // The field count is tested first; the && chain then keeps t[2] to t[5] from being read on a
      // short line.
      ok = t.size() == 6 && whole<int>(t[2], e.id, kMinPointer, kMaxPointer) && phase(t[3], e.phase, true) &&
           real(t[4], e.x, -kFar, kFar) && real(t[5], e.y, -kFar, kFar);
    } else if (key == "button") {
      e.kind = ReplayEvent::Kind::Button;
      ok = t.size() == 4 && phase(t[2], e.phase, false) && commandText(t[3]);
      if (ok) e.command = std::string(t[3]);
    } else if (key == "focus" || key == "pause") {
      e.kind = key == "focus" ? ReplayEvent::Kind::Focus : ReplayEvent::Kind::Pause;
      ok = t.size() == 3 && whole<int>(t[2], e.id, 0, 1);
    } else if (key == "screen") {
      e.kind = ReplayEvent::Kind::Screen;
      int w = 0, h = 0;
      ok = t.size() == 4 && whole<int>(t[2], w, 1, 16384) && whole<int>(t[3], h, 1, 16384);
      // Sizes go up to 16384, which a float holds exactly.
      e.x = static_cast<float>(w);
      e.y = static_cast<float>(h);
    } else {
      return rd.fail("an unknown line \"" + std::string(key.substr(0, 20)) + "\"");
    }
    if (!ok) return rd.fail("a damaged " + std::string(key) + " line");
    if (out.events.size() >= kMaxEvents) return rd.fail("more events than a replay holds");
    lastFrame = e.frame;
    out.events.push_back(std::move(e));
  }
  if (!ended) {
    // Having read at most the first line means that nothing was recorded; otherwise the recording
    // broke off before finish.
    error = rd.lineNo <= 1 ? "the file holds no recording" : "the file is cut short (it has no end line)";
    return false;
  }
  if (!inEvents) {
    error = "the recording holds no frames";
    return false;
  }
  return true;
}

bool ReplayFile::load(const std::string& path, ReplayFile& out, std::string& error) {
  // Opened at the end so that tellg gives the size, which is checked before any memory is set
  // aside. Binary mode keeps the bytes as the checksum saw them.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxBytes) {
    error = "the file is larger than a replay can be (" + std::to_string(kMaxBytes >> 20) + " MB)";
    return false;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) {
    error = "cannot read " + path;
    return false;
  }
  return parse(text, out, error);
}

std::string ReplayFile::toText() const {
  std::string s = headerText(*this);
  char buf[256];
  for (const auto& e : events) s.append(buf, static_cast<size_t>(std::max(0, formatEvent(e, buf, sizeof buf))));
  // The right-hand side is worked out before it is appended, so the checksum covers s without the
  // end line, just as parse computes it.
  s += "end " + std::to_string(frames) + " " + hash + " " + hex16(fnv(kFnvOffset, s)) + "\n";
  return s;
}

// --- the writer ---

ReplayWriter::~ReplayWriter() {
  // A recording dropped without finish is closed with no end line, and parse then reports it as
  // cut short.
  if (file_) std::fclose(file_);
}

bool ReplayWriter::open(const std::string& path, const ReplayFile& start, std::string& error) {
  // Binary, because newline translation would put bytes in the file that the checksum never saw.
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "cannot write " + path;
    return false;
  }
  checksum_ = kFnvOffset;
  failed_ = false;
  lastFrame_ = 0;
  write(headerText(start));
  return !failed_;
}

// Everything that belongs under the checksum goes through here. A short write is remembered in
// failed_ and reported by open or finish, so add needs no result.
void ReplayWriter::write(std::string_view text) {
  if (!file_) return;
  checksum_ = fnv(checksum_, text);
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

void ReplayWriter::add(const ReplayEvent& e) {
  if (!file_) return;
  const int n = formatEvent(e, line_, sizeof line_);
  // snprintf returns the length the full text would need, so it is limited to what line_ really
  // holds.
  if (n > 0) write(std::string_view(line_, std::min(static_cast<size_t>(n), sizeof line_ - 1)));
  lastFrame_ = e.frame;
}

bool ReplayWriter::finish(uint64_t frames, const std::string& hash) {
  if (!file_) return false;
  const std::string sum = hex16(checksum_);
  // parse refuses an end that comes before the last event, so the frame count is raised to
  // lastFrame_ if it is lower.
  const int n = std::snprintf(line_, sizeof line_, "end %llu %s %s\n",
                              static_cast<unsigned long long>(std::max(frames, lastFrame_)), hash.c_str(), sum.c_str());
  if (n > 0) {
    const size_t len = std::min(static_cast<size_t>(n), sizeof line_ - 1);
    // Bypasses write, since the end line is not part of the checksum it carries.
    if (std::fwrite(line_, 1, len, file_) != len) failed_ = true;
  }
  // Closing flushes buffered data, so a full disk may show up only here.
  if (std::fclose(file_) != 0) failed_ = true;
  // Makes later add calls do nothing, a second finish return false, and the destructor leave the
  // closed file alone.
  file_ = nullptr;
  return !failed_;
}

}  // namespace eng
