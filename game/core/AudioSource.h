#pragma once
// A sound on a scene object: a clip played through the platform's audio output with a pitch.
#include <string>

#include "engine/core/Component.h"

namespace sr {

class AudioSource : public eng::ComponentT<AudioSource> {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  std::string clip;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void Play();  // from the start, at the current pitch
  void Pause();
  void Stop();
  bool isPlaying() const { return playing_; }

  void start() override {
    if (playOnAwake) Play();
  }

  void describe(eng::Describer& d) override {
    d.field("clip", clip);
    d.field("pitch", pitch);
    d.field("loop", loop);
    d.field("playOnAwake", playOnAwake);
    d.op("Play", &AudioSource::Play);
    d.op("Pause", &AudioSource::Pause);
    d.op("Stop", &AudioSource::Stop);
  }

 private:
  bool playing_ = false;
};

}  // namespace sr
