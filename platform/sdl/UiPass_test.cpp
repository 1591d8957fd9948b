// The game's UI model drawn by the UI pass, checked by pixels: overlay rects where their
// screen points are, fills, hierarchy order, labels, and a panel with a 3D model between two of
// its images. Skips without a display.
#include "platform/sdl/UiPass.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInput.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlUtil.h"

namespace sr::platform {
namespace {

using eng::vec2;
using eng::vec3;
using eng::vec4;

// at() divides screen points by 6 to index this target, so these sizes, that divisor and the 1080
// x 2340 given to setScreenSize have to change together.
constexpr int kW = 180, kH = 390;  // a 1080 x 2340 screen at a sixth

class UiPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    GlContextOptions o;
    o.hidden = true;
    o.allowOffscreen = true;
    // The skip returns from SetUp and the test body does not run, so nothing below may be needed
    // by TearDown.
    if (!ctx_.create(o, &err)) GTEST_SKIP() << "no OpenGL display: " << err;
    ASSERT_TRUE(renderer_.init(&err)) << err;
    const std::string path = Font::findFile();
    // A missing font file leaves font_ unloaded. The renderer then draws no text, and the label
    // checks are guarded by loaded().
    if (std::ifstream(path).good()) font_.load(path, nullptr);
    ASSERT_TRUE(ui_.init(&font_, &err)) << err;
    ASSERT_TRUE(target_.create(kW, kH, 0, &err)) << err;
    // Without this the 3D pass would draw the panel's model itself, outside the hierarchy order
    // the tests check.
    renderer_.setSkip(&UiPass::isCanvas);
    eng::Camera::setScreenSize(1080, 2340);
    camObj_ = world_.create("Main Camera");
    camObj_->tag = "MainCamera";
    cam_ = camObj_->add<eng::Camera>();
    cam_->backgroundColor = vec4(0, 0, 0, 1);
    overlay_ = world_.create("HUD");
    overlay_->add<eng::Canvas>();
  }
  // The screen size is static state that outlives the fixture, so each test leaves it at the value
  // the others start from.
  void TearDown() override { eng::Camera::setScreenSize(1080, 2340); }

