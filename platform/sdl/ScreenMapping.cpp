/*
 * These functions carry coordinates from the window inwards: a letterboxed view is fitted first,
 * the virtual screen is sized from that view, and points are then mapped through both. Y flips
 * between window and screen, and between window and GL rows.
 */
#include "platform/sdl/ScreenMapping.h"

#include <algorithm>
#include <cmath>

namespace sr::platform {

using eng::vec2;

ViewRect fitView(float ww, float wh, const ScreenLayout& l) {
  if (ww <= 0 || wh <= 0) return {0, 0, std::max(ww, 0.0f), std::max(wh, 0.0f)};
  // A 1600 x 900 window has aspect 1.78, which the default layout clamps to 0.5625: the view
  // becomes 506.25 wide with bars of 546.875.
  const float aspect = std::clamp(ww / wh, l.minAspect, l.maxAspect);
  float w = ww, h = wh;
  if (ww / wh > aspect) w = wh * aspect;  // too wide: bars at the sides
  else h = ww / aspect;                   // too tall: bars above and below
  return {(ww - w) * 0.5f, (wh - h) * 0.5f, w, h};
}

vec2 virtualScreen(const ViewRect& v, const ScreenLayout& l) {
  const float w = static_cast<float>(l.virtualWidth);
  if (v.w <= 0 || v.h <= 0) return vec2(w, w);
  return vec2(w, std::max(1.0f, std::round(w * v.h / v.w)));
}

vec2 windowToScreen(const vec2& p, const ViewRect& v, const vec2& s) {
  if (v.w <= 0 || v.h <= 0) return vec2(0);
  return vec2((p.x - v.x) / v.w * s.x, (1.0f - (p.y - v.y) / v.h) * s.y);
}

vec2 screenToWindow(const vec2& p, const ViewRect& v, const vec2& s) {
  return vec2(v.x + p.x / s.x * v.w, v.y + (1.0f - p.y / s.y) * v.h);
}

vec2 screenToCanvas(const vec2& p, const vec2& s, float cw) { return p * (cw / s.x); }
vec2 canvasToScreen(const vec2& p, const vec2& s, float cw) { return p * (s.x / cw); }
vec2 canvasSize(const vec2& s, float cw) { return vec2(cw, cw * s.y / s.x); }

PixelRect viewToFramebuffer(const ViewRect& v, float wh, float sx, float sy) {
  // Edges are rounded and the size taken as their difference, so neighbouring views share a pixel
  // edge; rounding the width separately could leave a gap.
  const int x0 = static_cast<int>(std::lround(v.x * sx));
  const int x1 = static_cast<int>(std::lround((v.x + v.w) * sx));
  // GL rows count from the bottom.
  const int y0 = static_cast<int>(std::lround((wh - v.y - v.h) * sy));
  const int y1 = static_cast<int>(std::lround((wh - v.y) * sy));
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

}  // namespace sr::platform
