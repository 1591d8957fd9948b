#pragma once
// Easing curves: f(0) = 0 and f(1) = 1; back and elastic curves overshoot in between.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace eng {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
};

namespace ease {

inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;

inline float linear(float t) { return t; }
inline float inQuad(float t) { return t * t; }
inline float outQuad(float t) { return 1 - (1 - t) * (1 - t); }
inline float inOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
inline float inCubic(float t) { return t * t * t; }
inline float outCubic(float t) {
  const float u = 1 - t;
  return 1 - u * u * u;
}
inline float inOutCubic(float t) {
  if (t < 0.5f) return 4 * t * t * t;
  const float u = 2 - 2 * t;
  return 1 - u * u * u * 0.5f;
}
inline float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
inline float outBack(float t) {
  const float u = t - 1;
  return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
inline float inOutBack(float t) {
  if (t < 0.5f) {
    const float u = 2 * t;
    return u * u * ((kBackInOut + 1) * u - kBackInOut) * 0.5f;
  }
  const float u = 2 * t - 2;
  return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) * 0.5f;
}
// Period 0.3; the first swing passes the end by about 35%. The tail never quite reaches 1, so
// the ends are pinned.
inline float outElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kPeriod = 0.3f;
  constexpr float kTwoPi = 6.283185307179586f;
  return std::exp2(-10 * t) * std::sin((t - kPeriod / 4) * kTwoPi / kPeriod) + 1;
}

}  // namespace ease

namespace ease {
// The polynomial curves as one cubic in u = t - s per half, A u^3 + B u^2 + C u + D, so the
// tween step evaluates any of them without a jump per tween.
struct Piece {
  float a, b, c, d, s;
};
inline constexpr float kBack3 = kBack + 1;
inline constexpr float kBackIO4 = 4 * (kBackInOut + 1);
inline constexpr Piece kPieces[][2] = {
    /* Linear     */ {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},
    /* InQuad     */ {{0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
    /* OutQuad    */ {{0, -1, 0, 1, 1}, {0, -1, 0, 1, 1}},
    /* InOutQuad  */ {{0, 2, 0, 0, 0}, {0, -2, 0, 1, 1}},
    /* InCubic    */ {{1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    /* OutCubic   */ {{1, 0, 0, 1, 1}, {1, 0, 0, 1, 1}},
    /* InOutCubic */ {{4, 0, 0, 0, 0}, {4, 0, 0, 1, 1}},
    /* InBack     */ {{kBack3, -kBack, 0, 0, 0}, {kBack3, -kBack, 0, 0, 0}},
    /* OutBack    */ {{kBack3, kBack, 0, 1, 1}, {kBack3, kBack, 0, 1, 1}},
    /* InOutBack  */ {{kBackIO4, -2 * kBackInOut, 0, 0, 0}, {kBackIO4, 2 * kBackInOut, 0, 1, 1}},
};
static_assert(std::size(kPieces) == static_cast<size_t>(Ease::OutElastic));
}  // namespace ease

inline float evaluate(Ease e, float t) {
  if (e == Ease::OutElastic) return ease::outElastic(t);
  const ease::Piece& p = ease::kPieces[static_cast<int>(e)][t >= 0.5f];
  const float u = t - p.s;
  return ((p.a * u + p.b) * u + p.c) * u + p.d;
}

// The curve by its own formula; evaluate() must agree with it.
inline float evaluateDirect(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return ease::linear(t);
    case Ease::InQuad: return ease::inQuad(t);
    case Ease::OutQuad: return ease::outQuad(t);
    case Ease::InOutQuad: return ease::inOutQuad(t);
    case Ease::InCubic: return ease::inCubic(t);
    case Ease::OutCubic: return ease::outCubic(t);
    case Ease::InOutCubic: return ease::inOutCubic(t);
    case Ease::InBack: return ease::inBack(t);
    case Ease::OutBack: return ease::outBack(t);
    case Ease::InOutBack: return ease::inOutBack(t);
    case Ease::OutElastic: return ease::outElastic(t);
  }
  return t;
}

inline std::string_view easeName(Ease e) {
  switch (e) {
    case Ease::Linear: return "linear";
    case Ease::InQuad: return "inQuad";
    case Ease::OutQuad: return "outQuad";
    case Ease::InOutQuad: return "inOutQuad";
    case Ease::InCubic: return "inCubic";
    case Ease::OutCubic: return "outCubic";
    case Ease::InOutCubic: return "inOutCubic";
    case Ease::InBack: return "inBack";
    case Ease::OutBack: return "outBack";
    case Ease::InOutBack: return "inOutBack";
    case Ease::OutElastic: return "outElastic";
  }
  return "?";
}

}  // namespace eng
