/*
 * Synthesises sound effects and a looping music track as float samples, from oscillators, filtered
 * noise and decaying envelopes. An effect starts as a zeroed buffer, is filled sample by sample,
 * and goes through finish, which fades its ends and sets its peak. Music instead mixes voices into
 * a stereo buffer whose writes wrap round, and is only ever scaled down. makeSoundEffects gathers
 * the effects under their names, while resample, limitPeak and toS16 change a finished sound's
 * pitch, level and sample format. Filters and oscillators carry state from sample to sample, so
 * the order of calls inside the loops is part of the sound.
 */
#include "platform/sdl/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace sr::platform {

// An empty or silent sound gives 0, so code here that divides by the peak tests it first.
float Sound::peak() const {
  float p = 0;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

float Sound::rms() const {
  if (samples.empty()) return 0;
  // The squares are summed in double, since a float total would lose small terms over many
  // thousands of samples. All channels are pooled into one figure.
  double acc = 0;
  for (float s : samples) acc += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(acc / static_cast<double>(samples.size())));
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Noise comes from a private generator with a fixed seed: the sounds are the same on every
// run, and making them never moves the game's own random sequence.
struct Noise {
  eng::Random rng;
  explicit Noise(uint64_t seed) : rng(seed) {}
  // Each call advances the generator, so adding, dropping or reordering calls changes all the
  // noise that follows in that sound.
  float operator()() { return rng.range(-1.0f, 1.0f); }
};

// Each input moves y a fraction a of the way towards it. Before set is called a is 1 and the input
// passes unchanged. Subtracting the output from the input leaves the high part, which is how the
// cracks below are made.
struct OnePoleLow {
  float a = 1, y = 0;
  // A cutoff of 2500 Hz at a rate of 44100 gives a of about 0.30.
  void set(float cutoff, int rate) { a = 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate)); }
  float operator()(float x) { return y += a * (x - y); }
};

// RBJ biquad, for resonant sweeps.
struct Biquad {
  // The defaults pass the input unchanged. lowpass and bandpass replace only the coefficients and
  // leave the state in z1 and z2 alone, so a filter can be swept in the middle of a sound without
  // restarting it.
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  // Low frequencies pass at gain 1 while the gain at f itself equals q, so q = 4 gives a strong
  // resonant peak that is heard moving during a sweep.
  void lowpass(float f, float q, int rate) {
    // The cap keeps f below half the sample rate, where the sine reaches 0 and the filter would
    // lose its damping.
    const float w = kTwoPi * std::min(f, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    const float al = std::sin(w) / (2 * q), c = std::cos(w), n = 1 + al;
    b0 = (1 - c) / 2 / n;
    b1 = (1 - c) / n;
    b2 = b0;
    a1 = -2 * c / n;
    a2 = (1 - al) / n;
  }
  // The gain at f is 1 whatever q is. A higher q narrows the band and so lets less noise through,
  // which is why callers often multiply the result up again.
  void bandpass(float f, float q, int rate) {
    const float w = kTwoPi * std::min(f, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    const float al = std::sin(w) / (2 * q), c = std::cos(w), n = 1 + al;
    b0 = al / n;
    b1 = 0;
    b2 = -al / n;
    a1 = -2 * c / n;
    a2 = (1 - al) / n;
  }
  float operator()(float x) {
    // Transposed direct form II.
    const float y = b0 * x + z1;
    // z1 must be updated before z2, because it needs the z2 left by the previous sample.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The level is down to 37% after tau seconds and to 5% after three times that.
float expDecay(float t, float tau) { return std::exp(-t / tau); }

// 0 -> 1 over `attack` seconds.
float attack(float t, float a) { return a <= 0 ? 1.0f : std::min(1.0f, t / a); }

// Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1. The floor folds larger phases back, so callers
// can let the phase grow without wrapping it.
float tri(float phase) {  // phase in [0,1)
  return 4.0f * std::abs(phase - std::floor(phase + 0.5f)) - 1.0f;
}
// Starts at 0, climbs to nearly 1 and jumps to -1 at phase 0.5.
float saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }
// duty is the share of the cycle spent at 1. Besides being an oscillator, it serves as a slow
// gate: 0.5 + 0.5 * sq is either 1 or 0.
float sq(float phase, float duty = 0.5f) { return phase - std::floor(phase) < duty ? 1.0f : -1.0f; }

Sound blank(float seconds, int rate, int channels = 1) {
  Sound s;
  s.sampleRate = rate;
  s.channels = channels;
  // The frame count is truncated before it is multiplied by the channels, so the buffer holds
  // whole frames. The zeros matter to effects that add several notes or clicks into it.
  s.samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)) * static_cast<size_t>(channels), 0.0f);
  return s;
}

