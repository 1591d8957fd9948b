/*
 * Checks evaluate(), which reads most curves from a table of cubics, against three kinds of
 * evidence: the written-out formulas behind evaluateDirect(), hand-computed points and ranges, and
 * the symmetries between in, out and in-out curves. The tests loop over lists of curves or cases,
 * and SCOPED_TRACE adds the curve's name to a failure. They share no state apart from the constant
 * list of curves.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace eng;

namespace {

// Kept by hand: a curve added to Ease gets the endpoint and formula checks only once it is listed
// here as well.
const std::vector<Ease> kAll = {Ease::Linear,    Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad,
                                Ease::InCubic,   Ease::OutCubic, Ease::InOutCubic, Ease::InBack,
                                Ease::OutBack,   Ease::InOutBack, Ease::OutElastic};

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(easeName(e)));
    EXPECT_NEAR(evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(evaluate(e, 1), 1, 1e-6);
  }
}

TEST(Ease, StepFormAgreesWithEachFormula) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(easeName(e)));
    // The 1001 samples include t = 0.5 exactly, where evaluate() moves from the first piece of a
    // curve to the second. OutElastic goes through the same function on both sides, so for it this
    // loop compares equal calls.
    for (int i = 0; i <= 1000; ++i) {
      const float t = static_cast<float>(i) / 1000;
      ASSERT_NEAR(evaluate(e, t), evaluateDirect(e, t), 1e-6) << t;
    }
  }
}

TEST(Ease, KeyPoints) {
  struct Case {
    Ease e;
    float t, want;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      // t^2 (2.70158 t - 1.70158)
      {Ease::InBack, 0.5f, -0.0876975f},
      // 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      // The first crest: 2^-1.5 above the end.
      {Ease::OutElastic, 0.15f, 1.3535534f},
      {Ease::OutElastic, 0.075f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(easeName(c.e)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(evaluate(c.e, c.t), c.want, 2e-6);
  }
}

TEST(Ease, OvershootAndUndershoot) {
  struct Range {
    Ease e;
    float lo, hi;  // the extremes over [0, 1]
  };
  const Range ranges[] = {
      {Ease::InBack, -0.1002f, 1},
      {Ease::OutBack, 0, 1.1002f},
      {Ease::InOutBack, -0.0999f, 1.0999f},
      // The first swing crests a little before t = 0.15, 37% past the end.
      {Ease::OutElastic, 0, 1.3731f},
      {Ease::InOutQuad, 0, 1},
      {Ease::OutCubic, 0, 1},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::string(easeName(r.e)));
    // The starting bounds are the curve's values at t = 1 and t = 0, so they add no extreme that
    // the samples lack.
    float lo = 1, hi = 0;
    for (int i = 0; i <= 10000; ++i) {
      const float v = evaluate(r.e, static_cast<float>(i) / 10000);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_NEAR(lo, r.lo, 2e-3);
    EXPECT_NEAR(hi, r.hi, 2e-3);
  }
}

TEST(Ease, OutIsInMirroredAndInOutIsPointSymmetric) {
  struct Pair {
    Ease in, out, inOut;
  };
  const Pair pairs[] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                        {Ease::InBack, Ease::OutBack, Ease::InOutBack}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(easeName(p.in)));
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20;
      // For the quadratic at t = 0.25: in(0.75) = 0.5625, so out(0.25) must be 0.4375.
      EXPECT_NEAR(evaluate(p.out, t), 1 - evaluate(p.in, 1 - t), 1e-5);
      EXPECT_NEAR(evaluate(p.inOut, t), 1 - evaluate(p.inOut, 1 - t), 1e-5);
    }
  }
}

}  // namespace
