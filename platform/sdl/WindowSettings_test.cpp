// The window's place between runs: the file itself, and a real window that reopens where the
// last one closed. The window case skips without a display.
#include "platform/sdl/WindowSettings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/Window.h"

namespace sr::platform {
namespace {

namespace fs = std::filesystem;

class WindowSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep the folders of different tests and parallel runs apart.
    dir_ = fs::temp_directory_path() / ("sr-window-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& text) { std::ofstream(dir_ / kWindowSettingsFile) << text; }
  fs::path dir_;
};

TEST_F(WindowSettingsTest, RoundTripAndNothingWithoutAFile) {
  EXPECT_FALSE(loadWindowPlacement(dir_.string()));
  const WindowPlacement p{600, 1300, true, 40, 70, true};
  ASSERT_TRUE(saveWindowPlacement(dir_.string(), p));
  // Compares every field through the defaulted equality, position and fullscreen included.
  EXPECT_EQ(loadWindowPlacement(dir_.string()), p);
  EXPECT_FALSE(fs::exists(dir_ / (std::string(kWindowSettingsFile) + ".tmp")));
}

TEST_F(WindowSettingsTest, DamagedFilesAreIgnoredWithALogLine) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  // Added to the default logger, which loading writes to, and taken off again below by position,
  // so nothing else may add a sink in between.
  spdlog::default_logger()->sinks().push_back(sink);
  // In turn: broken syntax, an array where an object is needed, a width below 1, a width of the
  // wrong type, a missing height, and an empty file.
  for (const char* text : {"{not json", "[]", R"({"width":0,"height":10,"fullscreen":false})",
                           R"({"width":"wide","height":10,"fullscreen":false})", R"({"width":500})", ""}) {
    Write(text);
    EXPECT_FALSE(loadWindowPlacement(dir_.string())) << text;
  }
  const auto lines = sink->last_formatted();
  spdlog::default_logger()->sinks().pop_back();
  // One line for each of the six texts; the ring holds 16, so none has been pushed out.
  EXPECT_EQ(lines.size(), 6u);
  for (const auto& l : lines) EXPECT_NE(l.find("window settings"), std::string::npos) << l;
}

TEST_F(WindowSettingsTest, TheWindowReopensWithTheSizeItClosedWith) {
  GlContext probe;
  GlContextOptions o;
  // The probe finds out whether a context can be made at all, and is destroyed before the run
  // creates its own.
  o.hidden = true;
  o.allowOffscreen = true;
  std::string err;
  if (!probe.create(o, &err)) GTEST_SKIP() << "no OpenGL display: " << err;
  probe.destroy();

  eng::World world;
  WindowOptions opts;
  opts.audio = false;
  opts.dataDir = dir_.string();
  opts.rememberPlacement = true;
  opts.targetFps = 0;
  int frame = 0;
  int seenW = 0, seenH = 0;
  opts.onFrame = [&](eng::World&, float) {
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    // Resized in frame 2 and measured in frame 6, which gives the window system a few frames to
    // apply the change.
    if (++frame == 2) SDL_SetWindowSize(win, 500, 1000);
    if (frame == 6) SDL_GetWindowSize(win, &seenW, &seenH);
  };
  opts.maxFrames = 6;
  ASSERT_EQ(runWindowed(world, opts), 0);
  const auto saved = loadWindowPlacement(dir_.string());
  ASSERT_TRUE(saved);
  EXPECT_EQ(seenW, 500);
  EXPECT_EQ(saved->width, seenW);
  // Compared with the height SDL reported, not with 1000, so a desktop that limits the height does
  // not fail the test.
  EXPECT_EQ(saved->height, seenH);
  EXPECT_FALSE(saved->fullscreen);
  EXPECT_TRUE(saved->hasPosition);

  // The next run opens at that size; a damaged file would give the default instead.
  int openW = 0, openH = 0;
  // The new hook shares this counter. Left at 6 it would go on to 7, and the check for frame 1
  // would not match.
  frame = 0;
  opts.onFrame = [&](eng::World&, float) {
    if (++frame == 1) SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &openW, &openH);
  };
  opts.maxFrames = 2;
  ASSERT_EQ(runWindowed(world, opts), 0);
  // The options still ask for the default width of 540, so 500 here can only have come from the
  // saved file.
  EXPECT_EQ(openW, seenW);
  EXPECT_EQ(openH, seenH);
}

// With the game's own sound setting hooked in, M goes to the game and the window's mute stays.
TEST_F(WindowSettingsTest, TheMuteKeyGoesToTheGameWhenItKeepsTheSetting) {
  GlContext probe;
  GlContextOptions o;
  o.hidden = true;
  o.allowOffscreen = true;
  std::string err;
  if (!probe.create(o, &err)) GTEST_SKIP() << "no OpenGL display: " << err;
  probe.destroy();
  eng::World world;
  WindowOptions opts;
  opts.audio = false;
  opts.targetFps = 0;
  int toggles = 0;
  std::vector<bool> windowMutes;
  opts.onToggleMute = [&] { ++toggles; };
  opts.onMuteChanged = [&](bool m) { windowMutes.push_back(m); };
  int frame = 0;
  opts.onFrame = [&](eng::World&, float) {
    // The hook runs after the frame's events were polled, so keys pushed in frame 2 are handled in
    // frame 3, inside the limit of 4.
    if (++frame != 2) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_m;
    SDL_PushEvent(&e);
    // Two presses separate a call per press from a single one.
    SDL_PushEvent(&e);
  };
  opts.maxFrames = 4;
  ASSERT_EQ(runWindowed(world, opts), 0);
  EXPECT_EQ(toggles, 2);
  // Had the window toggled its own mute as well, this would hold true and then false.
  EXPECT_TRUE(windowMutes.empty());
}

}  // namespace
}  // namespace sr::platform