// Short fades at both ends so no effect starts or stops with a click, then headroom.
void finish(Sound& s, float peak = 0.89f) {
  const size_t n = s.frames();
  // At 44100 the fades are 44 and 352 frames. The n / 4 limit keeps them from overlapping in very
  // short sounds.
  const size_t fadeIn = std::min(n / 4, static_cast<size_t>(s.sampleRate / 1000));       // 1 ms
  const size_t fadeOut = std::min(n / 4, static_cast<size_t>(s.sampleRate * 8 / 1000));  // 8 ms
  const size_t ch = static_cast<size_t>(s.channels);
  for (size_t i = 0; i < fadeIn; ++i)
    for (size_t c = 0; c < ch; ++c) s.samples[i * ch + c] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  // Counting inwards from the last frame makes that frame exactly 0.
  for (size_t i = 0; i < fadeOut; ++i)
    for (size_t c = 0; c < ch; ++c)
      s.samples[(n - 1 - i) * ch + c] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  // Normalise to a fixed peak: levels between effects are set by the mix constants.
  const float p = s.peak();
  // A silent sound is left alone, as dividing by a peak near 0 would blow it up. The peak is
  // measured after the fades because they may have lowered it.
  if (p > 1e-6f)
    for (float& v : s.samples) v *= peak / p;
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
float midiHz(float m) { return 440.0f * std::pow(2.0f, (m - 69.0f) / 12.0f); }

// The parameters of one gunshot: taus in seconds, cuts and thump pitches in Hz. gunShot fills them
// by position, so reordering fields would silently change the sounds.
struct ShotShape {
  float seconds;
  float crackTau, crackCut;   // bright noise crack
  float bodyTau, bodyCut;     // darker noise body
  float thumpHz0, thumpHz1, thumpTau, thumpLevel;
  float crackLevel, bodyLevel;
};

// Mixes three layers: a crack and a body cut from the same noise sample, and a sine thump that
// falls in pitch.
Sound shot(const ShotShape& p, int rate, uint64_t seed) {
  Sound s = blank(p.seconds, rate);
  Noise noise(seed);
  OnePoleLow crackLp, bodyLp, bodyLp2;
  crackLp.set(p.crackCut, rate);
  bodyLp.set(p.bodyCut, rate);
  // The body goes through two equal low-passes in a row for a steeper slope, and each needs its
  // own state. The factor 2.5 on the body makes up for the level they take away.
  bodyLp2.set(p.bodyCut, rate);
  float ph = 0, hp = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float n = noise();
    // High-passed crack: noise minus its low part.
    const float lowN = crackLp(n);
    const float crack = (n - lowN) * expDecay(t, p.crackTau);
    const float body = bodyLp2(bodyLp(n)) * expDecay(t, p.bodyTau) * 2.5f;
    // The pistol's thump starts at 180 Hz and heads for 60; after 0.025 s it has reached about 104
    // Hz.
    const float f = p.thumpHz1 + (p.thumpHz0 - p.thumpHz1) * expDecay(t, p.thumpTau * 0.5f);
    // The phase is summed step by step because f changes. Using f * t instead would re-scale all
    // the time already passed and bend the pitch further.
    ph += f * dt;
    const float thump = std::sin(kTwoPi * ph) * expDecay(t, p.thumpTau);
    hp = p.crackLevel * crack + p.bodyLevel * body + p.thumpLevel * thump;
    // tanh rounds off loud peaks instead of cutting them, and keeps the sum of the layers between
    // -1 and 1.
    s.samples[i] = std::tanh(hp * 1.6f);
  }
  finish(s);
  return s;
}

}  // namespace

