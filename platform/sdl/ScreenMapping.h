#pragma once
// From window coordinates to the game's screens. The game sees a portrait view letterboxed
// inside the window; inside it there are two spaces:
//  - the virtual screen: pixels with the origin at the bottom left, a fixed width and a height
//    that follows the view's aspect (what Camera::worldToScreenPoint and touches use);
//  - the canvas: the UI's units, a fixed width (1280) with the height following the aspect.
// All pure functions, so they are tested without a window.
#include "engine/core/Math.h"

namespace sr::platform {

struct ViewRect {
  float x = 0, y = 0, w = 0, h = 0;  // in window coordinates: origin top left, y down
  bool contains(const eng::vec2& p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct ScreenLayout {
  float minAspect = 9.0f / 21.0f;  // narrower windows get bars above and below
  float maxAspect = 9.0f / 16.0f;  // wider windows get bars at the sides
  int virtualWidth = 1080;
  float canvasWidth = 1280;
};

// The centred view inside a window of the given size, its aspect clamped to the layout's range.
ViewRect fitView(float windowW, float windowH, const ScreenLayout& layout);
// The virtual screen for a view: fixed width, height by the view's aspect (at least 1).
eng::vec2 virtualScreen(const ViewRect& view, const ScreenLayout& layout);
// A window point to virtual screen pixels (origin bottom left). Points outside the view map
// outside the screen.
eng::vec2 windowToScreen(const eng::vec2& windowPoint, const ViewRect& view, const eng::vec2& screen);
eng::vec2 screenToWindow(const eng::vec2& screenPoint, const ViewRect& view, const eng::vec2& screen);
// Virtual screen pixels to canvas units (origin bottom left) and back.
eng::vec2 screenToCanvas(const eng::vec2& screenPoint, const eng::vec2& screen, float canvasWidth);
eng::vec2 canvasToScreen(const eng::vec2& canvasPoint, const eng::vec2& screen, float canvasWidth);
// The canvas size for a virtual screen.
eng::vec2 canvasSize(const eng::vec2& screen, float canvasWidth);

// The GL viewport (origin bottom left, framebuffer pixels) of a view, for a framebuffer that is
// `scale` times the window size (high-DPI).
struct PixelRect {
  int x = 0, y = 0, w = 1, h = 1;
};
PixelRect viewToFramebuffer(const ViewRect& view, float windowH, float scaleX, float scaleY);

}  // namespace sr::platform
