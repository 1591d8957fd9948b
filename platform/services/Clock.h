#pragma once
// Wall-clock helpers shared by the service layers.
#include <chrono>
#include <string>

namespace plat {

using TimePoint = std::chrono::system_clock::time_point;

// "2026-12-23T10:15:30.250Z" (UTC, milliseconds).
std::string isoUtc(TimePoint t);
// "2026-12-23T10:15:30" for a local wall-clock reading stored as if UTC (no zone suffix).
std::string isoLocal(TimePoint t);
// Parses what isoLocal/isoUtc write (fraction and a trailing Z optional). False if malformed.
bool parseIso(const std::string& text, TimePoint& out);

}  // namespace plat