namespace synth {

// The recorded shots differ only in their shape values and noise seed, from the short 0.13 s Smg
// to the 0.5 s Shotgun; the laser has a loop of its own.
Sound gunShot(GunFamily f, int rate) {
  switch (f) {
    case GunFamily::Pistol:
      return shot({0.22f, 0.012f, 2500, 0.05f, 1800, 180, 60, 0.05f, 0.9f, 0.9f, 0.7f}, rate, 11);
    case GunFamily::Smg:
      return shot({0.13f, 0.008f, 3500, 0.03f, 2600, 220, 90, 0.03f, 0.6f, 1.0f, 0.6f}, rate, 12);
    case GunFamily::Rifle:
      return shot({0.34f, 0.015f, 2000, 0.08f, 1400, 150, 45, 0.08f, 1.0f, 1.0f, 0.8f}, rate, 13);
    case GunFamily::Shotgun:
      return shot({0.5f, 0.02f, 1500, 0.14f, 900, 110, 38, 0.12f, 1.0f, 0.7f, 1.0f}, rate, 14);
    case GunFamily::Laser: {
      // A falling zap with a fast wobble, square and sine mixed.
      Sound s = blank(0.26f, rate);
      float ph = 0, ph2 = 0;
      const float dt = 1.0f / static_cast<float>(rate);
      OnePoleLow lp;
      lp.set(5000, rate);
      for (size_t i = 0; i < s.frames(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // The pitch falls from 2000 Hz towards 300 and passes 925 Hz after 0.05 s. The sine runs
        // at one and a half times this, without the wobble.
        const float fr = 300.0f + 1700.0f * expDecay(t, 0.05f);
        ph += fr * dt * (1.0f + 0.03f * std::sin(kTwoPi * 38.0f * t));
        ph2 += fr * 1.5f * dt;
        const float v = 0.55f * sq(ph, 0.3f) + 0.6f * std::sin(kTwoPi * ph2);
        s.samples[i] = lp(v) * attack(t, 0.003f) * expDecay(t, 0.08f);
      }
      finish(s, 0.8f);
      return s;
    }
  }
  // Reached only with a value outside the enum; the caller then gets a default Sound.
  return {};
}

Sound reload(int rate) {
  // Magazine out, a short slide, magazine in, bolt: four filtered clicks.
  Sound s = blank(0.55f, rate);
  Noise noise(21);
  struct Click {
    float at, tau, freq, level;
  };
  const Click clicks[] = {{0.0f, 0.010f, 2400, 0.8f}, {0.12f, 0.05f, 900, 0.25f},
                          {0.26f, 0.012f, 1800, 1.0f}, {0.42f, 0.008f, 3200, 0.9f}};
  const float dt = 1.0f / static_cast<float>(rate);
  for (const Click& c : clicks) {
    // A new filter per click keeps the ringing of one out of the next, while the noise sequence
    // simply runs on.
    Biquad bp;
    bp.bandpass(c.freq, 2.5f, rate);
    const size_t start = static_cast<size_t>(c.at * static_cast<float>(rate));
    for (size_t i = start; i < s.frames(); ++i) {
      const float t = static_cast<float>(i - start) * dt;
      // After eight taus the envelope is at 0.0003, so the rest is skipped. The slide still runs
      // until 0.52 s, under the last two clicks, hence the adding.
      if (t > c.tau * 8) break;
      s.samples[i] += c.level * bp(noise()) * expDecay(t, c.tau) * 3.0f;
    }
  }
  finish(s, 0.8f);
  return s;
}

Sound emptyClick(int rate) {
  Sound s = blank(0.07f, rate);
  Noise noise(31);
  Biquad bp;
  bp.bandpass(3000, 3.0f, rate);
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    // The sine keeps a fixed pitch, so it can use t directly, and it decays more slowly than the
    // noise to leave a faint ring.
    s.samples[i] = bp(noise()) * expDecay(t, 0.006f) + 0.3f * std::sin(kTwoPi * 1200 * t) * expDecay(t, 0.01f);
  }
  finish(s, 0.6f);
  return s;
}

Sound zombieHit(int rate) {
  // A wet thud: low noise and a falling sine.
  Sound s = blank(0.18f, rate);
  Noise noise(41);
  OnePoleLow lp;
  lp.set(700, rate);
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    // Falls from 240 Hz to 80.
    ph += (80.0f + 160.0f * expDecay(t, 0.03f)) * dt;
    s.samples[i] = 0.9f * lp(noise()) * 3.0f * expDecay(t, 0.035f) + 0.8f * std::sin(kTwoPi * ph) * expDecay(t, 0.05f);
  }
  finish(s, 0.8f);
  return s;
}

Sound zombieBurst(int rate) {
  // A squelch: noise through a resonant filter sweeping down, with a few bubbles.
  Sound s = blank(0.5f, rate);
  Noise noise(51);
  Biquad lp;
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    // New coefficients cost a sine and a cosine, so they are refreshed every 32 samples, under a
    // millisecond at 44100. The refresh at i = 0 is essential: an unset filter would let the raw
    // noise through.
    if (i % 32 == 0) lp.lowpass(300.0f + 2600.0f * expDecay(t, 0.07f), 4.0f, rate);
    const float body = lp(noise()) * expDecay(t, 0.12f);
    const float bubbleF = 180.0f + 90.0f * std::sin(kTwoPi * 23.0f * t);
    ph += bubbleF * dt;
    // The gate opens 18 times a second for 40% of the cycle, which chops the tone into separate
    // bubbles.
    const float bubble = std::sin(kTwoPi * ph) * expDecay(t, 0.15f) * (0.5f + 0.5f * sq(t * 18.0f, 0.4f));
    s.samples[i] = std::tanh(1.4f * body + 0.5f * bubble);
  }
  finish(s);
  return s;
}

Sound grenadeBlast(int rate) {
  Sound s = blank(1.3f, rate);
  Noise noise(61);
  OnePoleLow lp1, lp2, crackLp;
  lp1.set(420, rate);
  lp2.set(420, rate);
  crackLp.set(3000, rate);
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float n = noise();
    // Two low-passes at 420 Hz leave little of the noise, so the factor 6 brings it back up before
    // the tanh.
    const float rumble = lp2(lp1(n)) * 6.0f * expDecay(t, 0.35f) * attack(t, 0.004f);
    const float crack = (n - crackLp(n)) * expDecay(t, 0.03f);
    // The sub starts at 98 Hz and settles at 38.
    ph += (38.0f + 60.0f * expDecay(t, 0.08f)) * dt;
    const float sub = std::sin(kTwoPi * ph) * expDecay(t, 0.4f);
    s.samples[i] = std::tanh(1.2f * rumble + 0.6f * crack + 0.9f * sub);
  }
  finish(s);
  return s;
}

