/*
 * Connects the game's audio and haptics interfaces to the window's own devices. Each adapter holds
 * a reference to a device it is given and translates calls: the clip name chooses between the
 * music voice and the effects, and the haptic type picks a pulse kind. attachWindowServices
 * installs both in the global service table, so frontend must stay alive for as long as they are
 * in use.
 */
#include "platform/sdl/GameServices.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/sdl/Audio.h"
#include "platform/sdl/Haptics.h"

namespace sr::platform {

namespace {

// The music track is one looping voice; every other clip is an effect by name.
constexpr const char* kMusicClip = "music";

class WindowAudio : public plat::AudioOut {
 public:
  explicit WindowAudio(Audio& a) : audio_(a) {}
  void play(const std::string& clip, float pitch, bool /*loop*/) override {
    // Music is just switched on, without pitch or loop; other clips go out with their pitch and no
    // loop flag.
    if (clip == kMusicClip)
      audio_.setMusicPlaying(true);
    else
      audio_.play(clip, pitch);
  }
  void pause(const std::string& clip) override {
    // Effects cannot be paused or stopped: any other name leaves the device alone.
    if (clip == kMusicClip) audio_.setMusicPlaying(false);
  }
  void stop(const std::string& clip) override { pause(clip); }

 private:
  Audio& audio_;
};

class WindowHaptics : public plat::Haptics {
 public:
  explicit WindowHaptics(sr::platform::Haptics& h) : haptics_(h) {}
  void pulse(plat::HapticType type) override {
    switch (type) {
      case plat::HapticType::Selection: haptics_.pulse(HapticPulse::Selection); break;
      case plat::HapticType::LightImpact: haptics_.pulse(HapticPulse::Light); break;
      case plat::HapticType::MediumImpact: haptics_.pulse(HapticPulse::Medium); break;
      case plat::HapticType::HeavyImpact: haptics_.pulse(HapticPulse::Heavy); break;
    }
  }

 private:
  sr::platform::Haptics& haptics_;
};

}  // namespace

void attachWindowServices(Frontend& frontend) {
  plat::services().audio = std::make_unique<WindowAudio>(frontend.audio);
  plat::services().haptics = std::make_unique<WindowHaptics>(frontend.haptics);
  // The desktop store thanks the player in the window's title bar.
  if (auto* review = dynamic_cast<plat::LoggedReview*>(plat::services().review.get()))
    review->thank = [](const std::string& thanks) {
      spdlog::info("{}", thanks);
      // With no GL context current on this thread there is no window to title, and the log line is
      // all that happens.
      if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_SetWindowTitle(w, ("Street Rescue - " + thanks).c_str());
    };
}

}  // namespace sr::platform
