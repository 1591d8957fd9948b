#pragma once
// Sound output by clip name. Headless it records what was played; the window layer mixes.
#include <string>
#include <vector>

namespace plat {

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Plays a clip from its start at the given pitch (1 = as recorded).
  virtual void play(const std::string& clip, float pitch, bool loop) = 0;
  virtual void pause(const std::string& clip) = 0;
  virtual void stop(const std::string& clip) = 0;
};

class RecordingAudio : public AudioOut {
 public:
  struct Play {
    std::string clip;
    float pitch;
    bool loop;
  };
  void play(const std::string& clip, float pitch, bool loop) override {
    plays.push_back({clip, pitch, loop});
  }
  void pause(const std::string& clip) override { paused.push_back(clip); }
  void stop(const std::string& clip) override { stopped.push_back(clip); }
  std::vector<Play> plays;
  std::vector<std::string> paused, stopped;
};

}  // namespace plat