Sound coins(int rate) {
  // Two bright pings a fourth apart.
  Sound s = blank(0.42f, rate);
  const float dt = 1.0f / static_cast<float>(rate);
  // Notes 83 and 88 are about 988 and 1319 Hz. The second starts while the first still rings, so
  // both are added into the buffer.
  const float notes[2][2] = {{0.0f, midiHz(83)}, {0.07f, midiHz(88)}};
  for (auto& nt : notes) {
    const size_t start = static_cast<size_t>(nt[0] * static_cast<float>(rate));
    for (size_t i = start; i < s.frames(); ++i) {
      const float t = static_cast<float>(i - start) * dt;
      const float f = nt[1];
      // The overtones sit slightly off whole multiples and fade faster than the main tone, which
      // gives a metallic ring.
      const float v = std::sin(kTwoPi * f * t) + 0.35f * std::sin(kTwoPi * f * 2.01f * t) * expDecay(t, 0.05f) +
                      0.2f * std::sin(kTwoPi * f * 3.98f * t) * expDecay(t, 0.03f);
      s.samples[i] += v * expDecay(t, 0.12f) * attack(t, 0.002f);
    }
  }
  finish(s, 0.7f);
  return s;
}

Sound uiTap(int rate) {
  // A soft pop: a sine dropping an octave in a few milliseconds.
  Sound s = blank(0.07f, rate);
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    ph += (700.0f + 700.0f * expDecay(t, 0.008f)) * dt;
    s.samples[i] = std::sin(kTwoPi * ph) * expDecay(t, 0.018f) * attack(t, 0.001f);
  }
  finish(s, 0.55f);
  return s;
}

namespace {
// Notes played one after another with a plucked envelope; wave picks the timbre.
Sound melodic(const float* midi, int count, float step, float tau, float seconds, int rate, int wave) {
  Sound s = blank(seconds, rate);
  const float dt = 1.0f / static_cast<float>(rate);
  for (int k = 0; k < count; ++k) {
    // Note k rings on to the end of the buffer, so seconds must leave room after the last start:
    // four notes with a step of 0.075 put it at 0.225 s.
    const size_t start = static_cast<size_t>(static_cast<float>(k) * step * static_cast<float>(rate));
    const float f = midiHz(midi[k]);
    OnePoleLow lp;
    lp.set(2500, rate);
    float ph = 0;
    for (size_t i = start; i < s.frames(); ++i) {
      const float t = static_cast<float>(i - start) * dt;
      ph += f * dt;
      // Wave 0 is a plain triangle; other values give a low-passed square. The triangle starts at
      // -1, so without the short attack below each note would click.
      float v = wave == 0 ? tri(ph) : lp(sq(ph, 0.5f)) * 0.7f;
      v *= expDecay(t, tau) * attack(t, 0.004f);
      s.samples[i] += v;
    }
  }
  finish(s, 0.7f);
  return s;
}
}  // namespace

Sound grabSuccess(int rate) {
  const float notes[] = {72, 76, 79, 84};  // C E G C, rising
  return melodic(notes, 4, 0.075f, 0.12f, 0.55f, rate, 0);
}

Sound grabFail(int rate) {
  const float notes[] = {55, 50};  // a falling fourth, buzzy
  return melodic(notes, 2, 0.16f, 0.14f, 0.5f, rate, 1);
}

Sound bossRoar(int rate) {
  // A low growl: detuned saws with a wobbling pitch, roughened by noise, through a filter that
  // opens and closes like a mouth.
  Sound s = blank(1.5f, rate);
  Noise noise(71);
  Biquad lp;
  float p1 = 0, p2 = 0, p3 = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  const float len = s.seconds();
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    // This half sine peaks at 0.75 s and drives pitch, filter and loudness together, so the roar
    // swells and fades as one.
    const float shape = std::sin(kPi * std::min(1.0f, t / len));  // swell and fade
    const float f = 72.0f + 18.0f * shape + 4.0f * std::sin(kTwoPi * 6.5f * t) + 3.0f * noise();
    p1 += f * dt;
    // 1.2% above the first saw, so the two drift in and out of step; the third oscillator runs an
    // octave below.
    p2 += f * 1.012f * dt;
    p3 += f * 0.5f * dt;
    // Squaring the shape holds the filter nearly shut at both ends, with 250 Hz rising to 1650 in
    // the middle.
    if (i % 32 == 0) lp.lowpass(250.0f + 1400.0f * shape * shape, 3.0f, rate);
    const float growl = (saw(p1) + saw(p2) + 0.6f * sq(p3)) * (0.75f + 0.25f * noise());
    s.samples[i] = std::tanh(2.0f * lp(growl) * shape);
  }
  finish(s);
  return s;
}

// --- the boss street ---

Sound bossStomp(int rate) {
  // A heavy footfall: a sub thump with a short gravelly scrape.
  Sound s = blank(0.45f, rate);
  Noise noise(81);
  OnePoleLow lp;
  lp.set(900, rate);
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    // Drops from 92 Hz to 42 within a few hundredths of a second.
    ph += (42.0f + 50.0f * expDecay(t, 0.03f)) * dt;
    const float thump = std::sin(kTwoPi * ph) * expDecay(t, 0.12f) * attack(t, 0.003f);
    const float grit = lp(noise()) * expDecay(t, 0.05f);
    s.samples[i] = std::tanh(1.6f * thump + 0.8f * grit);
  }
  finish(s, 0.75f);
  return s;
}

