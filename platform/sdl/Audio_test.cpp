// Playback through SDL_mixer on SDL's "disk" driver, which writes what it would play to a
// file, so pitch and mute can be checked on the real output path without a sound card.
#include "platform/sdl/Audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sr::platform {
namespace {

namespace fs = std::filesystem;

struct Span {
  double first = -1, last = -1;  // seconds of the first and last audible frame
  int64_t loud = 0;              // frames above the floor
};

Span audible(const fs::path& file, int rate, int channels) {
  std::ifstream f(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto* s = reinterpret_cast<const int16_t*>(bytes.data());
  const size_t frames = bytes.size() / sizeof(int16_t) / static_cast<size_t>(channels);
  Span sp;
  for (size_t i = 0; i < frames; ++i) {
    bool on = false;
    for (int c = 0; c < channels; ++c) on |= std::abs(s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]) > 300;
    if (!on) continue;
    const double t = static_cast<double>(i) / rate;
    if (sp.first < 0) sp.first = t;
    sp.last = t;
    ++sp.loud;
  }
  return sp;
}

class AudioOut : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("sr-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ec;
    fs::remove(file_, ec);
  }
  // Plays one effect at a pitch and returns where it was heard.
  Span playOnce(const char* name, float pitch, bool muted) {
    Audio a;
    if (!a.open()) return {};
    a.setMuted(muted);
    const int ch = a.play(name, pitch);
    if (!muted) {
      EXPECT_GE(ch, 0);
    }
    SDL_Delay(900);
    const int rate = a.sampleRate();
    a.close();
    return audible(file_, rate, 2);
  }
  fs::path file_;
};

TEST_F(AudioOut, PitchShortensTheSoundAndMuteSilencesIt) {
  {
    Audio probe;
    if (!probe.open()) GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  const Span normal = playOnce("coins", 1.0f, false);
  const Span high = playOnce("coins", 2.0f, false);
  ASSERT_GT(normal.loud, 1000);
  ASSERT_GT(high.loud, 500);
  const double ratio = (normal.last - normal.first) / (high.last - high.first);
  EXPECT_NEAR(ratio, 2.0, 0.3) << "twice the pitch, half the length";
  const Span quiet = playOnce("coins", 1.0f, true);
  EXPECT_EQ(quiet.loud, 0);
}

TEST(AudioNoDevice, AFailedOpenLeavesASilentWorkingObject) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio a;
  EXPECT_FALSE(a.open());
  EXPECT_FALSE(a.available());
  EXPECT_EQ(a.play("coins", 1.0f), -1);
  a.setMusicPlaying(true);
  a.setMuted(true);
  a.close();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sr::platform
