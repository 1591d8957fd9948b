/*
 * Checks the synthesised sounds as plain sample buffers, without opening an audio device. Effects
 * are held to a table of lengths and to shared limits on loudness and on their end samples, while
 * the music loop is checked for length, seam and stereo. Resampling and 16-bit conversion are
 * tested on small hand-made signals whose results can be worked out on paper. The last test covers
 * how a pitch is mapped to a bucket and back.
 */
#include "platform/sdl/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/sdl/Audio.h"

namespace sr::platform {
namespace {

constexpr int kRate = 44100;

::testing::AssertionResult cleanBuffer(const Sound& s, float maxPeak) {
  // A NaN compares false with everything, so the peak check alone could let one through; it is
  // looked for first.
  for (float v : s.samples)
    if (!std::isfinite(v)) return ::testing::AssertionFailure() << "not finite";
  if (s.peak() > maxPeak) return ::testing::AssertionFailure() << "peak " << s.peak();
  std::vector<int16_t> pcm;
  toS16(s, s.channels, pcm);
  // Overloads come out of toS16 as exactly 32767 or -32767, so a sample at full scale counts as
  // clipped.
  for (int16_t v : pcm)
    if (v == 32767 || v == -32767 || v == -32768) return ::testing::AssertionFailure() << "clipped sample";
  return ::testing::AssertionSuccess();
}

TEST(Synth, EffectsHaveTheirLengthsAreAudibleAndNeverClip) {
  // name -> [shortest, longest] in seconds
  const std::map<std::string, std::pair<float, float>> lengths = {
      {"shot_pistol", {0.15f, 0.3f}}, {"shot_smg", {0.08f, 0.2f}},    {"shot_rifle", {0.25f, 0.45f}},
      {"shot_shotgun", {0.35f, 0.7f}}, {"shot_laser", {0.15f, 0.4f}}, {"reload", {0.4f, 0.8f}},
      {"empty", {0.03f, 0.12f}},       {"zombie_hit", {0.1f, 0.3f}},  {"zombie_burst", {0.3f, 0.7f}},
      {"grenade", {0.9f, 1.8f}},       {"coins", {0.25f, 0.6f}},      {"ui_tap", {0.03f, 0.12f}},
      {"grab_success", {0.3f, 0.8f}},  {"grab_fail", {0.3f, 0.8f}},   {"boss_roar", {1.0f, 2.0f}},
      {"boss_stomp", {0.2f, 0.6f}},    {"boss_throw", {0.6f, 1.2f}},  {"boss_hit", {0.1f, 0.35f}},
      {"boss_burst", {1.5f, 3.0f}},    {"tossed_pop", {0.2f, 0.6f}},  {"chest_land", {0.6f, 1.2f}},
      {"chest_open", {0.6f, 1.4f}},    {"car_explode", {1.2f, 2.4f}}, {"crowd_cheer", {1.0f, 2.2f}},
  };
  const auto effects = makeSoundEffects(kRate);
  // A new effect needs a row in the table above: the sizes must match, and each name is looked up
  // below.
  ASSERT_EQ(effects.size(), lengths.size());
  for (const NamedSound& e : effects) {
    SCOPED_TRACE(e.name);
    // Must be an ASSERT: it leaves the test before at() would throw on an unknown name.
    ASSERT_TRUE(lengths.count(e.name)) << "unexpected effect";
    const auto [lo, hi] = lengths.at(e.name);
    EXPECT_EQ(e.sound.sampleRate, kRate);
    EXPECT_EQ(e.sound.channels, 1);
    EXPECT_GE(e.sound.seconds(), lo);
    EXPECT_LE(e.sound.seconds(), hi);
    EXPECT_TRUE(cleanBuffer(e.sound, 0.9f));
    EXPECT_GT(e.sound.rms(), 0.03f) << "too quiet to hear";
    // Starts and ends at rest, so no effect clicks.
    EXPECT_LT(std::abs(e.sound.samples.front()), 0.01f);
    EXPECT_LT(std::abs(e.sound.samples.back()), 0.01f);
  }
}

TEST(Synth, EffectsAreTheSameEveryRunAndFollowTheDeviceRate) {
  // The buffers are compared float for float, so any noise in an effect has to repeat exactly from
  // one call to the next.
  const Sound a = synth::zombieBurst(kRate), b = synth::zombieBurst(kRate);
  EXPECT_EQ(a.samples, b.samples);
  const Sound c = synth::zombieBurst(22050);
  EXPECT_NEAR(c.seconds(), a.seconds(), 1e-3f);
  EXPECT_NE(synth::gunShot(GunFamily::Pistol, kRate).samples, synth::gunShot(GunFamily::Rifle, kRate).samples);
}

TEST(Synth, MusicIsAStereoLoopOfWholeBarsWithoutASeam) {
  const Sound m = synth::music(kRate);
  EXPECT_EQ(m.channels, 2);
  // 8 bars of 4 beats at 96 beats per minute: 32 * 60 / 96 = 20 seconds, with one frame of
  // tolerance below.
  const float expected = synth::kMusicBars * 4 * 60.0f / synth::kMusicBpm;
  EXPECT_NEAR(m.seconds(), expected, 1.0f / kRate);
  EXPECT_TRUE(cleanBuffer(m, 0.8f));
  EXPECT_GT(m.rms(), 0.03f);
  // The jump from the last frame to the first is no bigger than steps inside the loop.
  std::vector<float> steps;
  // Samples are interleaved, so 2 * i and 2 * i - 2 are neighbouring left samples. The limit taken
  // from them serves both sides.
  for (size_t i = 1; i < m.frames(); ++i) steps.push_back(std::abs(m.samples[2 * i] - m.samples[2 * i - 2]));
  std::sort(steps.begin(), steps.end());
  // The 99th percentile, not the maximum, so a few sharp attacks can't loosen the limit for the
  // seam.
  const float p99 = steps[steps.size() * 99 / 100];
  for (int c = 0; c < 2; ++c)
    EXPECT_LE(std::abs(m.samples[static_cast<size_t>(c)] - m.samples[m.samples.size() - 2 + static_cast<size_t>(c)]), p99);
  // The two sides differ: it is stereo, not mono twice.
  double diff = 0;
  for (size_t i = 0; i < m.frames(); ++i) diff += std::abs(m.samples[2 * i] - m.samples[2 * i + 1]);
  EXPECT_GT(diff / static_cast<double>(m.frames()), 1e-3);
}

TEST(Synth, ResamplingShiftsPitchAndLength) {
  Sound sine;
  sine.sampleRate = 8000;
  // One second of a 100 Hz sine, peaking at 0.5.
  for (int i = 0; i < 8000; ++i) sine.samples.push_back(0.5f * std::sin(2 * 3.14159265f * 100 * static_cast<float>(i) / 8000));
  auto crossings = [](const Sound& s) {
    int n = 0;
    for (size_t i = 1; i < s.samples.size(); ++i) n += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
    return n;
  };
  for (float pitch : {0.5f, 0.8f, 1.3f, 2.0f}) {
    SCOPED_TRACE(pitch);
    Sound out;
    resample(sine, pitch, out);
    EXPECT_NEAR(static_cast<float>(out.frames()), 8000 / pitch, 1.0f);
    // 100 Hz at pitch p: 200 p crossings per second, over 1/p seconds = 200 crossings.
    EXPECT_NEAR(crossings(out), 200, 2);
    // Linear interpolation stays between its two neighbours, so it can't raise the peak beyond
    // float rounding.
    EXPECT_LE(out.peak(), 0.5f + 1e-6f);
  }
}

TEST(Synth, S16ConversionSpreadsMonoAndClampsOverloads) {
  Sound s;
  s.samples = {0.0f, 0.5f, -1.5f, 2.0f};
  std::vector<int16_t> pcm;
  toS16(s, 2, pcm);
  // Each mono sample appears twice, once per channel. 0.5 * 32767 = 16383.5 is rounded up to
  // 16384, and overloads stop at 32767 on both sides, so -32768 is not used.
  EXPECT_EQ(pcm, (std::vector<int16_t>{0, 0, 16384, 16384, -32767, -32767, 32767, 32767}));
}

TEST(Audio, PitchBucketsAreQuarterSemitones) {
  EXPECT_EQ(Audio::pitchOf(Audio::bucketOf(1.0f)), 1.0f);
  for (float p : {0.8f, 0.9f, 1.3f, 1.9f}) {
    // Buckets a quarter of a semitone apart put the nearest one at most 0.125 semitones away;
    // 0.126 leaves room for float error.
    const float got = Audio::pitchOf(Audio::bucketOf(p));
    EXPECT_LT(std::abs(std::log2(got / p)) * 12, 0.126f) << p;
  }
  // Pitches beyond the range land in the first or last bucket, and a negative one is treated as
  // pitch 1.
  EXPECT_EQ(Audio::bucketOf(0.01f), 0);
  EXPECT_EQ(Audio::bucketOf(100.0f), Audio::kBuckets - 1);
  EXPECT_EQ(Audio::bucketOf(-1.0f), Audio::bucketOf(1.0f));
}

}  // namespace
}  // namespace sr::platform