Sound bossThrow(int rate) {
  // A grunt, then the whoosh of the zombie leaving the fist: band-passed noise sweeping up.
  Sound s = blank(0.9f, rate);
  Noise noise(83);
  Biquad bp, lp;
  float p1 = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    if (i % 32 == 0) {
      // The band stays at 300 Hz until 0.45 s and then climbs, reaching 2500 Hz at 0.8 s.
      bp.bandpass(300.0f + 2200.0f * std::min(1.0f, std::max(0.0f, (t - 0.45f) / 0.35f)), 2.0f, rate);
      lp.lowpass(700.0f, 2.0f, rate);
    }
    p1 += (95.0f - 30.0f * t) * dt;
    // The noise and the filter run even after the grunt has ended. Moving them inside the
    // condition would shift the noise sequence that the whoosh draws from.
    const float grunt = lp(saw(p1) * (0.7f + 0.3f * noise())) * (t < 0.45f ? std::sin(kPi * t / 0.45f) : 0.0f);
    // The whoosh starts 0.05 s before the grunt ends, so there is no hole between them, and it is
    // back at 0 when the buffer ends at 0.9 s.
    const float w = t > 0.4f ? std::sin(kPi * std::min(1.0f, (t - 0.4f) / 0.5f)) : 0.0f;
    s.samples[i] = std::tanh(1.4f * grunt + 1.8f * bp(noise()) * w);
  }
  finish(s, 0.8f);
  return s;
}

Sound bossHit(int rate) {
  // A meaty slap on a big body: a low knock and a wet smack.
  Sound s = blank(0.22f, rate);
  Noise noise(85);
  Biquad bp;
  bp.bandpass(1400.0f, 1.5f, rate);
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    ph += (120.0f + 160.0f * expDecay(t, 0.01f)) * dt;
    const float knock = std::sin(kTwoPi * ph) * expDecay(t, 0.05f);
    // The smack fades in half the time of the knock, leaving the low tone as the tail.
    const float smack = bp(noise()) * expDecay(t, 0.025f);
    s.samples[i] = std::tanh(1.2f * knock + 2.2f * smack);
  }
  finish(s, 0.7f);
  return s;
}

Sound bossBurst(int rate) {
  // The giant bursting: a deep blast, a long rumble and a wet, splattering tail.
  Sound s = blank(2.2f, rate);
  Noise noise(87);
  OnePoleLow lp1, lp2;
  lp1.set(300, rate);
  lp2.set(300, rate);
  Biquad splat;
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float n = noise();
    if (i % 32 == 0) splat.lowpass(400.0f + 3000.0f * expDecay(t, 0.15f), 5.0f, rate);
    ph += (30.0f + 70.0f * expDecay(t, 0.1f)) * dt;
    const float sub = std::sin(kTwoPi * ph) * expDecay(t, 0.6f);
    const float rumble = lp2(lp1(n)) * 7.0f * expDecay(t, 0.7f) * attack(t, 0.005f);
    // This gate swings between 1.0 and 0.2, 23 times a second, so the splatter pulses without
    // dropping out. It shares its noise sample with the rumble.
    const float wet = splat(n) * expDecay(t, 0.35f) * (0.6f + 0.4f * sq(t * 23.0f, 0.3f));
    s.samples[i] = std::tanh(1.1f * sub + 1.0f * rumble + 0.7f * wet);
  }
  finish(s);
  return s;
}

Sound tossedPop(int rate) {
  // The thrown zombie shot down in the air: a pop and a splash.
  Sound s = blank(0.4f, rate);
  Noise noise(89);
  Biquad lp;
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    if (i % 32 == 0) lp.lowpass(600.0f + 3500.0f * expDecay(t, 0.05f), 3.0f, rate);
    // The pop drops from 720 Hz to 220, and is gone well before the splash of noise.
    ph += (220.0f + 500.0f * expDecay(t, 0.015f)) * dt;
    s.samples[i] = std::tanh(0.9f * std::sin(kTwoPi * ph) * expDecay(t, 0.04f) + 1.3f * lp(noise()) * expDecay(t, 0.1f));
  }
  finish(s, 0.8f);
  return s;
}

Sound chestLand(int rate) {
  // A whoosh down onto the vehicle, a wooden thud at 0.45 s and a rattle of coins.
  Sound s = blank(0.9f, rate);
  Noise noise(91);
  Biquad bp;
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    if (i % 32 == 0) bp.bandpass(2500.0f - 2000.0f * std::min(1.0f, t / 0.45f), 1.8f, rate);
    const float whoosh = t < 0.45f ? bp(noise()) * std::sin(kPi * t / 0.45f) : 0.0f;
    float thud = 0, coins = 0;
    if (t >= 0.45f) {
      // u is the time since landing. The thud's phase and envelopes start from here, so they hit
      // at full level however long the whoosh lasted.
      const float u = t - 0.45f;
      ph += (70.0f + 90.0f * expDecay(u, 0.02f)) * dt;
      thud = std::sin(kTwoPi * ph) * expDecay(u, 0.09f);
      coins = std::sin(kTwoPi * 3100.0f * u) * expDecay(u, 0.05f) * (0.5f + 0.5f * sq(u * 31.0f, 0.2f));
    }
    s.samples[i] = std::tanh(0.8f * whoosh + 1.5f * thud + 0.25f * coins);
  }
  finish(s, 0.8f);
  return s;
}

