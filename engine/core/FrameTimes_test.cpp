/*
 * Checks the frame-time recorder: percentiles and maxima rank a bounded window of recent frames,
 * while the frame and slow-frame counts cover every frame added.
 */
#include "engine/core/FrameTimes.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(FrameTimes, PercentilesAndSlowFrameCounts) {
  FrameTimes t(1000);
  // 1..100 ms once each, shuffled by a stride so the order is not already sorted.
  for (int i = 0; i < 100; ++i) {
    // 37 and 100 share no factor, so each value from 1 to 100 comes once: i = 0, 1, 2, 3 gives 1,
    // 38, 75, 12.
    const double v = static_cast<double>((i * 37) % 100 + 1);
    t.add(v, v / 2);
  }
  t.add(800, 1);
  const FrameTimeSummary s = t.summary();
  EXPECT_EQ(s.frames, 101u);
  // Sorted, rank 51 holds 51, rank 96 holds 96 and rank 100 holds 100; the 800 sits at rank 101,
  // so it moves the maximum but not p99.
  EXPECT_DOUBLE_EQ(s.intervalMs.p50, 51);
  EXPECT_DOUBLE_EQ(s.intervalMs.p95, 96);
  EXPECT_DOUBLE_EQ(s.intervalMs.p99, 100);
  EXPECT_DOUBLE_EQ(s.intervalMs.max, 800);
  EXPECT_DOUBLE_EQ(s.workMs.max, 50);
  EXPECT_EQ(s.over16ms, 100u - 16u + 1u) << "17..100 ms and the freeze";
  EXPECT_EQ(s.over700ms, 1u);
  EXPECT_EQ(s.ToJson()["intervalMs"]["p99"], 100.0);
}

TEST(FrameTimes, TheRingKeepsTheLatestFramesAndTheCountsKeepEverything) {
  FrameTimes t(4);
  for (int i = 0; i < 10; ++i) t.add(i < 6 ? 1000 : 5, 2);
  const FrameTimeSummary s = t.summary();
  EXPECT_EQ(s.frames, 10u);
  EXPECT_DOUBLE_EQ(s.intervalMs.max, 5) << "only the last four frames are ranked";
  EXPECT_EQ(s.over700ms, 6u) << "slow frames are counted over the whole run";
  const FrameTimes::Recent r = t.recent(2);
  EXPECT_DOUBLE_EQ(r.intervalMs, 5);
  EXPECT_DOUBLE_EQ(r.workMs, 2);
  EXPECT_EQ(FrameTimes(8).summary().intervalMs.p99, 0) << "no frames, no figures";
}

}  // namespace
}  // namespace eng
