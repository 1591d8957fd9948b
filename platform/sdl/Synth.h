#pragma once
// Every sound of the game, made by code at start-up: no audio files. Pure functions over
// float buffers, so they can be checked without an audio device.
#include <cstdint>
#include <string>
#include <vector>

namespace sr::platform {

struct Sound {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, nominally within [-1, 1]

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float seconds() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
  float peak() const;
  float rms() const;
};

enum class GunFamily { Pistol, Smg, Rifle, Shotgun, Laser };

namespace synth {
Sound gunShot(GunFamily family, int rate);
Sound reload(int rate);
Sound emptyClick(int rate);
Sound zombieHit(int rate);
Sound zombieBurst(int rate);
Sound grenadeBlast(int rate);
Sound coins(int rate);
Sound uiTap(int rate);
Sound grabSuccess(int rate);
Sound grabFail(int rate);
Sound bossRoar(int rate);
Sound bossStomp(int rate);
Sound bossThrow(int rate);
Sound bossHit(int rate);
Sound bossBurst(int rate);
Sound tossedPop(int rate);
Sound chestLand(int rate);  // its thud lands 0.45 s in, with the chest
Sound chestOpen(int rate);
Sound carExplode(int rate);
Sound crowdCheer(int rate);
// A stereo loop in A minor; tails that run past the end wrap to the start, so it loops
// without a seam.
Sound music(int rate);
inline constexpr float kMusicBpm = 96.0f;
inline constexpr int kMusicBars = 8;
}  // namespace synth

struct NamedSound {
  std::string name;
  Sound sound;
};
// The effects by the names the game plays them with.
std::vector<NamedSound> makeSoundEffects(int rate);
const char* gunShotName(GunFamily family);

// Plays faster and higher by pitch (linear interpolation); the length becomes length / pitch.
void resample(const Sound& in, float pitch, Sound& out);
// Scales the buffer down so its peak is at most `peak`.
void limitPeak(Sound& s, float peak);
// To signed 16-bit for a device with `channels` channels (mono is copied to every channel).
void toS16(const Sound& in, int channels, std::vector<int16_t>& out);

}  // namespace sr::platform
