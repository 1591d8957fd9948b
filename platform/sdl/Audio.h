#pragma once
// Sound effects and music through SDL_mixer. Everything is synthesised at start-up. Pitch is
// honoured by playing a resampled copy, cached per quarter semitone. A device that will not
// open leaves a silent, working object.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/Synth.h"

struct Mix_Chunk;

namespace sr::platform {

class Audio {
 public:
  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device and makes the sounds; false (logged) when there is no device.
  bool open();
  void close();
  bool available() const { return open_; }

  // Plays an effect by name at a pitch (1 = as made); -1 when nothing played.
  int play(std::string_view name, float pitch = 1.0f, float volume = 1.0f);
  void setMusicPlaying(bool on);
  bool musicPlaying() const { return musicOn_; }
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  bool has(std::string_view name) const;
  int sampleRate() const { return rate_; }

  // Pitch buckets: quarter semitones over two octaves each way.
  static constexpr int kStepsPerOctave = 48;
  static constexpr int kOctaves = 2;
  static constexpr int kBuckets = 2 * kStepsPerOctave * kOctaves + 1;
  static int bucketOf(float pitch);
  static float pitchOf(int bucket);

 private:
  struct Variant {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  struct Effect {
    std::string name;
    Sound sound;
    std::array<std::unique_ptr<Variant>, kBuckets> variants;
  };
  Variant* variant(Effect& e, int bucket);
  Mix_Chunk* makeChunk(Variant& v, const Sound& s);

  std::vector<Effect> effects_;
  Variant music_;
  int rate_ = 44100;
  int channels_ = 2;
  bool open_ = false;
  bool ownsSubsystem_ = false;
  bool muted_ = false;
  bool musicOn_ = false;
};

}  // namespace sr::platform
