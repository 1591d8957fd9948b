// Renders small known scenes with the real renderer and checks pixels. Needs a display (or
// SDL's offscreen EGL driver); skips with a message when neither can be had.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlUtil.h"
#include "platform/sdl/Renderer.h"

namespace sr::platform {
namespace {

using eng::vec3;
using eng::vec4;

// A 9:16 portrait picture, small enough to read back whole after each draw.
constexpr int kW = 180, kH = 320;

// Gives each test its own hidden window, renderer, off-screen target and world with a main camera.
// A test adds objects, calls draw and then compares pixels_ through at or atWorld.
class GlSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    GlContextOptions o;
    o.hidden = true;
    o.width = kW;
    o.height = kH;
    o.allowOffscreen = true;
    // A skip in SetUp also keeps the test body from running, so the members below are not used
    // without a context.
    if (!ctx_.create(o, &err)) GTEST_SKIP() << "no OpenGL display: " << err;
    ASSERT_TRUE(renderer_.init(&err)) << err;
    ASSERT_TRUE(target_.create(kW, kH, 0, &err)) << err;
    // The camera reports screen points in this size. It has to match the target, or atWorld would
    // read the wrong pixel.
    eng::Camera::setScreenSize(kW, kH);
    cam_ = world_.create("Main Camera");
    cam_->tag = "MainCamera";
    camera_ = cam_->add<eng::Camera>();
    camera_->backgroundColor = vec4(0.2f, 0.4f, 0.8f, 1);
    camera_->fieldOfView = 60;
    cam_->setPosition(vec3(0, 1.5f, -6));
    auto& rs = world_.system<eng::RenderSettings>();
    rs.fog = true;
    rs.fogColor = vec4(0.9f, 0.6f, 0.4f, 1);
    rs.fogStart = 10;
    rs.fogEnd = 40;
    rs.shadowDistance = 40;
  }

  // Pass unlit when a test compares exact colours, so that lighting plays no part in the result.
  eng::Object* add(const char* name, const eng::MeshPtr& mesh, const vec4& color, const vec3& pos, bool unlit = false) {
    eng::Object* o = world_.create(name);
    auto mat = eng::makeMaterial(name, color);
    mat->unlit = unlit;
    o->add<eng::MeshRenderer>(mesh, mat);
    o->setPosition(pos);
    return o;
  }

  // Renders the world into the target and reads it back. A failed ASSERT here leaves draw() alone;
  // the test that called it carries on.
  void draw() {
    target_.bind();
    renderer_.render(world_, Viewport{0, 0, kW, kH});
    target_.read(pixels_);
    ASSERT_EQ(gl::error(), "");
  }

