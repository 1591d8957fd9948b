#pragma once
// The one seedable random source. Everything random in the game draws from here, so a seed
// plus the same inputs replays exactly. Integer ranges exclude the upper bound; real ranges
// include both ends.
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eedULL) { reseed(seed); }

  void reseed(uint64_t seed) {
    // splitmix64 spreads any seed (even 0) over the whole state.
    uint64_t z = seed;
    for (auto& s : state_) {
      z += 0x9e3779b97f4a7c15ULL;
      uint64_t x = z;
      x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
      x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
      s = x ^ (x >> 31);
    }
  }

  // xoshiro256**
  uint64_t next() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
  }

  // Integer in [lo, hi); returns lo when the range is empty.
  int32_t range(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int32_t>(lo + static_cast<int64_t>(bounded(span)));
  }

  // Real in [lo, hi], both ends reachable.
  float range(float lo, float hi) {
    const double u = static_cast<double>(next() >> 11) * (1.0 / 9007199254740991.0);  // [0,1]
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
  }

  // Real in [0, 1].
  float value() { return range(0.0f, 1.0f); }

  struct State {
    uint64_t s[4];
  };
  State state() const { return {{state_[0], state_[1], state_[2], state_[3]}}; }
  void setState(const State& st) {
    for (int i = 0; i < 4; ++i) state_[i] = st.s[i];
  }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // Unbiased integer in [0, span) by rejection (Lemire).
  uint64_t bounded(uint64_t span) {
    __uint128_t m = static_cast<__uint128_t>(next()) * span;
    uint64_t low = static_cast<uint64_t>(m);
    if (low < span) {
      const uint64_t threshold = -span % span;
      while (low < threshold) {
        m = static_cast<__uint128_t>(next()) * span;
        low = static_cast<uint64_t>(m);
      }
    }
    return static_cast<uint64_t>(m >> 64);
  }
  uint64_t state_[4];
};

// The process-wide source. The app seeds it from --seed at start.
Random& random();

}  // namespace eng