Sound chestOpen(int rate) {
  // A creaking lid and a rising sparkle.
  Sound s = blank(1.0f, rate);
  Noise noise(93);
  Biquad bp;
  const float dt = 1.0f / static_cast<float>(rate);
  const float notes[] = {79, 83, 86, 91, 95};
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    // The narrow band wobbles between 200 and 800 Hz nine times a second, and its high q makes the
    // noise sound like a creak.
    if (i % 32 == 0) bp.bandpass(500.0f + 300.0f * std::sin(kTwoPi * 9.0f * t), 12.0f, rate);
    float v = t < 0.3f ? 1.5f * bp(noise()) * std::sin(kPi * t / 0.3f) : 0.0f;
    for (int k = 0; k < 5; ++k) {
      // The notes start at 0.2, 0.28, 0.36, 0.44 and 0.52 s, the first two while the lid still
      // creaks.
      const float start = 0.2f + 0.08f * static_cast<float>(k);
      if (t < start) continue;
      const float u = t - start, f = midiHz(notes[k]);
      v += 0.25f * std::sin(kTwoPi * f * u) * expDecay(u, 0.18f) * attack(u, 0.003f);
    }
    s.samples[i] = std::tanh(v);
  }
  finish(s, 0.7f);
  return s;
}

Sound carExplode(int rate) {
  // The vehicle going up: a crack, a fireball's roar and falling debris.
  Sound s = blank(1.8f, rate);
  Noise noise(95);
  OnePoleLow lp1, lp2, hp;
  lp1.set(500, rate);
  lp2.set(500, rate);
  hp.set(2500, rate);
  float ph = 0;
  const float dt = 1.0f / static_cast<float>(rate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float n = noise();
    // hp is a low-pass here; taking its output away from the noise is what leaves the high part.
    const float crack = (n - hp(n)) * expDecay(t, 0.04f);
    const float roar = lp2(lp1(n)) * 6.0f * expDecay(t, 0.5f) * attack(t, 0.01f);
    ph += (34.0f + 80.0f * expDecay(t, 0.06f)) * dt;
    const float sub = std::sin(kTwoPi * ph) * expDecay(t, 0.45f);
    // From 0.5 s on, the gate lets bursts of about 6 ms through, 13 times a second, like pieces
    // hitting the ground.
    const float debris = t > 0.5f ? 0.15f * n * (sq(t * 13.0f, 0.08f) * 0.5f + 0.5f) * expDecay(t - 0.5f, 0.4f) : 0.0f;
    s.samples[i] = std::tanh(0.7f * crack + 1.1f * roar + 0.9f * sub + debris);
  }
  finish(s);
  return s;
}