  // Colour at a virtual screen point (origin bottom left), 0..1.
  vec4 at(const eng::vec2& p) const {
    // A point projected outside the picture reads the nearest edge pixel instead of indexing past
    // the buffer.
    const int x = std::clamp(static_cast<int>(p.x), 0, kW - 1), y = std::clamp(static_cast<int>(p.y), 0, kH - 1);
    // Four bytes a pixel, bottom row first, so y needs no flip: (90, 160) starts at byte (160 *
    // 180 + 90) * 4 = 115560.
    const uint8_t* c = &pixels_[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
    return vec4(c[0], c[1], c[2], c[3]) / 255.0f;
  }
  // Projects with the camera as it stands now, so the last draw() must have come after the last
  // camera move.
  vec4 atWorld(const vec3& w) const { return at(eng::vec2(camera_->worldToScreenPoint(w))); }

  // Declared first and so destroyed last: the renderer and target go while the context still
  // exists.
  GlContext ctx_;
  Renderer renderer_;
  RenderTarget target_;
  eng::World world_;
  eng::Object* cam_ = nullptr;
  eng::Camera* camera_ = nullptr;
  std::vector<uint8_t> pixels_;
};

::testing::AssertionResult near(const vec4& got, const vec4& want, float tol = 2.5f / 255.0f) {
  // Compares red, green and blue and leaves alpha out. The default tolerance lets a channel be two
  // 8-bit steps off, but not three.
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tol)
      return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                           << want.r << ", " << want.g << ", " << want.b << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(GlSmoke, FogAtTheHorizonSkyBehindAndARedCubeWhereTheCameraMathsSaysItIs) {
  eng::MeshBuilder ground;
  ground.plane({2000, 2000});
  add("ground", ground.build(), vec4(0.3f, 0.3f, 0.3f, 1), vec3(0, 0, 0));
  eng::MeshBuilder cube;
  cube.box({1, 1, 1});
  add("red", cube.build(), vec4(1, 0, 0, 1), vec3(1.2f, 1.0f, 2.0f), true);
  draw();

  // Far down the ground, just under the horizon, is all fog; above it the background.
  const eng::vec3 horizon = camera_->worldToScreenPoint(vec3(0, 0, 1500));
  // Two pixels below the horizon the ground is still well beyond fogEnd 40, where fog has fully
  // replaced its grey.
  EXPECT_TRUE(near(at({kW / 2.0f, horizon.y - 2}), vec4(0.9f, 0.6f, 0.4f, 1)));
  EXPECT_TRUE(near(at({kW / 2.0f, kH - 2.0f}), vec4(0.2f, 0.4f, 0.8f, 1)));
  // Near the camera the ground is itself, not fog.
  EXPECT_FALSE(near(atWorld(vec3(-1.5f, 0, 0)), vec4(0.9f, 0.6f, 0.4f, 1), 0.1f));

  // The near face is at z 1.5, 7.5 ahead of the camera at z -6. That is short of fogStart 10, so
  // the red arrives unmixed.
  EXPECT_TRUE(near(atWorld(vec3(1.2f, 1.0f, 2.0f)), vec4(1, 0, 0, 1)));
  // Just past its projected edge it is gone: the projection matches the camera maths.
  EXPECT_FALSE(near(atWorld(vec3(1.2f + 0.8f, 1.0f, 1.5f)), vec4(1, 0, 0, 1), 0.1f));
  // The cube is 1 wide, so 0.8 from its centre is 0.3 beyond its side, taken at the depth of the
  // near face.
  EXPECT_FALSE(near(atWorld(vec3(1.2f - 0.8f, 1.0f, 1.5f)), vec4(1, 0, 0, 1), 0.1f));
  EXPECT_GT(renderer_.stats().drawCalls, 0);
}

TEST_F(GlSmoke, FrontFacesShowAndMirroredOrFlattenedModelsStillDraw) {
  camera_->backgroundColor = vec4(0, 0, 0, 1);
  world_.system<eng::RenderSettings>().fog = false;
  // A square facing the camera (its normal -Z) and one facing away.
  eng::MeshBuilder toCam, away;
  // A plane starts out facing up. Turning it -90 degrees about x points it at -Z, where the camera
  // is, and +90 points it away.
  toCam.at(vec3(0), vec3(-90, 0, 0)).plane({1, 1});
  away.at(vec3(0), vec3(90, 0, 0)).plane({1, 1});
  add("front", toCam.build(), vec4(0, 1, 0, 1), vec3(-1, 1.5f, 0), true);
  add("back", away.build(), vec4(1, 0, 1, 1), vec3(1, 1.5f, 0), true);
  // The facing square mirrored in x still faces the camera.
  eng::Object* mirrored = add("mirrored", toCam.build(), vec4(0, 0, 1, 1), vec3(-1, 0.2f, 0), true);
  // A negative scale on one axis reverses the winding of the triangles, so culling that ignored it
  // would drop this square.
  mirrored->setLocalScale(vec3(-1, 1, 1));
  // A box squashed flat still shows its top; scale 0 in y must not break anything.
  eng::MeshBuilder box;
  box.box({1, 1, 1});
  eng::Object* flat = add("flat", box.build(), vec4(1, 1, 0, 1), vec3(1, 0.2f, 0), true);
  flat->setLocalScale(vec3(1, 0.001f, 1));
  // Raised and tilted down so that the top of the flattened box comes into view.
  cam_->setPosition(vec3(0, 3, -4));
  cam_->lookAt(vec3(0, 0.8f, 0));
  draw();
  EXPECT_TRUE(near(atWorld(vec3(-1, 1.5f, 0)), vec4(0, 1, 0, 1)));
  // Black is the cleared background: the magenta square must leave no trace.
  EXPECT_TRUE(near(atWorld(vec3(1, 1.5f, 0)), vec4(0, 0, 0, 1))) << "a face seen from behind is culled";
  EXPECT_TRUE(near(atWorld(vec3(-1, 0.2f, 0)), vec4(0, 0, 1, 1)));
  EXPECT_TRUE(near(atWorld(vec3(1, 0.2f, 0)), vec4(1, 1, 0, 1)));
}

TEST_F(GlSmoke, SunCastsShadowsOnlyWithinTheShadowDistance) {
  camera_->backgroundColor = vec4(0, 0, 0, 1);
  world_.system<eng::RenderSettings>().fog = false;
  eng::Object* sunObj = world_.create("Sun");
  auto* sun = sunObj->add<eng::Light>();
  sun->color = vec3(1);
  sun->shadowStrength = 1;
  sunObj->setEulerAngles(vec3(90, 0, 0));  // straight down
  eng::MeshBuilder ground, box;
  ground.plane({200, 200});
  box.box({1, 1, 1});
  add("ground", ground.build(), vec4(1), vec3(0));
  add("blocker", box.build(), vec4(1), vec3(0.8f, 2.0f, 3.0f));
  // From here the view line to the spot under the box is down to height 0.33 when it reaches the
  // box's near side at z 2.5, so the box, whose underside is at 1.5, does not hide it.
  cam_->setPosition(vec3(0, 4, -3));
  cam_->lookAt(vec3(0, 0, 3));
  draw();
  // The box covers x 0.3 to 1.3, so the first point is straight below it and the second, at the
  // same depth, is well clear.
  const float shaded = atWorld(vec3(0.8f, 0, 3.0f)).g;
  const float open = atWorld(vec3(-1.5f, 0, 3.0f)).g;
  EXPECT_LT(shaded, open - 0.3f) << "the ground under the box is in shadow";

  // A low sun shining along +z throws the shadow of a post away from it along +z.
  sunObj->setEulerAngles(vec3(45, 0, 0));
  eng::MeshBuilder post;
  post.box({0.4f, 2.0f, 0.4f});
  add("post", post.build(), vec4(1), vec3(-1.5f, 1.0f, 2.0f));
  draw();
  // At 45 degrees a post 2 high throws a shadow 2 long, from its back at z 2.2 to 4.2, and 3.2 is
  // in the middle. The value in open is still the one from the first draw, under the overhead sun.
  EXPECT_LT(atWorld(vec3(-1.5f, 0, 3.2f)).g, open - 0.3f) << "behind the post, seen from the sun";
  // The reference point is beside the post at the same depth, so both are lit at the same sun
  // angle.
  EXPECT_NEAR(atWorld(vec3(-1.5f, 0, 0.8f)).g, atWorld(vec3(-2.5f, 0, 0.8f)).g, 3.0f / 255) << "not in front of it";

  world_.system<eng::RenderSettings>().shadowDistance = 0;
  draw();
  EXPECT_NEAR(atWorld(vec3(0.8f, 0, 3.0f)).g, atWorld(vec3(-0.5f, 0, 3.0f)).g, 2.0f / 255)
      << "no shadows when the distance is 0";
}

TEST_F(GlSmoke, EmissionAddsLightAndParticlesDraw) {
  camera_->backgroundColor = vec4(0, 0, 0, 1);
  world_.system<eng::RenderSettings>().fog = false;
  eng::MeshBuilder box;
  box.box({1, 1, 1});
  eng::Object* flashing = add("flash", box.build(), vec4(0.05f, 0.05f, 0.05f, 1), vec3(-1, 1.5f, 2));
  // The box itself is nearly black and the test adds no light, so the white has to come from
  // emission. The sum passes 1 and is clamped there.
  flashing->get<eng::MeshRenderer>()->material(0)->setColor("_EmissionColor", vec4(1));

  eng::Object* fx = world_.create("fx");
  fx->setPosition(vec3(1, 1.5f, 2));
  auto* ps = fx->add<eng::ParticleSystem>();
  ps->playOnAwake = false;
  ps->look = eng::ParticleLook::Square;
  ps->shape = eng::EmitShape::Point;
  // No speed or acceleration, and equal ends for size and start colour, leave nothing to chance:
  // the particle stays at its spawn point as a 0.8 square, where the test samples.
  ps->speed = {0, 0};
  ps->acceleration = vec3(0);
  ps->size = {0.8f, 0.8f};
  ps->colorA = ps->colorB = vec4(0, 1, 0, 1);
  ps->endColor = vec4(1);
  ps->lifetime = {5, 5};
  // One particle at time 0. The test never steps the world, so it has to be out as soon as play()
  // and draw() have run.
  ps->bursts = {{0, 1}};
  ps->play();
  draw();
  EXPECT_TRUE(near(atWorld(vec3(-1, 1.5f, 2)), vec4(1, 1, 1, 1))) << "white emission on a dark box";
  EXPECT_TRUE(near(atWorld(vec3(1, 1.5f, 2)), vec4(0, 1, 0, 1)));
  EXPECT_EQ(renderer_.stats().particles, 1);
}

}  // namespace
}  // namespace sr::platform
