/*
 * Checks how canvas units, world positions and screen pixels map onto one another, for an overlay
 * canvas and for a panel seen through a camera. The loops set a screen size, call frame() so the
 * canvas takes it up, and compare results with values worked out from the width or height. The
 * size is set through a static Camera function and a loop leaves its last one in force, so later
 * steps must set their own.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UiTestSupport.h"

namespace eng::uitest {
namespace {

// A miss on x still lets y be checked, as EXPECT_NEAR doesn't end the test. tol is absolute, in
// pixels or canvas units.
void expectNear(vec2 got, vec2 want, float tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

struct Screen {
  int w, h;
};
// Portrait shapes with width / height from 0.45 (1440x3200) to 0.75 (1536x2048), then one
// landscape size.
const Screen kScreens[] = {{1080, 2340}, {720, 1280}, {1440, 3200}, {1536, 2048}, {2340, 1080}};

TEST_F(UiTest, OverlayUnitsFollowTheScreen) {
  Object* reticle = box("reticle", nullptr, vec2(26, 883.6977f), vec2(50, 50));
  for (const Screen s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    Camera::setScreenSize(s.w, s.h);
    frame();  // the input phase applies the new size
    const vec2 W(static_cast<float>(s.w), static_cast<float>(s.h));
    const float k = W.x / 1280.0f;  // pixels per unit
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), k);
    expectNear(canvas->size(), vec2(1280, 1280 * W.y / W.x), 1e-2f, "size");
    expectNear(canvas->canvasToScreen(vec2(0)), W * 0.5f, 1e-3f, "centre");
    expectNear(canvas->canvasToScreen(canvas->size() * 0.5f), W, 1e-2f, "top right");
    expectNear(canvas->canvasToScreen(-canvas->size() * 0.5f), vec2(0), 1e-2f, "bottom left");
    expectNear(canvas->screenToCanvas(vec2(10, 20)), (vec2(10, 20) - W * 0.5f) / k, 1e-3f,
               "pixel to units");
    // The overlay's promise: a UI object's world position is its screen point.
    const vec2 want = W * 0.5f + vec2(26, 883.6977f) * k;
    // At 1080x2340, k is 0.84375, so the point is (540 + 21.94, 1170 + 745.62) = (561.94,
    // 1915.62).
    expectNear(vec2(reticle->position()), want, 1e-2f, "world position");
    expectNear(vec2(Canvas::screenPoint(*reticle)), want, 1e-2f, "screen point");
    // And setting a world position from a pixel lands there in units.
    reticle->setPosition(vec3(W * 0.25f, 0));
    // The pixel lies W * 0.25 short of the centre on both axes: (-270, -585) pixels at 1080x2340,
    // or (-320, -693.33) units.
    expectNear(vec2(reticle->localPosition()), -W * 0.25f / k, 1e-2f, "set from pixels");
    // Puts the offset back, since the next screen size expects the reticle where it started.
    reticle->setLocalPosition(vec3(26, 883.6977f, 0));
  }
}

TEST_F(UiTest, MatchingHeightKeepsTheHeight) {
  // At 1 the height stays at the reference and the width follows the aspect: 720 / 2340 makes it
  // about 0.31 of that height.
  canvas->matchWidthOrHeight = 1;
  Camera::setScreenSize(720, 2340);
  frame();
  EXPECT_NEAR(canvas->size().y, canvas->referenceResolution.y, 1e-2f);
  EXPECT_NEAR(canvas->size().x, canvas->referenceResolution.y * 720 / 2340.0f, 1e-2f);
}

TEST_F(UiTest, FullScreenImageStretchesToAnyAspect) {
  Object* bg = fullScreen("bg");
  auto* rect = bg->get<UiRect>();
  for (const Screen s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    Camera::setScreenSize(s.w, s.h);
    frame();
    const vec2 W(static_cast<float>(s.w), static_cast<float>(s.h));
    expectNear(vec2(bg->transformPoint(vec3(rect->rectMin(), 0))), vec2(0), 1e-2f, "min corner");
    expectNear(vec2(bg->transformPoint(vec3(rect->rectMax(), 0))), W, 1e-2f, "max corner");
    EXPECT_EQ(ui().raycast(vec2(0.5f, 0.5f)), bg);
    EXPECT_EQ(ui().raycast(W - vec2(0.5f)), bg);
  }
}

TEST_F(UiTest, AnchorsKeepEdgeDistancesThroughResizes) {
  Object* topBar = box("topBar", nullptr, vec2(0), vec2(1280, 120));
  auto* bar = topBar->get<UiRect>();
  // With anchor and pivot both at the top centre, the offset runs from the screen's top edge to
  // the bar's own: at 1080x2340 the bar sits at y = 2340 - 40 * 0.84375 = 2306.25.
  bar->anchorMin = bar->anchorMax = vec2(0.5f, 1);
  bar->pivot = vec2(0.5f, 1);
  bar->setAnchoredPosition(vec2(0, -40));  // 40 units below the top edge
  Object* mid = box("mid", nullptr, vec2(26, 80), vec2(10, 10));
  // A child of the bar anchored to its bottom-left corner.
  Object* badge = box("badge", topBar, vec2(0), vec2(20, 20));
  auto* br = badge->get<UiRect>();
  br->anchorMin = br->anchorMax = vec2(0, 0);
  br->setAnchoredPosition(vec2(15, 5));

  for (const Screen s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    Camera::setScreenSize(s.w, s.h);
    frame();
    const float k = static_cast<float>(s.w) / 1280.0f;
    EXPECT_NEAR(topBar->position().y, static_cast<float>(s.h) - 40 * k, 1e-2f);
    expectNear(bar->anchoredPosition(), vec2(0, -40), 1e-3f, "bar");
    expectNear(vec2(mid->localPosition()), vec2(26, 80), 1e-3f, "centred stays");
    // The bar's rect spans y [-120, 0] about its top pivot; the badge sits 15, 5 from its corner.
    expectNear(vec2(badge->localPosition()), vec2(-640 + 15, -120 + 5), 1e-3f, "badge");
  }

  // Re-parenting keeps the world position and does not count as a resize.
  Camera::setScreenSize(1080, 2340);
  frame();
  const vec3 before = badge->position();
  badge->setParent(canvasObj);
  frame();
  expectNear(vec2(badge->position()), vec2(before), 1e-2f, "re-parented");
}

TEST_F(UiTest, StretchedRectsFollowTheirParent) {
  Object* panel = box("panel", nullptr, vec2(0), vec2(400, 300));
  Object* fill = box("fill", panel, vec2(0), vec2(0));
  auto* r = fill->get<UiRect>();
  r->anchorMin = vec2(0, 0);
  r->anchorMax = vec2(1, 0.5f);
  r->sizeDelta = vec2(-20, 0);  // 10 units of margin each side
  // No frame() comes before the first checks, so size and position must be right once this
  // returns. Size is the anchored share of the parent plus sizeDelta: 400 - 20 by 300 * 0.5.
  r->setAnchoredPosition(vec2(0));
  expectNear(r->size(), vec2(380, 150), 1e-4f, "size");
  expectNear(vec2(fill->localPosition()), vec2(0, -75), 1e-4f, "centre of the lower half");
  panel->get<UiRect>()->setSizeDelta(vec2(200, 100));
  frame();
  expectNear(r->size(), vec2(180, 50), 1e-4f, "after the parent shrinks");
  expectNear(vec2(fill->localPosition()), vec2(0, -25), 1e-4f, "still the lower half");
}

// A panel canvas held 2 units in front of a 60 degree camera, as its child. The base fixture's
// canvas is inactive and raycast() skips it, so a hit can only come from the panel.
class PanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    camObj = w.create("camera");
    camObj->tag = "MainCamera";
    cam = camObj->add<Camera>();
    cam->fieldOfView = 60;
    panelObj = w.create("hud", camObj);
    panel = panelObj->add<Canvas>();
    panel->mode = CanvasMode::Panel;
    panel->fitToCamera = true;
    panel->planeDistance = 2;
    panel->refresh();
    canvasObj->setActive(false);  // only the panel here
  }
  Object* camObj = nullptr;
  Camera* cam = nullptr;
  Object* panelObj = nullptr;
  Canvas* panel = nullptr;
};

TEST_F(PanelTest, PanelSpaceIsOneUnitTallThroughTheCamera) {
  // Moved and turned so that the checks can't pass by mixing up camera space and world space.
  camObj->setPosition(vec3(1, 2, -3));
  camObj->setEulerAngles(vec3(20, 35, 0));
  Object* btn = w.create("btn", panelObj);
  btn->add<UiRect>()->sizeDelta = vec2(0.1f, 0.1f);
  btn->add<Image>();
  handler(btn, "btn");
  btn->setLocalPosition(vec3(0.2f, -0.3f, 0));
  for (const Screen s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    Camera::setScreenSize(s.w, s.h);
    frame();
    const vec2 W(static_cast<float>(s.w), static_cast<float>(s.h));
    const float aspect = W.x / W.y;
    expectNear(panel->size(), vec2(aspect, 1), 1e-4f, "size");
    EXPECT_NEAR(panel->scaleFactor(), W.y, 1e-1f);
    expectNear(panel->canvasToScreen(vec2(0)), W * 0.5f, 1e-2f, "centre");
    expectNear(panel->canvasToScreen(vec2(aspect / 2, 0.5f)), W, 1e-1f, "top right corner");
    const vec3 sp = Canvas::screenPoint(*btn);
    const vec3 viaCam = cam->worldToScreenPoint(btn->position());
    expectNear(vec2(sp), vec2(viaCam), 1e-3f, "screen point through the camera");
    EXPECT_NEAR(sp.z, 2.0f, 1e-4f);
    // One unit is the screen's height in pixels: at 1080x2340 the button sits at (540 + 468, 1170
    // - 702) = (1008, 468).
    expectNear(vec2(sp), W * 0.5f + vec2(0.2f, -0.3f) * W.y, 0.5f, "pixels");
    expectNear(panel->screenToCanvas(vec2(sp)), vec2(0.2f, -0.3f), 1e-4f, "back to units");
    EXPECT_EQ(ui().handlerObjectAt(vec2(sp)), btn);
    // The button reaches 0.05 units from its centre, so 0.06 to the side is a miss.
    EXPECT_EQ(ui().handlerObjectAt(vec2(sp) + vec2(0.06f * W.y, 0)), nullptr);
  }
}

TEST_F(PanelTest, HandPlacedPanelUsesTheViewAtItsDistance) {
  panel->fitToCamera = false;
  panelObj->setLocalPosition(vec3(0, 0, 5));
  panelObj->setLocalScale(0.5f);
  // 30 is half the field of view, and the 0.5 scale doubles the units that fit: about 11.55 tall.
  // The expected values rely on a 1080x2340 screen being in force already.
  const float h = 2 * 5 * std::tan(30 * kDegToRad) / 0.5f;
  expectNear(panel->size(), vec2(h * 1080 / 2340.0f, h), 1e-3f, "size in units");
  Object* full = fullScreen("full", panelObj);
  frame();
  expectNear(vec2(Canvas::screenPoint(*full)), vec2(540, 1170), 1e-2f, "centre");
  EXPECT_EQ(ui().raycast(vec2(1, 2339)), full);
}

}  // namespace
}  // namespace eng::uitest
