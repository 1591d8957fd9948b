/*
 * Converts text to colours and dates, draws random integers, and offers haptics, camera shake and
 * a replaceable clock. The text helpers depend only on their arguments and, for dates, the device
 * locale. Vibrate() and ScreenShake() reach the running game through gv::core and do without it
 * when it is null. UtcNow() and LocalNow() ask the installed clock functions first and the system
 * clock otherwise.
 */
#include "game/core/Util.h"

#include <array>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/combat/HitFeedback.h"
#include "game/core/gv.h"
#include "platform/services/Services.h"

namespace sr {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adds the zone's offset to the UTC instant, so the result reads as the wall clock when treated as
// UTC: at 12:00 UTC in a UTC+2 zone, 7200 s are added and the value reads 14:00.
DateTime SystemLocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return now + std::chrono::seconds(local.tm_gmtoff);
}

// Parses the whole of `text` with `format`; the result is the wall-clock time as if UTC.
std::optional<DateTime> ParseWith(const std::string& text, const char* format,
                                  const std::locale& loc) {
  std::tm tm{};
  // A zeroed tm has day 0, which timegm would take as the last day of the previous month.
  tm.tm_mday = 1;
  std::istringstream in(text);
  in.imbue(loc);
  in >> std::get_time(&tm, format);
  if (in.fail()) return std::nullopt;
  in >> std::ws;
  // Leftover text rejects the format, so "%Y-%m-%d" cannot accept "2024-03-05 14:07:09" and lose
  // its time.
  if (!in.eof()) return std::nullopt;
  // timegm rewrites its argument, so it gets a copy: for 2024-02-30 the copy becomes 1 March while
  // tm keeps day 30, and the comparison sees the difference.
  std::tm check = tm;
  const std::time_t t = timegm(&check);
  // timegm normalises 31 February into March; such text is not a date.
  if (check.tm_mday != tm.tm_mday || check.tm_mon != tm.tm_mon) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

std::locale DeviceLocale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();  // an unknown LANG falls back to the C culture
  }
}

}  // namespace

glm::vec4 Util::GetColor(std::string_view hex, double alpha) {
  glm::vec4 c(0.0f, 0.0f, 0.0f, 0.0f);
  std::array<int, 8> d{};
  // The length is checked before any digit is stored, which keeps the index inside the eight slots
  // of d.
  bool ok = hex.size() == 3 || hex.size() == 4 || hex.size() == 6 || hex.size() == 8;
  for (std::size_t i = 0; ok && i < hex.size(); ++i) {
    // Alpha digits must be valid hex too, although their values are not used.
    d[i] = HexDigit(hex[i]);
    ok = d[i] >= 0;
  }
  if (ok) {
    if (hex.size() <= 4) {
      // Short form: each digit stands for a doubled pair, "F0A" = "FF00AA".
      for (int i = 0; i < 3; ++i) c[i] = static_cast<float>(d[i] * 17) / 255.0f;
    } else {
      // Two digits make one channel: "47" is 4 * 16 + 7 = 71, stored as 71/255.
      for (int i = 0; i < 3; ++i) c[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    }
  }
  c.a = static_cast<float>(alpha);
  return c;
}

int Util::Rand(int amt) { return eng::random().range(0, amt); }

std::optional<DateTime> Util::ConvertStringToDateTime(const std::string& _str) {
  const std::locale device = DeviceLocale();
  const std::locale& classic = std::locale::classic();
  // The first full match wins, so the order matters: a device whose %x puts the day first reads
  // "03/04/2024" as 3 April before the month-first formats are tried.
  const std::pair<const char*, const std::locale*> attempts[] = {
      {"%x %X", &device},          {"%x", &device},
      {"%Y-%m-%dT%H:%M:%S", &classic}, {"%Y-%m-%d %H:%M:%S", &classic},
      {"%Y-%m-%d", &classic},      {"%m/%d/%Y %H:%M:%S", &classic},
      {"%m/%d/%Y", &classic},
  };
  for (const auto& [format, loc] : attempts) {
    if (auto t = ParseWith(_str, format, *loc)) return t;
  }
  return std::nullopt;
}

std::string Util::FixDateString(const std::string& _str) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kCarry{{
      {"00:60", "01:00"}, {"01:60", "02:00"}, {"02:60", "03:00"}, {"03:60", "04:00"},
      {"04:60", "05:00"}, {"05:60", "06:00"}, {"06:60", "07:00"}, {"07:60", "08:00"},
      {"08:60", "09:00"}, {"09:60", "10:00"}, {"10:60", "11:00"}, {"11:60", "12:00"},
      {"12:60", "13:00"}, {"13:60", "14:00"}, {"14:60", "15:00"}, {"15:60", "16:00"},
      {"16:60", "17:00"}, {"17:60", "18:00"}, {"18:60", "19:00"},
  }};
  for (const auto& [in, out] : kCarry) {
    if (_str == in) return std::string(out);
  }
  return _str;
}

void Util::Vibrate(HapticType _type) {
  // A dropped request returns before VibrationLock(), so it does not extend the lockout already
  // running.
  if (vibrationIsLocked || !pd::saveData().haptics) return;
  if (auto& h = plat::services().haptics) h->pulse(_type);
  if (gv::core) gv::core->VibrationLock();
}

void Util::MirrorRef(eng::Object& _obj, const eng::Object& _ref) { _obj.mirror(_ref); }

DateTime Util::UtcNow() { return utcClock_ ? utcClock_() : std::chrono::system_clock::now(); }

DateTime Util::LocalNow() { return localClock_ ? localClock_() : SystemLocalNow(); }

// Replaces both clocks at once; an empty function for either one selects the system clock for it.
void Util::SetClock(ClockFn utcNow, ClockFn localNow) {
  utcClock_ = std::move(utcNow);
  localClock_ = std::move(localNow);
}

void Util::ResetClock() {
  utcClock_ = nullptr;
  localClock_ = nullptr;
}

}  // namespace sr

namespace sr {

void Util::ScreenShake() {
  if (gv::core && gv::core->camShake) gv::core->camShake->StartShake();
}

}  // namespace sr