  eng::Object* box(eng::Object* parent, vec2 pos, vec2 size, vec4 color) {
    eng::Object* o = world_.create("box", parent);
    auto* r = o->add<eng::UiRect>();
    r->sizeDelta = size;
    r->setAnchoredPosition(pos);
    o->add<eng::Image>()->color = color;
    return o;
  }
  void draw() {
    world_.frame(1.0f / 60);  // lays the canvases out
    target_.bind();
    const Viewport vp{0, 0, kW, kH};
    // The 3D view goes first because the pass paints over what is already in the target.
    renderer_.render(world_, vp);
    pass_.draw(world_, renderer_, ui_, vp);
    target_.read(px_);
    ASSERT_EQ(gl::error(), "");
  }
  // Colour at a screen point (pixels of the 1080 x 2340 screen).
  vec4 at(vec2 s) const {
    // Truncates to the pixel that holds the point, so x = 540 reads column 90. Points off the
    // screen read the nearest edge pixel.
    const int x = std::clamp(static_cast<int>(s.x / 6), 0, kW - 1), y = std::clamp(static_cast<int>(s.y / 6), 0, kH - 1);
    const uint8_t* p = &px_[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
    return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }
  // Alpha is not compared. The tolerance of 0.02 lets a channel be about 5 steps of 255 away.
  static bool same(const vec4& a, const vec4& b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  }

  // Declared before the renderers so that it is destroyed after them: ui_ deletes its GL objects
  // in its destructor and needs the context for that.
  GlContext ctx_;
  Renderer renderer_;
  Font font_;
  UiRenderer ui_;
  UiPass pass_;
  RenderTarget target_;
  eng::World world_;
  eng::Object* camObj_ = nullptr;
  eng::Camera* cam_ = nullptr;
  eng::Object* overlay_ = nullptr;
  std::vector<uint8_t> px_;
};

// 400 units are 337.5 px here, so red spans -168.75 to 168.75 around c and green, moved by 84.375,
// spans -84.375 to 253.125. The sample at -120 meets red alone, while the one at +60 lies in both
// and shows which is on top.
TEST_F(UiPassTest, OverlayGraphicsLandOnTheirScreenPointsInHierarchyOrder) {
  eng::Object* back = box(overlay_, vec2(0), vec2(400, 400), vec4(1, 0, 0, 1));
  box(overlay_, vec2(100, 0), vec2(400, 400), vec4(0, 1, 0, 1));  // later sibling: on top
  eng::Object* bar = box(overlay_, vec2(0, -800), vec2(1000, 100), vec4(1, 1, 0, 1));
  auto* fill = bar->get<eng::Image>();
  fill->fillMethod = eng::FillMethod::Horizontal;
  fill->fillAmount = 0.3f;
  eng::Object* hidden = box(overlay_, vec2(0, 800), vec2(300, 300), vec4(1, 1, 1, 1));
  hidden->setActive(false);
  draw();
  const vec3 c = eng::Canvas::screenPoint(*back);
  EXPECT_NEAR(c.x, 540, 0.5f);
  EXPECT_TRUE(same(at(vec2(c) + vec2(-120, 0)), vec4(1, 0, 0, 1)));
  EXPECT_TRUE(same(at(vec2(c) + vec2(60, 0)), vec4(0, 1, 0, 1))) << "the later sibling covers the earlier";
  // Bar: 1000 units = 843.75 px wide, filled 30% from the left.
  const vec3 b = eng::Canvas::screenPoint(*bar);
  // The bar's left end is at -421.875 and the 30% fill is 253.125 px long, ending at -168.75. The
  // sample at -321.875 is inside it and the next one, at +100, is past it.
  EXPECT_TRUE(same(at(vec2(b) + vec2(-843.75f * 0.5f + 100, 0)), vec4(1, 1, 0, 1)));
  EXPECT_TRUE(same(at(vec2(b) + vec2(100, 0)), vec4(0, 0, 0, 1)));
  EXPECT_TRUE(same(at(vec2(c) + vec2(0, 800 * 0.84375f)), vec4(0, 0, 0, 1))) << "inactive objects are not drawn";
  // The two squares and the bar count; the inactive box does not.
  EXPECT_EQ(pass_.graphicsDrawn(), 3);
}

TEST_F(UiPassTest, LabelsDrawTheirRunsAndPanelsHoldModelsInOrder) {
  if (font_.loaded()) {
    eng::Object* lab = world_.create("label", overlay_);
    auto* r = lab->add<eng::UiRect>();
    r->sizeDelta = vec2(1200, 300);
    r->setAnchoredPosition(vec2(0, 1000));
    auto* t = lab->add<eng::Text>();
    // The label's own colour is red and nothing else in the scene is green, so green pixels can
    // only come from the span.
    t->text = "<color=#00FF00>GO</color>";
    t->fontSize = 250;
    t->color = vec4(1, 0, 0, 1);
    t->outline = true;
  }
  // A camera-attached panel: a blue backdrop, a red cube model, a white strip on top.
  eng::Object* panelObj = world_.create("Panel", camObj_);
  auto* panel = panelObj->add<eng::Canvas>();
  panel->mode = eng::CanvasMode::Panel;
  panel->fitToCamera = true;
  panel->planeDistance = 2;
  eng::Object* backdrop = box(panelObj, vec2(0, -0.2f), vec2(0.4f, 0.4f), vec4(0, 0, 1, 1));
  eng::Object* model = world_.create("model", panelObj);
  model->setLocalPosition(vec3(0, -0.2f, 0));
  model->setLocalScale(vec3(0.15f));
  eng::MeshBuilder mb;
  mb.box({1, 1, 1});
  auto red = eng::makeMaterial("red", vec4(1, 0, 0, 1));
  // Unlit, so the check can expect pure red whatever the lighting.
  red->unlit = true;
  model->add<eng::MeshRenderer>(mb.build(), red);
  box(panelObj, vec2(0, -0.2f), vec2(0.4f, 0.03f), vec4(1, 1, 1, 1));  // after the model: on top
  draw();

  if (font_.loaded()) {
    int green = 0;
    // Each comparison adds 0 or 1. The thresholds drop the blended pixels at glyph edges, leaving
    // the solid green ones.
    for (size_t i = 0; i + 3 < px_.size(); i += 4) green += px_[i + 1] > 200 && px_[i] < 60 && px_[i + 2] < 60;
    EXPECT_GT(green, 150) << "the span's colour";
  }
  const vec2 centre = vec2(eng::Canvas::screenPoint(*backdrop));
  EXPECT_NEAR(centre.x, 540, 1.0f);
  EXPECT_TRUE(same(at(centre + vec2(0, 60)), vec4(1, 0, 0, 1))) << "the model over the backdrop";
  EXPECT_TRUE(same(at(centre + vec2(0, 0)), vec4(1, 1, 1, 1))) << "the strip over the model";
  EXPECT_TRUE(same(at(centre + vec2(300, 300)), vec4(0, 0, 1, 1))) << "the backdrop around it";
  EXPECT_EQ(renderer_.stats().instances, 1) << "the 3D pass leaves the panel's model to the UI pass";
}

TEST(UiSprites, ShapeNames) {
  // An assert rather than an expect, because the next line dereferences the pointer.
  ASSERT_NE(shapeForSprite("heart"), nullptr);
  EXPECT_EQ(*shapeForSprite("heart"), IconShape::Heart);
  EXPECT_EQ(shapeForSprite(""), nullptr);
  EXPECT_EQ(shapeForSprite("gun_icon"), nullptr) << "other sprites draw as plain rects";
}

}  // namespace
}  // namespace sr::platform
