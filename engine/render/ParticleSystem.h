#pragma once
// CPU particles simulated in game time, so a headless run and a windowed run see the same
// particles. Storage is reserved when the system plays; stepping allocates nothing.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"

namespace eng {

enum class EmitShape : uint8_t { Point, Sphere, Hemisphere, Cone, Box };
// How the renderer draws a particle.
enum class ParticleLook : uint8_t {
  Round,     // soft disc facing the camera
  Square,    // flat chip facing the camera
  Spark,     // stretched along its velocity
  Confetti,  // tumbling paper: a square that flips as it spins
};
enum class SimulationSpace : uint8_t { Local, World };
enum class ParticlePreset : uint8_t { Burst, Sparks, Smoke, Confetti, Fireworks };

struct Particle {
  vec3 position{0};  // in the system's simulation space
  vec3 velocity{0};
  vec4 color{1};  // at birth
  float size = 0.1f;  // at birth
  float age = 0;
  float lifetime = 1;
  float rotation = 0;  // degrees
  float spin = 0;      // degrees per second
  uint8_t generation = 0;  // 1 for particles born from a death burst
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
};

class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";

  ParticleSystem() = default;
  explicit ParticleSystem(ParticlePreset p, const vec4& tint = vec4(1)) { applyPreset(p, tint); }
  ParticleSystem(const ParticleSystem& o);

  // --- timing ---
  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;  // plays each time it is enabled
  float startDelay = 0;

  // --- each particle at birth: ranges are [min, max] ---
  vec2 lifetime{0.5f, 1.0f};
  vec2 speed{1.0f, 3.0f};
  vec2 size{0.1f, 0.2f};
  vec2 rotation{0, 0};  // degrees
  vec2 spin{0, 0};      // degrees per second
  vec4 colorA{1};       // a colour between A and B, unless the palette has entries
  vec4 colorB{1};
  std::vector<vec4> palette;

  // --- over its life ---
  vec4 endColor{1, 1, 1, 0};  // multiplier reached at death
  float endSize = 1.0f;       // size multiplier reached at death
  vec3 acceleration{0, -9.81f, 0};
  float drag = 0;  // share of speed lost per second

  // --- emission ---
  float rate = 0;  // per second while emitting
  std::vector<ParticleBurst> bursts;
  EmitShape shape = EmitShape::Sphere;
  float radius = 0.1f;       // sphere, hemisphere, cone base
  float coneAngle = 25.0f;   // half angle around local +Y
  vec3 boxSize{1};
  SimulationSpace space = SimulationSpace::Local;
  int maxParticles = 200;

  // --- look ---
  ParticleLook look = ParticleLook::Round;
  bool additive = false;
  float stretch = 0.05f;  // sparks: length per unit of speed

  // --- a second burst where each first-generation particle dies (fireworks) ---
  int deathBurst = 0;
  vec2 deathSpeed{2, 4};
  vec2 deathLifetime{0.6f, 1.0f};
  float deathSize = 0.08f;

  // --- control ---
  // Restarts from the beginning (clears live particles).
  void play();
  // Stops emitting; live particles finish unless clear.
  void stop(bool clear = false);
  void clear();
  // Emits count particles now, whether playing or not.
  void emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  float time() const { return time_; }

  std::span<const Particle> particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Colour and size now, from birth values and the life fraction.
  vec4 colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  // Advances by dt game seconds; the particle step calls it in the animate phase.
  void simulate(float dt);

  void applyPreset(ParticlePreset preset, const vec4& tint = vec4(1));

  void awake() override;
  void onEnable() override;

  void describe(Describer& d) override {
    d.field("duration", duration);
    d.field("looping", looping);
    d.field("playOnAwake", playOnAwake);
    d.field("rate", rate);
    d.field("maxParticles", maxParticles);
    d.field("colorA", colorA);
    d.field("colorB", colorB);
    d.op("Play", &ParticleSystem::playOp);
    d.op("Stop", &ParticleSystem::stopOp);
  }

 private:
  void playOp() { play(); }
  void stopOp() { stop(); }
  void spawn(int count);
  void spawnDeathBurst(const Particle& parent);
  float pick(const vec2& range) { return rng_.range(range.x, range.y); }
  vec3 randomUnit();

  std::vector<Particle> particles_;
  Random rng_;
  float time_ = 0;
  float emitCarry_ = 0;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  int stepIndex_ = -1;  // place in the particle step's list
  friend class ParticleStep;
};

// Steps every active and enabled particle system once per frame in the animate phase, with the
// scaled frame time, so headless and windowed runs see the same particles.
class ParticleStep : public System {
 public:
  explicit ParticleStep(World&) {}
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  size_t count() const { return systems_.size(); }
  void animate(World&, float dt) override;
  void componentDestroyed(Component& c) override;

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace eng
