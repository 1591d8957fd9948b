/*
 * Converts time points to ISO text and back. Both directions treat the calendar fields as UTC,
 * through gmtime_r and timegm, so a local reading stored as if UTC passes through without a zone
 * shift.
 */
#include "platform/services/Clock.h"

#include <cstdio>
#include <ctime>

namespace plat {

namespace {

std::string format(TimePoint t, bool utcSuffix, bool millis) {
  using namespace std::chrono;
  // floor rounds towards the past, which keeps ms in 0 to 999 even before 1970: -0.25 s gives secs
  // -1 and ms 750.
  const auto secs = floor<seconds>(t);
  const auto ms = duration_cast<milliseconds>(t - secs).count();
  const std::time_t tt = system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                        tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (millis) n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%03d", static_cast<int>(ms));
  if (utcSuffix) std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "Z");
  return buf;
}

}  // namespace

std::string isoUtc(TimePoint t) { return format(t, true, true); }
std::string isoLocal(TimePoint t) { return format(t, false, false); }

bool parseIso(const std::string& text, TimePoint& out) {
  int y, mo, d, h, mi, s, used = 0;
  // %n stores how many characters were consumed and does not count towards the 6, so the optional
  // tail is read from there.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return false;
  size_t i = static_cast<size_t>(used);
  long long micros = 0;
  if (i < text.size() && text[i] == '.') {
    // The first digit is worth 100000 microseconds: ".250" adds 200000 and 50000. After six digits
    // scale is 0, so further digits are skipped without effect.
    long long scale = 100000;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      micros += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  if (i < text.size() && text[i] == 'Z') ++i;
  if (i != text.size()) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  const std::time_t tt = timegm(&tm);
  // out is written only here, so a failed parse leaves the caller's value as it was.
  out = std::chrono::system_clock::from_time_t(tt) + std::chrono::microseconds(micros);
  return true;
}

}  // namespace plat
