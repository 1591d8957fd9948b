/*
 * Simulates particles on the CPU. play() reseeds the generator, rewinds the clock and emits what
 * is due; from then on ParticleStep calls simulate() for each registered system that is active. A
 * step first ages and moves the live particles, then advances the clock and emits bursts and the
 * steady rate through spawn(). Both spawning paths stop at maxParticles, the amount of storage
 * play() reserves. Colour and size over life are not stored but worked out from age on request.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// A copy gets the settings, not the live particles or the playing state.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ComponentT<ParticleSystem>(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startDelay(o.startDelay),
      lifetime(o.lifetime),
      speed(o.speed),
      size(o.size),
      rotation(o.rotation),
      spin(o.spin),
      colorA(o.colorA),
      colorB(o.colorB),
      palette(o.palette),
      endColor(o.endColor),
      endSize(o.endSize),
      acceleration(o.acceleration),
      drag(o.drag),
      rate(o.rate),
      bursts(o.bursts),
      shape(o.shape),
      radius(o.radius),
      coneAngle(o.coneAngle),
      boxSize(o.boxSize),
      space(o.space),
      maxParticles(o.maxParticles),
      look(o.look),
      additive(o.additive),
      stretch(o.stretch),
      deathBurst(o.deathBurst),
      deathSpeed(o.deathSpeed),
      deathLifetime(o.deathLifetime),
      deathSize(o.deathSize) {}

void ParticleSystem::awake() { world().system<ParticleStep>().add(*this); }

void ParticleStep::add(ParticleSystem& p) {
  // An index of 0 or more means already listed, so adding twice has no effect.
  if (p.stepIndex_ >= 0) return;
  p.stepIndex_ = static_cast<int>(systems_.size());
  systems_.push_back(&p);
}

void ParticleStep::remove(ParticleSystem& p) {
  if (p.stepIndex_ < 0) return;
  const size_t i = static_cast<size_t>(p.stepIndex_);
  // The last system fills the gap, so removal takes constant time but does not keep the order. The
  // index of p is cleared last because p may itself be the back element, whose index was just
  // rewritten.
  systems_[i] = systems_.back();
  systems_[i]->stepIndex_ = static_cast<int>(i);
  systems_.pop_back();
  p.stepIndex_ = -1;
}

void ParticleStep::componentDestroyed(Component& c) {
  // systems_ holds plain pointers it does not own, so a destroyed system must leave before the
  // next animate().
  if (auto* p = dynamic_cast<ParticleSystem*>(&c)) remove(*p);
}

void ParticleStep::animate(World&, float dt) {
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i]->isActiveAndEnabled()) systems_[i]->simulate(dt);
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  // One draw from the game's source seeds this system, so replays stay exact.
  rng_.reseed(random().next());
  particles_.clear();
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  // simulate() walks the bursts with a cursor and stops at the first one still in the future, so
  // they must be in time order.
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // The delay is negative time: with startDelay 0.5 the clock starts at -0.5 and nothing is
  // emitted until it reaches 0.
  time_ = -startDelay;
  emitCarry_ = 0;
  nextBurst_ = 0;
  // Must be set before the simulate(0) below, which otherwise returns before emitting.
  playing_ = true;
  // Bursts at time 0 come out at once, so a burst played and drawn in the same frame shows.
  simulate(0);
}

void ParticleSystem::stop(bool clearAll) {
  playing_ = false;
  if (clearAll) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  // A system that has never played has no storage reserved yet.
  if (particles_.capacity() < static_cast<size_t>(maxParticles))
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  spawn(count);
}

vec3 ParticleSystem::randomUnit() {
  // Uniform on the sphere.
  const float z = rng_.range(-1.0f, 1.0f);
  const float a = rng_.range(0.0f, 2.0f * kPi);
  // On a sphere the height of a uniform point is itself uniform, so z is drawn directly and r is
  // the circle's radius at that height: z 0.6 gives r 0.8. The max guards the root against
  // rounding below zero.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return vec3(r * std::cos(a), z, r * std::sin(a));
}

void ParticleSystem::spawn(int count) {
  const bool world = space == SimulationSpace::World && object();
  // Without a matrix, in local space, particles stay relative to the object and follow it.
  const mat4* m = world ? &object()->localToWorld() : nullptr;
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(maxParticles); ++i) {
    vec3 pos(0), dir(0, 1, 0);
    switch (shape) {
      case EmitShape::Point:
        dir = randomUnit();
        break;
      case EmitShape::Sphere:
        dir = randomUnit();
        // The cube root spreads points evenly through the volume: a draw of 0.125 gives half the
        // radius, and that inner ball holds an eighth of the volume.
        pos = dir * radius * std::cbrt(rng_.value());
        break;
      case EmitShape::Hemisphere:
        dir = randomUnit();
        // Folding the lower half upwards keeps the directions uniform.
        dir.y = std::abs(dir.y);
        pos = dir * radius * std::cbrt(rng_.value());
        break;
      case EmitShape::Cone: {
        // Directions within coneAngle of +Y, from a disc of the given radius.
        const float cosMax = std::cos(coneAngle * kDegToRad);
        // Drawing the cosine rather than the angle keeps directions uniform over the cap;
        // coneAngle 60 draws cz from 0.5 to 1.
        const float cz = rng_.range(cosMax, 1.0f);
        const float a = rng_.range(0.0f, 2.0f * kPi);
        const float s = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        dir = vec3(s * std::cos(a), cz, s * std::sin(a));
        // The square root evens out the disc's area: a draw of 0.25 gives half the radius. Reusing
        // the angle a makes particles lean outwards from where they start.
        const float rr = radius * std::sqrt(rng_.value());
        pos = vec3(std::cos(a) * rr, 0, std::sin(a) * rr);
        break;
      }
      case EmitShape::Box:
        pos = vec3(rng_.range(-0.5f, 0.5f), rng_.range(-0.5f, 0.5f), rng_.range(-0.5f, 0.5f)) * boxSize;
        dir = randomUnit();
        break;
    }
    Particle p;
    p.position = pos;
    p.velocity = dir * pick(speed);
    if (m) {
      p.position = vec3(*m * vec4(pos, 1));
      // The w of 0 leaves out the object's translation but still applies its rotation and scale to
      // the velocity.
      p.velocity = vec3(*m * vec4(p.velocity, 0));
    }
    if (!palette.empty())
      p.color = palette[static_cast<size_t>(rng_.range(0, static_cast<int32_t>(palette.size())))];
    else
      p.color = glm::mix(colorA, colorB, rng_.value());
    p.size = pick(size);
    // colorOf() and sizeOf() divide by lifetime, so it must stay above zero.
    p.lifetime = std::max(1e-3f, pick(lifetime));
    p.rotation = pick(rotation);
    // The random sign makes particles turn both ways from a positive range.
    p.spin = pick(spin) * (rng_.value() < 0.5f ? -1.0f : 1.0f);
    particles_.push_back(p);
  }
}

void ParticleSystem::spawnDeathBurst(const Particle& parent) {
  for (int i = 0; i < deathBurst && particles_.size() < static_cast<size_t>(maxParticles); ++i) {
    Particle p;
    p.position = parent.position;
    // Children inherit a fifth of the parent's motion: a rocket at 10 units per second adds 2.
    p.velocity = randomUnit() * pick(deathSpeed) + parent.velocity * 0.2f;
    p.color = parent.color;
    p.size = deathSize;
    p.lifetime = std::max(1e-3f, pick(deathLifetime));
    p.rotation = 0;
    p.spin = 0;
    // simulate() bursts only generation 0, so this keeps children from bursting in turn.
    p.generation = 1;
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the living first, so newborns of this step start at age 0.
  const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Copied because the slot is overwritten next and spawnDeathBurst() appends to the same
      // vector, so a reference would not stay good.
      const Particle dead = p;
      // The last particle takes the slot, so i does not advance and the moved one is handled next.
      particles_[i] = particles_.back();
      particles_.pop_back();
      if (deathBurst > 0 && dead.generation == 0) spawnDeathBurst(dead);
      continue;
    }
    // A drag of 2 over a 0.1 s step keeps 0.8 of the velocity. keep bottoms out at 0, so a long
    // step halts a particle instead of reversing it.
    p.velocity = (p.velocity + acceleration * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  // After stop() the live particles still age and move above; only the clock and emission halt
  // here.
  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  if (time_ < 0) return;
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) spawn(bursts[nextBurst_++].count);
  if (rate > 0) {
    // Time before 0 does not count, and the fraction is carried over: rate 100 at 60 frames per
    // second gives 1.67, so 1 comes out and 0.67 waits; the next step reaches 2.33 and emits 2.
    emitCarry_ += rate * (time_ - std::max(before, 0.0f));
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    spawn(n);
  }
  if (time_ >= duration) {
    // The duration test keeps fmod from dividing by zero. With duration 1, a clock of 1.02 wraps
    // to 0.02, so the overshoot is not lost.
    if (looping && duration > 0) {
      time_ = std::fmod(time_, duration);
      nextBurst_ = 0;
      // Bursts of the new loop that are already due.
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) spawn(bursts[nextBurst_++].count);
    } else {
      playing_ = false;
    }
  }
}

// endColor multiplies the birth colour instead of replacing it, so an end of (1, 1, 1, 0) fades
// the alpha and keeps the hue.
vec4 ParticleSystem::colorOf(const Particle& p) const {
  const float t = clamp01(p.age / p.lifetime);
  // Death-burst particles always fade out.
  const vec4 end = p.generation ? vec4(vec3(endColor), 0.0f) : endColor;
  return p.color * glm::mix(vec4(1), end, t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = clamp01(p.age / p.lifetime);
  // Born at 0.35 with endSize 2.6, a particle halfway through its life is 0.35 * 1.8 = 0.63.
  return p.size * lerp(1.0f, endSize, t);
}

// Changes settings only; live particles and the clock stay as they are until play(). The resets
// come first so that a palette or deathBurst from an earlier preset does not carry over.
void ParticleSystem::applyPreset(ParticlePreset preset, const vec4& tint) {
  bursts.clear();
  palette.clear();
  rate = 0;
  looping = false;
  startDelay = 0;
  deathBurst = 0;
  rotation = vec2(0);
  spin = vec2(0);
  additive = false;
  space = SimulationSpace::World;
  switch (preset) {
    case ParticlePreset::Burst:  // a splat of chunky drops
      duration = 0.8f;
      bursts.push_back({0, 26});
      shape = EmitShape::Sphere;
      radius = 0.15f;
      speed = {2.0f, 5.5f};
      lifetime = {0.35f, 0.7f};
      size = {0.10f, 0.22f};
      endSize = 0.3f;
      endColor = vec4(1, 1, 1, 0.6f);
      acceleration = {0, -12.0f, 0};
      drag = 1.0f;
      look = ParticleLook::Square;
      spin = {90, 360};
      colorA = tint;
      colorB = tint * vec4(0.7f, 0.7f, 0.7f, 1);
      maxParticles = 40;
      break;
    case ParticlePreset::Sparks:
      duration = 0.4f;
      bursts.push_back({0, 18});
      shape = EmitShape::Cone;
      coneAngle = 35;
      radius = 0.02f;
      speed = {4.0f, 10.0f};
      lifetime = {0.12f, 0.32f};
      size = {0.025f, 0.045f};
      endSize = 0.5f;
      endColor = vec4(1, 0.5f, 0.2f, 0);
      acceleration = {0, -8.0f, 0};
      drag = 2.0f;
      look = ParticleLook::Spark;
      stretch = 0.035f;
      additive = true;
      colorA = tint * vec4(1.0f, 0.95f, 0.7f, 1);
      colorB = tint * vec4(1.0f, 0.7f, 0.3f, 1);
      maxParticles = 30;
      break;
    case ParticlePreset::Smoke:
      duration = 1.0f;
      looping = true;
      // At 10 per second and at most 2.2 s of life about 22 are alive at once, well under the cap
      // of 40.
      rate = 10;
      shape = EmitShape::Sphere;
      radius = 0.25f;
      speed = {0.2f, 0.6f};
      lifetime = {1.4f, 2.2f};
      size = {0.35f, 0.6f};
      endSize = 2.6f;
      endColor = vec4(1, 1, 1, 0);
      acceleration = {0, 0.7f, 0};
      drag = 0.6f;
      look = ParticleLook::Round;
      rotation = {0, 360};
      colorA = tint * vec4(0.55f, 0.52f, 0.5f, 0.55f);
      colorB = tint * vec4(0.35f, 0.33f, 0.33f, 0.45f);
      maxParticles = 40;
      break;
    case ParticlePreset::Confetti:
      duration = 0.2f;
      bursts.push_back({0, 90});
      shape = EmitShape::Cone;
      coneAngle = 35;
      radius = 0.2f;
      speed = {5.0f, 9.5f};
      lifetime = {2.0f, 3.2f};
      size = {0.07f, 0.12f};
      endSize = 1.0f;
      endColor = vec4(1, 1, 1, 0.0f);
      acceleration = {0, -5.0f, 0};
      drag = 1.6f;
      look = ParticleLook::Confetti;
      rotation = {0, 360};
      spin = {240, 720};
      // spawn() prefers a filled palette, so colorA and colorB need no values here.
      palette = {vec4(1.0f, 0.33f, 0.36f, 1), vec4(1.0f, 0.8f, 0.2f, 1), vec4(0.27f, 0.8f, 0.45f, 1),
                 vec4(0.25f, 0.6f, 1.0f, 1), vec4(0.85f, 0.45f, 1.0f, 1)};
      for (auto& c : palette) c *= tint;
      maxParticles = 100;
      break;
    case ParticlePreset::Fireworks:
      duration = 1.6f;
      bursts = {{0, 2}, {0.35f, 2}, {0.8f, 2}};
      shape = EmitShape::Cone;
      coneAngle = 18;
      radius = 0.3f;
      speed = {9.0f, 12.0f};
      lifetime = {0.8f, 1.1f};
      size = {0.06f, 0.08f};
      endSize = 1.0f;
      // Rockets keep their full colour until they burst; colorOf() fades their children
      // regardless.
      endColor = vec4(1, 1, 1, 1);
      acceleration = {0, -6.0f, 0};
      drag = 0.3f;
      look = ParticleLook::Spark;
      stretch = 0.03f;
      additive = true;
      deathBurst = 36;
      deathSpeed = {3.0f, 5.0f};
      deathLifetime = {0.7f, 1.2f};
      deathSize = 0.07f;
      palette = {vec4(1.0f, 0.45f, 0.35f, 1), vec4(1.0f, 0.85f, 0.35f, 1), vec4(0.45f, 0.9f, 1.0f, 1),
                 vec4(0.75f, 0.55f, 1.0f, 1)};
      for (auto& c : palette) c *= tint;
      // Room for the worst case: three bursts of 2 rockets plus 36 children from each, 222 in all.
      maxParticles = 6 + 6 * 36;
      break;
  }
}

}  // namespace eng
