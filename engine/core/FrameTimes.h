#pragma once
// Frame-time figures of a run: the interval from one frame's start to the next, and the work
// each frame did (input, update and drawing, not the limiter's sleep). The samples live in a
// ring made once, so a long session measures itself without allocating; the counts of slow
// frames cover the whole run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.h"

namespace eng {

struct Percentiles {
  double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
};

struct FrameTimeSummary {
  uint64_t frames = 0;
  Percentiles intervalMs, workMs;
  uint64_t over16ms = 0;   // intervals longer than one 60 Hz frame (16.7 ms)
  uint64_t over700ms = 0;  // intervals a player reads as a freeze
  Json ToJson() const;
};

class FrameTimes {
 public:
  static constexpr double kFrameBudgetMs = 1000.0 / 60.0;
  static constexpr double kFreezeMs = 700.0;

  // Keeps the last `capacity` frames for the percentiles.
  explicit FrameTimes(size_t capacity = size_t{1} << 16);

  void add(double intervalMs, double workMs);
  uint64_t frames() const { return frames_; }
  // Mean and worst of the last `window` frames (for an on-screen counter); no allocation.
  struct Recent {
    double intervalMs = 0, workMs = 0, worstIntervalMs = 0;
  };
  Recent recent(size_t window) const;
  // Sorts into buffers made in the constructor: no allocation either.
  FrameTimeSummary summary();

 private:
  std::vector<double> interval_, work_, scratch_;
  size_t next_ = 0;
  uint64_t frames_ = 0, over16_ = 0, over700_ = 0;
};

}  // namespace eng
