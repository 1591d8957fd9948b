// The whole window loop: screenshots by flag and by request, and window, touch and key events
// reaching the game's hooks. Skips without a display.
#include "platform/sdl/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"
#include "platform/sdl/GlContext.h"

namespace sr::platform {
namespace {

namespace fs = std::filesystem;

// Records the event types in the order they arrive, which lets a test check the whole sequence of
// a tap.
class Button : public eng::ComponentT<Button, eng::PointerHandler> {
 public:
  static constexpr const char* kTypeName = "TestButton";
  // Must be set before the first pointer event, as the handlers use it unchecked.
  std::vector<eng::PointerEventType>* got = nullptr;
  void onPointerDown(const eng::PointerEvent& e) override { got->push_back(e.type); }
  void onPointerUp(const eng::PointerEvent& e) override { got->push_back(e.type); }
  void onPointerClick(const eng::PointerEvent& e) override { got->push_back(e.type); }
};

// Gives each test a world with a camera looking at one red cube, so the centre of the picture has
// a known colour.
class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Find out whether any GL can be had; if only the offscreen driver works, the window
    // loop uses it too (the hint stays set).
    GlContext probe;
    GlContextOptions o;
    o.hidden = true;
    o.allowOffscreen = true;
    std::string err;
    if (!probe.create(o, &err)) GTEST_SKIP() << "no OpenGL display: " << err;
    probe.destroy();
    dir_ = fs::temp_directory_path() / ("sr-window-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);

    eng::Object* cam = world_.create("Main Camera");
    cam->tag = "MainCamera";
    cam->add<eng::Camera>()->backgroundColor = eng::vec4(0, 0, 0, 1);
    cam->setPosition(eng::vec3(0, 0, -5));
    eng::MeshBuilder b;
    b.box({1, 1, 1});
    auto red = eng::makeMaterial("Red", eng::vec4(1, 0, 0, 1));
    // Unlit, so the colour read back does not depend on lights in the scene.
    red->unlit = true;
    world_.create("Cube")->add<eng::MeshRenderer>(b.build(), red);
    opts_.audio = false;
    opts_.msaa = 0;
  }
  void TearDown() override {
    std::error_code ec;
    // Teardown also runs after a skipped setup, when the folder was not yet named; the test for
    // empty covers that.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // Centre pixel and size of a PNG.
  static bool readPng(const fs::path& p, int& w, int& h, unsigned char rgb[3]) {
    int n = 0;
    unsigned char* data = stbi_load(p.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    // Three bytes a pixel, row by row: for 540 x 1170 the centre is (585 * 540 + 270) * 3 =
    // 948510. The 3 passed to stbi_load makes this hold for files with an alpha channel too.
    const size_t i = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 3;
    std::copy(data + i, data + i + 3, rgb);
    stbi_image_free(data);
    return true;
  }

  eng::World world_;
  WindowOptions opts_;
  fs::path dir_;
};

TEST_F(WindowRun, ScreenshotFlagDrawsNFramesWritesThePictureAndStops) {
  int frames = 0;
  opts_.onFrame = [&](eng::World&, float dt) {
    ++frames;
    // The target rate is left at 60, so a fixed step is exactly 1/60 s however long the frame
    // took.
    EXPECT_FLOAT_EQ(dt, 1.0f / 60) << "screenshot runs step evenly";
  };
  opts_.screenshotFile = (dir_ / "shot.png").string();
  opts_.screenshotFrames = 3;
  ASSERT_EQ(runWindowed(world_, opts_), 0);
  EXPECT_EQ(frames, 3);
  int w = 0, h = 0;
  unsigned char c[3];
  ASSERT_TRUE(readPng(opts_.screenshotFile, w, h, c));
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 1170);
  // The limits leave some room for rounding around pure red, 255 and 0.
  EXPECT_GT(c[0], 240);
  EXPECT_LT(c[1], 15);
  // The 540 x 1170 window maps to a virtual screen twice as large on both axes.
  EXPECT_EQ(eng::Camera::screenSize(), eng::vec2(1080, 2340)) << "the virtual screen follows the view";
  EXPECT_FALSE(world_.findSystem<eng::FrameCapture>()->rendering()) << "no renderer after the run";

  // The folder does not exist, so writing the PNG fails, and endOfRun() turns that into exit code
  // 1. The same world is used for a second run.
  opts_.screenshotFile = (dir_ / "missing-dir" / "shot.png").string();
  EXPECT_EQ(runWindowed(world_, opts_), 1) << "a screenshot that cannot be written fails the run";
}

TEST_F(WindowRun, AFinishedRunEndsAndReportsItsFrameTimes) {
  // An autoplay that has played its levels ends the window; the frame counter (F3) draws
  // over the game without disturbing it.
  opts_.finished = [&] { return world_.frameCount() >= 8; };
  opts_.showFrameCounter = true;
  opts_.onFrame = [&](eng::World& w, float) {
    // A count of 4 is seen in the fifth frame, before the world steps. The key is polled in the
    // sixth, so the counter is drawn for five frames and hidden for the last three.
    if (w.frameCount() != 4) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F3;
    SDL_PushEvent(&e);
  };
  FrameStats stats;
  opts_.stats = &stats;
  ASSERT_EQ(runWindowed(world_, opts_), 0);
  EXPECT_EQ(world_.frameCount(), 8u);
  EXPECT_EQ(stats.frames, 8);
  EXPECT_EQ(stats.times.frames, 8u);
  // At 60 a second an interval is about 16.7 ms; the bound of 10 allows for timer jitter while an
  // unpaced run of quick frames would fall below it.
  EXPECT_GT(stats.times.intervalMs.p50, 10.0) << "the limiter paces the frames to 60 a second";
  EXPECT_GT(stats.times.workMs.max, 0.0);
  EXPECT_LE(stats.times.workMs.p50, stats.times.intervalMs.p50 + 0.5) << "the sleep is not work";
  EXPECT_LE(stats.times.intervalMs.p99, stats.times.intervalMs.max);
}

TEST_F(WindowRun, EventsReachTheHooksAndQuitEndsTheLoop) {
  std::vector<std::tuple<int, int, float, float>> pointers;
  std::vector<bool> focus;
  int quits = 0;
  std::vector<bool> mutes;
  bool captured = false;
  // A button over the upper middle of the screen, on the game's UI.
  std::vector<eng::PointerEventType> button;
  eng::Object* hud = world_.create("HUD");
  hud->add<eng::Canvas>();
  eng::Object* b = world_.create("button", hud);
  auto* rect = b->add<eng::UiRect>();
  rect->sizeDelta = eng::vec2(400, 400);
  // A quarter of 2773.33 is about 693 above the centre, and the tap below, a quarter of the way
  // down the window, has to land inside this 400 x 400 square.
  rect->setAnchoredPosition(eng::vec2(0, 2773.33f * 0.25f));
  b->add<eng::Image>();
  b->add<Button>()->got = &button;
  opts_.onPointer = [&](int id, int ph, float x, float y) { pointers.emplace_back(id, ph, x, y); };
  opts_.onFocus = [&](bool f) { focus.push_back(f); };
  opts_.onQuit = [&] { ++quits; };
  opts_.onMuteChanged = [&](bool m) { mutes.push_back(m); };
  int frame = 0;
  const std::string requested = (dir_ / "console.png").string();
  // The hook runs after polling, so an event pushed here is handled at the start of the next
  // frame.
  opts_.onFrame = [&](eng::World& w, float) {
    SDL_Event e{};
    switch (++frame) {
      case 2:
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5;
        // SDL gives touch positions as fractions of the window, measured from the top left.
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.25f;
        SDL_PushEvent(&e);
        // The same event with a new type, so the finger lifts where it went down and the pair
        // counts as a click.
        e.type = SDL_FINGERUP;
        SDL_PushEvent(&e);
        // What the automation console does for its screenshot command.
        EXPECT_TRUE(w.findSystem<eng::FrameCapture>()->request(requested, [&](const std::string&, bool ok) {
          captured = ok;
        }));
        break;
      case 3:
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_m;
        SDL_PushEvent(&e);
        break;
      // Polled at the start of the sixth frame, where the loop breaks before stepping again.
      case 5:
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        break;
      // Stops the test from hanging: if the earlier quit had no effect, this records a failure and
      // asks again.
      case 60:
        ADD_FAILURE() << "quit did not end the loop";
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        break;
    }
  };
  FrameStats stats;
  opts_.stats = &stats;
  ASSERT_EQ(runWindowed(world_, opts_), 0);
  EXPECT_EQ(quits, 1);
  EXPECT_GE(stats.frames, 5);
  EXPECT_LT(stats.frames, 60);
  ASSERT_EQ(pointers.size(), 2u);
  // The finger's SDL id was 5; the hook gets the mapper's own number, 0 for the first finger.
  EXPECT_EQ(std::get<0>(pointers[0]), 0);
  EXPECT_EQ(std::get<1>(pointers[0]), static_cast<int>(PointerPhase::Down));
  EXPECT_NEAR(std::get<2>(pointers[0]), 540, 2);
  // The y axis is turned over: 0.25 from the top is 0.75 from the bottom, so 2340 * 0.75 = 1755.
  // Across, 0.5 * 1080 = 540.
  EXPECT_NEAR(std::get<3>(pointers[0]), 2340 * 0.75f, 3);
  EXPECT_EQ(std::get<1>(pointers[1]), static_cast<int>(PointerPhase::Up));
  // Searched for instead of compared as a whole, because the window system may send focus events
  // of its own.
  EXPECT_NE(std::find(focus.begin(), focus.end(), false), focus.end());
  // Sound starts unmuted, so one press reports true, even with the audio device left closed.
  EXPECT_EQ(mutes, std::vector<bool>{true});
  EXPECT_TRUE(captured);
  EXPECT_EQ(button, (std::vector<eng::PointerEventType>{eng::PointerEventType::Down, eng::PointerEventType::Up,
                                                        eng::PointerEventType::Click}))
      << "a tap reaches the UI as down, up and click";
  EXPECT_TRUE(fs::exists(requested));
}

}  // namespace
}  // namespace sr::platform