Sound crowdCheer(int rate) {
  // Three voices whooping over a bed of clapping.
  Sound s = blank(1.6f, rate);
  Noise noise(97);
  Biquad bp;
  bp.bandpass(2000.0f, 0.9f, rate);
  const float dt = 1.0f / static_cast<float>(rate);
  const float base[3] = {330.0f, 415.0f, 262.0f};
  float ph[3] = {0, 0, 0};
  for (size_t i = 0; i < s.frames(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float env = std::sin(kPi * std::min(1.0f, t / s.seconds()));
    float v = 0;
    for (int k = 0; k < 3; ++k) {
      const float start = 0.08f * static_cast<float>(k);
      if (t < start) continue;
      const float u = t - start;
      // Each voice slides up by 35% over a third of a second, so 330 Hz becomes about 446, and
      // then wavers by 2%.
      ph[k] += base[k] * (1.0f + 0.35f * std::min(1.0f, u * 3.0f) + 0.02f * std::sin(kTwoPi * 6.0f * u)) * dt;
      v += 0.18f * (tri(ph[k]) + 0.3f * tri(2.0f * ph[k])) * std::min(1.0f, u * 8.0f);
    }
    // The noise added to the gate's phase scatters the edges of the claps, which would otherwise
    // beat like a machine.
    const float clap = bp(noise()) * (0.5f + 0.5f * sq(t * 7.3f + 0.3f * noise(), 0.15f));
    s.samples[i] = std::tanh(env * (v + 0.5f * clap));
  }
  finish(s, 0.6f);
  return s;
}

// Builds the loop bar by bar and then lays the melody over it. Claps and hats draw from one noise
// generator, so the order of the add calls decides what each of them sounds like.
Sound music(int rate) {
  const float beat = 60.0f / kMusicBpm;
  const float bar = beat * 4;
  Sound s = blank(bar * kMusicBars, rate, 2);
  const size_t frames = s.frames();
  const float dt = 1.0f / static_cast<float>(rate);
  Noise noise(81);

  // Adds a voice at time `at` for `len` seconds; writes wrap around the loop.
  auto add = [&](float at, float len, float panL, float panR, auto&& voice) {
    const size_t start = static_cast<size_t>(at * static_cast<float>(rate));
    const size_t n = static_cast<size_t>(len * static_cast<float>(rate));
    for (size_t k = 0; k < n; ++k) {
      const float v = voice(static_cast<float>(k) * dt);
      // A tail that runs past the end lands at the start, where it is heard when the loop comes
      // round. The last pad, for one, spills 0.6 s into the first bar.
      const size_t i = (start + k) % frames;
      s.samples[2 * i] += v * panL;
      s.samples[2 * i + 1] += v * panR;
    }
  };

  // i - VI - III - VII, twice, the second time turning to V to lead back home.
  struct Chord {
    float root;  // bass note
    float notes[3];
  };
  // Notes are MIDI numbers. There are eight chords, and the melody below also names bars 0 to 7,
  // so a larger kMusicBars would need more of both: missing chords would be filled with note 0.
  const Chord chords[kMusicBars] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {60, 64, 67}}, {43, {59, 62, 67}},
                                    {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}, {40, {56, 59, 64}}};

  for (int b = 0; b < kMusicBars; ++b) {
    const Chord& c = chords[b];
    const float t0 = static_cast<float>(b) * bar;
    // Pad: soft detuned triangles, a touch wider on each side.
    for (int k = 0; k < 3; ++k) {
      const float f = midiHz(c.notes[k]);
      // The three notes spread across the stereo field, from 0.8 left and 0.5 right to the
      // reverse. The extra 0.6 s lets a chord fade under the next one.
      add(t0, bar + 0.6f, 0.8f - 0.15f * static_cast<float>(k), 0.5f + 0.15f * static_cast<float>(k),
          [&, f](float t) {
            const float env = attack(t, 0.35f) * (t < bar ? 1.0f : expDecay(t - bar, 0.2f));
            return 0.05f * (tri(f * t) + tri(f * 1.004f * t)) * env;
          });
    }
    // Bass: eighth-note pulse on the root.
    for (int e = 0; e < 8; ++e) {
      const float f = midiHz(c.root);
      add(t0 + static_cast<float>(e) * beat * 0.5f, beat * 0.5f, 0.8f, 0.8f, [f, beat](float t) {
        // The last factor brings the note to 0 over its final sixtieth of a second, so the next
        // eighth starts without a click.
        const float env = attack(t, 0.005f) * expDecay(t, 0.16f) * std::min(1.0f, (beat * 0.5f - t) * 60.0f);
        return 0.22f * (0.7f * std::sin(kTwoPi * f * t) + 0.3f * saw(f * t)) * env;
      });
    }
    // Arpeggio: sixteenths over the chord, up and down, quiet and plucked.
    const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int q = 0; q < 16; ++q) {
      // The order table is walked twice per bar, an octave above the pad.
      const float f = midiHz(c.notes[order[q % 8]] + 12);
      const float pan = (q % 2) ? 0.35f : 0.65f;
      add(t0 + static_cast<float>(q) * beat * 0.25f, beat * 0.5f, pan, 1.0f - pan, [f](float t) {
        return 0.045f * sq(f * t, 0.25f) * expDecay(t, 0.06f) * attack(t, 0.002f);
      });
    }
    // Drums: kick on 1 and 3, a soft clap on 2 and 4, hats on the offbeats.
    for (int k = 0; k < 4; ++k) {
      const float at = t0 + static_cast<float>(k) * beat;
      if (k % 2 == 0) {
        add(at, 0.3f, 0.9f, 0.9f, [](float t) {
          // The phase is the integral of 50 + 64 * exp(-t / 0.025), written out in full because
          // this voice is a function of t alone and keeps no running sum.
          const float ph = 50.0f * t + 1.6f * (1.0f - std::exp(-t / 0.025f));  // 114 Hz falling to 50 Hz
          return 0.45f * std::sin(kTwoPi * ph) * expDecay(t, 0.09f);
        });
      } else {
        add(at, 0.2f, 0.6f, 0.7f, [&noise](float t) { return 0.08f * noise() * expDecay(t, 0.05f); });
      }
      // last lives inside the lambda, and add takes the voice by reference, so it survives from
      // sample to sample; each new hat starts again from 0.
      add(at + beat * 0.5f, 0.08f, 0.45f, 0.6f, [&noise, last = 0.0f](float t) mutable {
        const float n = noise();
        const float hp = n - last;  // a crude high-pass keeps hats bright
        last = n;
        return 0.05f * hp * expDecay(t, 0.018f);
      });
    }
  }
  // Melody: (bar, beat, beats, note).
  const float melody[][4] = {{0, 0, 1.5f, 76}, {0, 1.5f, 0.5f, 74}, {0, 2, 2, 72},  {1, 0, 1, 72},
                             {1, 1, 1, 69},    {1, 2, 2, 72},       {2, 0, 1.5f, 67}, {2, 1.5f, 0.5f, 69},
                             {2, 2, 1, 72},    {2, 3, 1, 76},       {3, 0, 3, 74},  {3, 3, 1, 71},
                             {4, 0, 1.5f, 76}, {4, 1.5f, 0.5f, 79}, {4, 2, 2, 81},  {5, 0, 1, 79},
                             {5, 1, 1, 77},    {5, 2, 2, 76},       {6, 0, 1, 74},  {6, 1, 1, 71},
                             {6, 2, 2, 74},    {7, 0, 2, 71},       {7, 2, 2, 68}};
  for (auto& m : melody) {
    const float f = midiHz(m[3]);
    const float len = m[2] * beat;
    add(m[0] * bar + m[1] * beat, len + 0.4f, 0.6f, 0.55f, [f, len](float t) {
      const float vib = 1.0f + 0.004f * std::sin(kTwoPi * 5.0f * t) * std::min(1.0f, t * 3.0f);
      // The level sinks from 1 to 0.7 while the note is held, and the release starts from that
      // same 0.7, so there is no step between them.
      const float env = attack(t, 0.02f) * (t < len ? 1.0f - 0.3f * std::min(1.0f, t / len) : 0.7f * expDecay(t - len, 0.1f));
      const float ph = f * vib * t;
      return 0.09f * (std::sin(kTwoPi * ph) + 0.3f * tri(2.0f * ph)) * env;
    });
  }
  // Gentle headroom; no end fades, the loop must stay seamless.
  const float p = s.peak();
  // Only a loud mix is scaled: a peak of 1.6 is halved, while one of 0.5 stays as it is.
  if (p > 0.8f)
    for (float& v : s.samples) v *= 0.8f / p;
  return s;
}

}  // namespace synth

