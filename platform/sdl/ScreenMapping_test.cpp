/*
 * These tests pin down the screen mapping with hand-computed numbers and no window. They first
 * check how the view is fitted, then send points through the window, screen and canvas conversions
 * and back, and finally check the GL rectangle. The point tests take their view and screen from
 * the functions under test, so a fault in fitting shows up there too.
 */
#include "platform/sdl/ScreenMapping.h"

#include <gtest/gtest.h>

namespace sr::platform {
namespace {

using eng::vec2;

struct WindowCase {
  const char* name;
  float w, h;
  ViewRect view;  // expected
};

TEST(ScreenMapping, ViewIsLetterboxedToThePortraitRange) {
  const ScreenLayout l;  // 9:21 .. 9:16
  // The expected numbers follow from the clamped aspect: 540 x 1500 is narrower than 9:21, so the
  // height becomes 540 * 21 / 9 = 1260 and 120 is left for each bar.
  const WindowCase cases[] = {
      {"default phone window fills", 540, 1170, {0, 0, 540, 1170}},
      {"9:16 fills", 900, 1600, {0, 0, 900, 1600}},
      {"landscape gets side bars", 1600, 900, {(1600 - 900 * 9.0f / 16) / 2, 0, 900 * 9.0f / 16, 900}},
      {"square gets side bars", 1000, 1000, {(1000 - 562.5f) / 2, 0, 562.5f, 1000}},
      {"very tall gets bars above and below", 540, 1500, {0, (1500 - 1260) / 2.0f, 540, 1260}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewRect v = fitView(c.w, c.h, l);
    EXPECT_NEAR(v.x, c.view.x, 1e-3f);
    EXPECT_NEAR(v.y, c.view.y, 1e-3f);
    EXPECT_NEAR(v.w, c.view.w, 1e-3f);
    EXPECT_NEAR(v.h, c.view.h, 1e-3f);
  }
}

TEST(ScreenMapping, WindowPointsMapToScreenAndCanvasWithTheOriginBottomLeft) {
  const ScreenLayout l;
  for (const vec2 win : {vec2(540, 1170), vec2(1600, 900), vec2(540, 1500)}) {
    // The label packs the window size into one number: 540 x 1170 gives 5401170.
    SCOPED_TRACE(win.x * 10000 + win.y);
    const ViewRect v = fitView(win.x, win.y, l);
    const vec2 s = virtualScreen(v, l);
    EXPECT_EQ(s.x, 1080.0f) << "fixed width";
    EXPECT_NEAR(s.y, std::round(1080 * v.h / v.w), 0.5f) << "height by the view's aspect";
    // Corners of the view and its centre.
    EXPECT_EQ(windowToScreen(vec2(v.x, v.y), v, s), vec2(0, s.y));
    EXPECT_EQ(windowToScreen(vec2(v.x + v.w, v.y + v.h), v, s), vec2(s.x, 0));
    const vec2 mid = windowToScreen(vec2(v.x + v.w / 2, v.y + v.h / 2), v, s);
    EXPECT_NEAR(mid.x, s.x / 2, 1e-3f);
    EXPECT_NEAR(mid.y, s.y / 2, 1e-3f);
    // In the bars: off the screen.
    if (v.x > 0) {
      EXPECT_LT(windowToScreen(vec2(v.x - 10, v.y + 5), v, s).x, 0.0f);
    }
    if (v.y > 0) {
      EXPECT_GT(windowToScreen(vec2(v.x + 5, v.y - 10), v, s).y, s.y);
    }
    // And back.
    const vec2 p(123.5f, 456.25f);
    // The view's origin is added first, so the point lies inside the view in all three windows,
    // bars or not.
    const vec2 back = screenToWindow(windowToScreen(p + vec2(v.x, v.y), v, s), v, s);
    EXPECT_NEAR(back.x, p.x + v.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y + v.y, 1e-3f);
  }
  // The canvas is 1280 wide with the height following: 2773.3 at 1080x2340.
  const vec2 screen(1080, 2340);
  EXPECT_NEAR(canvasSize(screen, 1280).y, 2773.33f, 0.01f);
  EXPECT_EQ(screenToCanvas(vec2(1080, 2340), screen, 1280), canvasSize(screen, 1280));
  // 270 becomes 320 canvas units and must return as exactly 270.
  EXPECT_EQ(canvasToScreen(screenToCanvas(vec2(270, 50), screen, 1280), screen, 1280), vec2(270, 50));
}

TEST(ScreenMapping, FramebufferRectFlipsRowsAndScalesForHighDpi) {
  const ViewRect v{100, 20, 300, 600};  // window 500 x 700
  const PixelRect p1 = viewToFramebuffer(v, 700, 1, 1);
  EXPECT_EQ(p1.x, 100);
  EXPECT_EQ(p1.y, 80);  // 700 - 20 - 600
  EXPECT_EQ(p1.w, 300);
  EXPECT_EQ(p1.h, 600);
  // Only the scale changes here, so all four numbers must double.
  const PixelRect p2 = viewToFramebuffer(v, 700, 2, 2);
  EXPECT_EQ(p2.x, 200);
  EXPECT_EQ(p2.y, 160);
  EXPECT_EQ(p2.w, 600);
  EXPECT_EQ(p2.h, 1200);
}

}  // namespace
}  // namespace sr::platform
