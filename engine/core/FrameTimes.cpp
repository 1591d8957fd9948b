/*
 * Collects frame timings in a ring and turns them into averages and percentiles. add() overwrites
 * the oldest sample once the ring is full, while the frame and slow-frame counters keep growing.
 * recent() walks back from the newest sample, and summary() sorts copies in a shared scratch
 * buffer, leaving the ring in time order.
 */
#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Nearest-rank percentile of a sorted, non-empty range.
double rank(const double* sorted, size_t n, double p) {
  // With n = 10, p = 95 gives ceil(9.5) = 10, so index 9; p = 50 gives index 4. The clamp keeps
  // the index inside the range.
  const size_t r = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(n)));
  return sorted[std::clamp<size_t>(r, 1, n) - 1];
}

Json percentilesJson(const Percentiles& p) {
  auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  return Json{{"p50", ms(p.p50)}, {"p95", ms(p.p95)}, {"p99", ms(p.p99)}, {"max", ms(p.max)}};
}

}  // namespace

Json FrameTimeSummary::ToJson() const {
  return Json{{"frames", frames},
              {"intervalMs", percentilesJson(intervalMs)},
              {"workMs", percentilesJson(workMs)},
              {"over16ms", over16ms},
              {"over700ms", over700ms}};
}

// At least one slot, since add() and recent() take remainders by the size. interval_ must stay
// declared before the other two buffers, which copy its size.
FrameTimes::FrameTimes(size_t capacity)
    : interval_(std::max<size_t>(capacity, 1)), work_(interval_.size()), scratch_(interval_.size()) {}

void FrameTimes::add(double intervalMs, double workMs) {
  interval_[next_] = intervalMs;
  work_[next_] = workMs;
  next_ = (next_ + 1) % interval_.size();
  ++frames_;
  if (intervalMs > kFrameBudgetMs) ++over16_;
  // A freeze is counted in over16_ as well.
  if (intervalMs > kFreezeMs) ++over700_;
}

FrameTimes::Recent FrameTimes::recent(size_t window) const {
  Recent r;
  const size_t n = std::min<size_t>({window, interval_.size(), static_cast<size_t>(frames_)});
  if (n == 0) return r;
  for (size_t i = 0; i < n; ++i) {
    // Adding the size first keeps the unsigned subtraction from wrapping: with next_ = 2, size 8
    // and i = 3 this is 14 - 8 = 6 after the remainder, wait-free of negative steps.
    const size_t at = (next_ + interval_.size() - 1 - i) % interval_.size();
    r.intervalMs += interval_[at];
    r.workMs += work_[at];
    r.worstIntervalMs = std::max(r.worstIntervalMs, interval_[at]);
  }
  r.intervalMs /= static_cast<double>(n);
  r.workMs /= static_cast<double>(n);
  return r;
}

FrameTimeSummary FrameTimes::summary() {
  FrameTimeSummary s;
  s.frames = frames_;
  s.over16ms = over16_;
  s.over700ms = over700_;
  const size_t n = std::min<size_t>(interval_.size(), static_cast<size_t>(frames_));
  if (n == 0) return s;
  auto fill = [&](const std::vector<double>& from, Percentiles& out) {
    // Before the ring wraps, the filled slots are exactly the first n; afterwards n is the whole
    // ring.
    std::copy_n(from.begin(), n, scratch_.begin());
    std::sort(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(n));
    out = {rank(scratch_.data(), n, 50), rank(scratch_.data(), n, 95), rank(scratch_.data(), n, 99),
           scratch_[n - 1]};
  };
  fill(interval_, s.intervalMs);
  fill(work_, s.workMs);
  return s;
}

}  // namespace eng
