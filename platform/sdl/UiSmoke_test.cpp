// Overlay drawing checked by pixels: panels, rounded corners, fills, icons, text and spans,
// and the same picture at two window sizes. Skips without a display.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlUtil.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/UiRenderer.h"

namespace sr::platform {
namespace {

using eng::vec2;
using eng::vec4;

// The 1:2 shape matches both target sizes used below, at 4 canvas units per pixel for 320 x 640
// and 2 for 640 x 1280.
const vec2 kCanvas(1280, 2560);

class UiSmoke : public ::testing::Test {
 protected:
  // Runs once for the suite, so the tests share one loaded font, while every test builds its own
  // context and uploads the atlas again in init().
  static void SetUpTestSuite() {
    const std::string path = Font::findFile();
    if (std::ifstream(path).good()) font_.load(path, nullptr);
  }
  void SetUp() override {
    std::string err;
    GlContextOptions o;
    o.hidden = true;
    o.width = 64;
    o.height = 128;
    o.allowOffscreen = true;
    if (!ctx_.create(o, &err)) GTEST_SKIP() << "no OpenGL display: " << err;
    ASSERT_TRUE(ui_.init(&font_, &err)) << err;
  }
  // Draws into a w x h target cleared to black and reads it back.
  template <class F>
  void draw(int w, int h, F&& f) {
    // Kept because at() needs the size of the latest picture to find its pixels.
    w_ = w;
    h_ = h;
    std::string err;
    // Created anew on every call, which lets one test draw the same scene at two sizes.
    ASSERT_TRUE(target_.create(w, h, 0, &err)) << err;
    target_.bind();
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    // Opaque black gives see-through shapes a known colour to blend with.
    glClear(GL_COLOR_BUFFER_BIT);
    ui_.begin(Viewport{0, 0, w, h}, kCanvas);
    f(ui_);
    ui_.end();
    target_.read(px_);
    ASSERT_EQ(gl::error(), "");
  }
  // Colour at a canvas point.
  vec4 at(vec2 c) const {
    // At 320 pixels wide, canvas x = 350 gives 87.5 and reads column 87. The clamp keeps points on
    // the far edge inside the picture.
    const int x = std::clamp(static_cast<int>(c.x / kCanvas.x * static_cast<float>(w_)), 0, w_ - 1);
    const int y = std::clamp(static_cast<int>(c.y / kCanvas.y * static_cast<float>(h_)), 0, h_ - 1);
    const uint8_t* p = &px_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
    return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }
  // Counts pixels whose red, green and blue are each within tol; alpha is ignored. Most blended
  // edge pixels fall outside the tolerance.
  int count(const vec4& want, float tol = 0.1f) const {
    int n = 0;
    for (size_t i = 0; i + 3 < px_.size(); i += 4) {
      const vec4 c = vec4(px_[i], px_[i + 1], px_[i + 2], px_[i + 3]) / 255.0f;
      n += std::abs(c.r - want.r) < tol && std::abs(c.g - want.g) < tol && std::abs(c.b - want.b) < tol;
    }
    return n;
  }

