/*
 * Plays synthesised effects and one looping music track through SDL_mixer. open() makes the PCM to
 * suit the device, play() picks the copy nearest the wanted pitch, and close() undoes it all. The
 * chunks only point at PCM held in this object, so the samples must outlive them. Channel 0 is
 * kept for music, and effects share the rest.
 */
#include "platform/sdl/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace sr::platform {

namespace {
constexpr int kMusicChannel = 0;
constexpr float kMusicVolume = 0.45f;
}  // namespace

Audio::Audio() = default;
Audio::~Audio() { close(); }

// Rounds to the nearest step on a log scale and clamps at the ends: pitch 1 gives 96, 2 gives 144
// and 0.8 gives 81. Zero, negative and NaN pitches count as 1.
int Audio::bucketOf(float pitch) {
  if (!(pitch > 0)) pitch = 1;
  const int b = static_cast<int>(std::lround(std::log2(pitch) * kStepsPerOctave)) + kStepsPerOctave * kOctaves;
  return b < 0 ? 0 : (b >= kBuckets ? kBuckets - 1 : b);
}

float Audio::pitchOf(int bucket) {
  return std::exp2(static_cast<float>(bucket - kStepsPerOctave * kOctaves) / kStepsPerOctave);
}

bool Audio::open() {
  if (open_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      spdlog::warn("audio: no audio subsystem ({}); playing silently", SDL_GetError());
      return false;
    }
    // Remembered so that close() shuts the subsystem down only if this object started it.
    ownsSubsystem_ = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
    spdlog::warn("audio: could not open a device ({}); playing silently", Mix_GetError());
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  Uint16 format = 0;
  // The device may run at another rate or channel count than asked for, so the sounds are made
  // from these values.
  Mix_QuerySpec(&rate_, &format, &channels_);
  Mix_AllocateChannels(24);
  // Keeps channel 0 out of the search for a free channel, so an effect cannot take the music's
  // place.
  Mix_ReserveChannels(1);
  open_ = true;

  const Uint32 t0 = SDL_GetTicks();
  for (NamedSound& ns : makeSoundEffects(rate_)) {
    Effect e;
    e.name = std::move(ns.name);
    e.sound = std::move(ns.sound);
    effects_.push_back(std::move(e));
  }
  // The game's default shot pitch is random in [0.8, 1]: have those ready.
  for (Effect& e : effects_)
    for (int b = bucketOf(0.8f); b <= bucketOf(1.0f); ++b) variant(e, b);
  toS16(synth::music(rate_), channels_, music_.pcm);
  music_.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(music_.pcm.data()),
                                   static_cast<Uint32>(music_.pcm.size() * sizeof(int16_t)));
  spdlog::info("audio: {} Hz, {} channels, {} effects made in {} ms", rate_, channels_, effects_.size(),
               SDL_GetTicks() - t0);
  // Applies a mute chosen before the device was open.
  setMuted(muted_);
  return true;
}

void Audio::close() {
  if (!open_) return;
  // Playback stops first, then the chunks go, and last the PCM they point at.
  Mix_HaltChannel(-1);
  for (Effect& e : effects_)
    for (auto& v : e.variants)
      if (v && v->chunk) Mix_FreeChunk(v->chunk);
  effects_.clear();
  if (music_.chunk) Mix_FreeChunk(music_.chunk);
  music_ = {};
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
  open_ = false;
  musicOn_ = false;
}

Mix_Chunk* Audio::makeChunk(Variant& v, const Sound& s) {
  toS16(s, channels_, v.pcm);
  // The chunk points at our buffer, which lives as long as the variant.
  v.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(v.pcm.data()), static_cast<Uint32>(v.pcm.size() * sizeof(int16_t)));
  return v.chunk;
}

// Makes the copy on first use and keeps it until close(). The slot holds a pointer, so the PCM
// stays put when effects_ grows.
Audio::Variant* Audio::variant(Effect& e, int bucket) {
  auto& slot = e.variants[static_cast<size_t>(bucket)];
  if (!slot) {
    slot = std::make_unique<Variant>();
    if (bucket == bucketOf(1.0f)) {
      makeChunk(*slot, e.sound);
    } else {
      Sound shifted;
      resample(e.sound, pitchOf(bucket), shifted);
      makeChunk(*slot, shifted);
    }
  }
  return slot.get();
}

bool Audio::has(std::string_view name) const {
  for (const Effect& e : effects_)
    if (e.name == name) return true;
  return false;
}

int Audio::play(std::string_view name, float pitch, float volume) {
  if (!open_ || muted_) return -1;
  for (Effect& e : effects_) {
    if (e.name != name) continue;
    Variant* v = variant(e, bucketOf(pitch));
    if (!v->chunk) return -1;
    const int ch = Mix_PlayChannel(-1, v->chunk, 0);
    // Volume belongs to the channel and would otherwise carry over from the last effect played
    // there.
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return ch;
  }
  spdlog::warn("audio: no sound named '{}'", name);
  return -1;
}

void Audio::setMusicPlaying(bool on) {
  musicOn_ = on;
  if (!open_ || !music_.chunk) return;
  if (on) {
    // A repeated call must not restart the track from the beginning.
    if (!Mix_Playing(kMusicChannel)) {
      Mix_Volume(kMusicChannel, static_cast<int>(kMusicVolume * MIX_MAX_VOLUME));
      Mix_PlayChannel(kMusicChannel, music_.chunk, -1);
    }
  } else {
    Mix_HaltChannel(kMusicChannel);
  }
}

void Audio::setMuted(bool m) {
  muted_ = m;
  if (!open_) return;
  Mix_MasterVolume(m ? 0 : MIX_MAX_VOLUME);
  if (m) {
    // Effects stop at once; music keeps its place, silent.
    for (int c = 1; c < Mix_AllocateChannels(-1); ++c) Mix_HaltChannel(c);
  }
}

}  // namespace sr::platform