const char* gunShotName(GunFamily f) {
  switch (f) {
    case GunFamily::Pistol: return "shot_pistol";
    case GunFamily::Smg: return "shot_smg";
    case GunFamily::Rifle: return "shot_rifle";
    case GunFamily::Shotgun: return "shot_shotgun";
    case GunFamily::Laser: return "shot_laser";
  }
  // A value outside the enum falls back to a name that makeSoundEffects does provide.
  return "shot_pistol";
}

std::vector<NamedSound> makeSoundEffects(int rate) {
  std::vector<NamedSound> out;
  // A new gun family has to be added to this list by hand, as well as to the switches in gunShot
  // and gunShotName.
  for (GunFamily f : {GunFamily::Pistol, GunFamily::Smg, GunFamily::Rifle, GunFamily::Shotgun, GunFamily::Laser})
    out.push_back({gunShotName(f), synth::gunShot(f, rate)});
  out.push_back({"reload", synth::reload(rate)});
  out.push_back({"empty", synth::emptyClick(rate)});
  out.push_back({"zombie_hit", synth::zombieHit(rate)});
  out.push_back({"zombie_burst", synth::zombieBurst(rate)});
  out.push_back({"grenade", synth::grenadeBlast(rate)});
  out.push_back({"coins", synth::coins(rate)});
  out.push_back({"ui_tap", synth::uiTap(rate)});
  out.push_back({"grab_success", synth::grabSuccess(rate)});
  out.push_back({"grab_fail", synth::grabFail(rate)});
  out.push_back({"boss_roar", synth::bossRoar(rate)});
  out.push_back({"boss_stomp", synth::bossStomp(rate)});
  out.push_back({"boss_throw", synth::bossThrow(rate)});
  out.push_back({"boss_hit", synth::bossHit(rate)});
  out.push_back({"boss_burst", synth::bossBurst(rate)});
  out.push_back({"tossed_pop", synth::tossedPop(rate)});
  out.push_back({"chest_land", synth::chestLand(rate)});
  out.push_back({"chest_open", synth::chestOpen(rate)});
  out.push_back({"car_explode", synth::carExplode(rate)});
  out.push_back({"crowd_cheer", synth::crowdCheer(rate)});
  return out;
}

// Reads the input at steps of pitch frames and interpolates between neighbours, so pitch 2 halves
// the length and raises the sound an octave. out must not be the same object as in, because it is
// resized before the input is read.
void resample(const Sound& in, float pitch, Sound& out) {
  out.sampleRate = in.sampleRate;
  out.channels = in.channels;
  const size_t ch = static_cast<size_t>(std::max(1, in.channels));
  const size_t n = in.frames();
  if (pitch <= 0 || n == 0) {
    out.samples.clear();
    return;
  }
  const size_t m = static_cast<size_t>(std::floor(static_cast<double>(n) / pitch));
  out.samples.resize(m * ch);
  for (size_t i = 0; i < m; ++i) {
    // At pitch 0.5, output frame 3 lies at 1.5 and becomes the mean of input frames 1 and 2.
    // Double keeps that fraction exact enough in long sounds.
    const double pos = static_cast<double>(i) * pitch;
    const size_t i0 = std::min(n - 1, static_cast<size_t>(pos));
    // Positions past the last frame repeat it instead of reading beyond the buffer.
    const size_t i1 = std::min(n - 1, i0 + 1);
    const float f = static_cast<float>(pos - static_cast<double>(i0));
    for (size_t c = 0; c < ch; ++c)
      out.samples[i * ch + c] = in.samples[i0 * ch + c] * (1 - f) + in.samples[i1 * ch + c] * f;
  }
}

void limitPeak(Sound& s, float peak) {
  const float p = s.peak();
  if (p > peak && p > 0)
    for (float& v : s.samples) v *= peak / p;
}

void toS16(const Sound& in, int channels, std::vector<int16_t>& out) {
  const size_t n = in.frames();
  const size_t oc = static_cast<size_t>(std::max(1, channels));
  const size_t ic = static_cast<size_t>(std::max(1, in.channels));
  out.resize(n * oc);
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < oc; ++c) {
      // Missing channels repeat the last input channel, so mono fills both sides of stereo. Going
      // from stereo to mono keeps only the first channel and does not mix the two.
      const float v = in.samples[i * ic + std::min(c, ic - 1)];
      // Clamping comes first because a sample such as 1.5 would scale to about 49150, which does
      // not fit in 16 bits. The result stays within -32767 and 32767.
      out[i * oc + c] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
}

}  // namespace sr::platform