  static Font font_;
  GlContext ctx_;
  UiRenderer ui_;
  RenderTarget target_;
  std::vector<uint8_t> px_;
  int w_ = 0, h_ = 0;
};
Font UiSmoke::font_;

// Three steps of 255 leave room for rounding in the colour bytes and in blending.
bool same(const vec4& a, const vec4& b, float tol = 3.0f / 255) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The cut corner is centred at (250, 250) with radius 150, and (110, 110) is about 198 away from
// it, so it stays black. Half-transparent blue over black gives 0.5.
TEST_F(UiSmoke, PanelsBlendWithAlphaAndRoundTheirCorners) {
  const Affine2 id;
  draw(320, 640, [&](UiRenderer& ui) {
    ui.rect(id, vec2(100, 100), vec2(600, 600), vec4(1, 0, 0, 1), 150);
    ui.rect(id, vec2(700, 100), vec2(1200, 600), vec4(0, 0, 1, 0.5f));  // half see-through
    ui.rect(id, vec2(700, 100), vec2(950, 600), vec4(0, 1, 0, 1));      // later draws on top
  });
  EXPECT_TRUE(same(at({350, 350}), vec4(1, 0, 0, 1)));
  EXPECT_TRUE(same(at({350, 110}), vec4(1, 0, 0, 1))) << "edge middle is inside";
  EXPECT_TRUE(same(at({110, 110}), vec4(0, 0, 0, 1))) << "rounded corner is cut";
  EXPECT_TRUE(same(at({1100, 350}), vec4(0, 0, 0.5f, 1), 4.0f / 255));
  EXPECT_TRUE(same(at({800, 350}), vec4(0, 1, 0, 1)));
}

// A quarter of 1280 is 320, so the first bar covers 0..320 and the second 960..1280. The vertical
// one covers 900..1200. The radial samples sit one in each quarter around the centre (800, 1200),
// and only the upper right may be lit.
TEST_F(UiSmoke, FillMethodsShowTheirShare) {
  const Affine2 id;
  draw(320, 640, [&](UiRenderer& ui) {
    ui.filledRect(id, vec2(0, 2000), vec2(1280, 2200), vec4(1, 1, 1, 1), 0, FillMethod::Horizontal, 0.25f);
    ui.filledRect(id, vec2(0, 1600), vec2(1280, 1800), vec4(1, 1, 1, 1), 0, FillMethod::Horizontal, 0.25f, 1);
    ui.filledRect(id, vec2(100, 900), vec2(300, 1500), vec4(0, 1, 0, 1), 0, FillMethod::Vertical, 0.5f);
    // A quarter turn clockwise from the top: the upper right quarter.
    ui.filledRect(id, vec2(500, 900), vec2(1100, 1500), vec4(1, 1, 0, 1), 0, FillMethod::Radial360, 0.25f, 2, true);
  });
  EXPECT_TRUE(same(at({100, 2100}), vec4(1)));
  EXPECT_TRUE(same(at({600, 2100}), vec4(0, 0, 0, 1)));
  EXPECT_TRUE(same(at({100, 1700}), vec4(0, 0, 0, 1))) << "origin right fills from the right";
  EXPECT_TRUE(same(at({1200, 1700}), vec4(1)));
  EXPECT_TRUE(same(at({200, 1000}), vec4(0, 1, 0, 1)));
  EXPECT_TRUE(same(at({200, 1400}), vec4(0, 0, 0, 1)));
  EXPECT_TRUE(same(at({950, 1350}), vec4(1, 1, 0, 1)));
  EXPECT_TRUE(same(at({650, 1350}), vec4(0, 0, 0, 1)));
  EXPECT_TRUE(same(at({950, 1050}), vec4(0, 0, 0, 1)));
  EXPECT_TRUE(same(at({650, 1050}), vec4(0, 0, 0, 1)));
}

// The sample 180 out on both axes is about 255 from the centre, beyond the circle's radius of 200.
// A ring of thickness 0.2 covers 160 to 200, so the sample at 180 is in the middle of its band and
// the centre is empty.
TEST_F(UiSmoke, IconsAreTheirShapes) {
  draw(320, 640, [&](UiRenderer& ui) {
    ui.icon(IconShape::Circle, Affine2::at(vec2(300, 2200)), vec2(-200), vec2(200), vec4(1));
    ui.icon(IconShape::Ring, Affine2::at(vec2(900, 2200)), vec2(-200), vec2(200), vec4(1), 0.2f);
    ui.icon(IconShape::Triangle, Affine2::at(vec2(300, 1500)), vec2(-200), vec2(200), vec4(1));
  });
  EXPECT_TRUE(same(at({300, 2200}), vec4(1)));
  EXPECT_TRUE(same(at({300 + 180, 2200 + 180}), vec4(0, 0, 0, 1))) << "a circle, not a square";
  EXPECT_TRUE(same(at({900, 2200}), vec4(0, 0, 0, 1))) << "a ring is hollow";
  EXPECT_TRUE(same(at({900 + 180, 2200}), vec4(1)));
  EXPECT_TRUE(same(at({300, 1500 + 40}), vec4(1)));
  EXPECT_TRUE(same(at({300 - 170, 1500 + 150}), vec4(0, 0, 0, 1))) << "a triangle's top corners are empty";
}

// Label, span and outline use three separate pure colours, so each can be counted without the
// others getting in.
TEST_F(UiSmoke, TextDrawsWithOutlineSpansAndScalesWithTheCanvas) {
  if (!font_.loaded()) GTEST_SKIP() << "no font";
  TextStyle st;
  st.size = 200;
  st.color = vec4(1, 1, 1, 1);
  st.outline = 0.1f;
  st.outlineColor = vec4(0, 0, 1, 1);
  const Affine2 id;
  // Kept as one lambda so that both sizes draw exactly the same scene.
  auto scene = [&](UiRenderer& ui) { ui.text("HI <color=#FF0000>$9</color>", id, vec2(0, 1000), vec2(1280, 1400), st); };
  draw(320, 640, scene);
  const int white = count(vec4(1)), red = count(vec4(1, 0, 0, 1)), blue = count(vec4(0, 0, 1, 1));
  EXPECT_GT(white, 200) << "the label colour";
  EXPECT_GT(red, 100) << "the span colour";
  EXPECT_GT(blue, 100) << "the outline";
  // Well below the text box, so a stray or misplaced quad would show up here.
  EXPECT_TRUE(same(at({640, 500}), vec4(0, 0, 0, 1)));
  // The same canvas at twice the pixels covers four times the pixels: it scales, not clips.
  draw(640, 1280, scene);
  // The tolerance is wide because edge pixels, which the count mostly leaves out, grow with the
  // outline's length, about twofold, and not with the area.
  EXPECT_NEAR(static_cast<float>(count(vec4(1))) / static_cast<float>(white), 4.0f, 0.6f);
  EXPECT_NEAR(static_cast<float>(count(vec4(1, 0, 0, 1))) / static_cast<float>(red), 4.0f, 0.6f);
}

}  // namespace
}  // namespace sr::platform
