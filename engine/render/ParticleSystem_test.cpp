/*
 * Runs particle systems inside a small World, frame by frame, and checks emission counts,
 * lifetimes, restart, repeatability and registration with ParticleStep. Adding a system plays it
 * at once, since playOnAwake defaults to true. Tests that change settings after adding therefore
 * call play() again to start from the new values.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ParticleSystem, PresetsBurstAndDieOnTheirOwn) {
  // Smoke is left out because it loops and would never end on its own.
  const ParticlePreset presets[] = {ParticlePreset::Burst, ParticlePreset::Sparks, ParticlePreset::Confetti,
                                    ParticlePreset::Fireworks};
  for (ParticlePreset pr : presets) {
    SCOPED_TRACE(static_cast<int>(pr));
    World w;
    auto* ps = w.create("fx")->add<ParticleSystem>(pr);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0) << "the first burst is out at once";
    const size_t cap = ps->particles().size() ? static_cast<size_t>(ps->maxParticles) : 0;
    // Taken after play() has reserved the storage, so a later change of address would mean a
    // reallocation.
    const Particle* storage = ps->particles().data();
    int peak = 0;
    // Six seconds outlast the slowest preset here: Confetti emits at 0 and lives at most 3.2 s,
    // and Fireworks needs up to 0.8 + 1.1 + 1.2 = 3.1 s.
    for (int f = 0; f < 60 * 6; ++f) {
      w.frame(kFrame);
      peak = std::max(peak, ps->particleCount());
      ASSERT_LE(ps->particleCount(), ps->maxParticles);
    }
    EXPECT_EQ(ps->particles().data(), storage) << "stepping never reallocates";
    EXPECT_GE(cap, static_cast<size_t>(peak));
    EXPECT_FALSE(ps->isAlive()) << "a one-shot effect ends";
  }
}

TEST(ParticleSystem, FireworksBurstWhereRocketsDie) {
  World w;
  auto* ps = w.create("fx")->add<ParticleSystem>(ParticlePreset::Fireworks);
  int sparks = 0;
  // Rockets live at most 1.1 s, so the first ones die within these 90 frames. The loop ends on the
  // first frame with children, before any of them can expire.
  for (int f = 0; f < 90 && sparks == 0; ++f) {
    w.frame(kFrame);
    for (const Particle& p : ps->particles()) sparks += p.generation == 1;
  }
  // Both rockets may die in the same frame, so the count is a multiple of deathBurst rather than
  // exactly one burst.
  EXPECT_EQ(sparks % ps->deathBurst, 0);
  EXPECT_GE(sparks, ps->deathBurst);
}

TEST(ParticleSystem, RunsInGameTimeAndOnlyWhileActive) {
  World w;
  auto* ps = w.create("fx")->add<ParticleSystem>(ParticlePreset::Smoke);
  w.frame(kFrame);
  const float t = ps->time();
  w.setTimeScale(0);
  for (int i = 0; i < 30; ++i) w.frame(kFrame);
  EXPECT_FLOAT_EQ(ps->time(), t) << "paused game time stops particles";
  w.setTimeScale(0.5f);
  w.frame(0.1f);
  // A 0.1 s frame at half speed is 0.05 s of game time.
  EXPECT_NEAR(ps->time(), t + 0.05f, 1e-5f);
  ps->object()->setActive(false);
  w.frame(0.1f);
  EXPECT_NEAR(ps->time(), t + 0.05f, 1e-5f) << "inactive systems do not step";
}

TEST(ParticleSystem, PlayRestartsStopLetsParticlesFinish) {
  World w;
  auto* ps = w.create("fx")->add<ParticleSystem>();
  // Too late to prevent the first play, which add() already triggered; the clear and stop below
  // undo that one.
  ps->playOnAwake = false;
  ps->clear();
  ps->stop();
  ps->rate = 100;
  ps->looping = true;
  ps->lifetime = {1, 1};
  ps->maxParticles = 500;
  ps->play();
  for (int i = 0; i < 60; ++i) w.frame(kFrame);
  // One second at 100 per second, with a lifetime of one second, so the first particles are only
  // just due to die. The margin absorbs rounding.
  EXPECT_NEAR(ps->particleCount(), 100, 2) << "rate per second of game time";
  ps->stop();
  w.frame(kFrame);
  const int after = ps->particleCount();
  EXPECT_GT(after, 90) << "stop keeps live particles";
  // 70 frames are about 1.17 s, longer than the one-second lifetime.
  for (int i = 0; i < 70; ++i) w.frame(kFrame);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
  ps->play();
  for (int i = 0; i < 30; ++i) w.frame(kFrame);
  EXPECT_NEAR(ps->particleCount(), 50, 2);
  ps->play();
  // There are no bursts, and the rate yields nothing over the zero-length step inside play().
  EXPECT_EQ(ps->particleCount(), 0) << "play restarts from nothing";
  ps->stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, SameSeedSameParticles) {
  auto run = [](uint64_t seed) {
    // Must come before the system is added, because play() takes its seed from this source right
    // then.
    random().reseed(seed);
    World w;
    auto* ps = w.create("fx")->add<ParticleSystem>(ParticlePreset::Confetti);
    for (int i = 0; i < 20; ++i) w.frame(kFrame);
    std::vector<vec3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(ParticleSystem, SimulationSpaceDecidesWhetherParticlesFollowTheirObject) {
  for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    World w;
    Object* o = w.create("fx");
    o->setPosition(vec3(5, 0, 0));
    auto* ps = o->add<ParticleSystem>();
    ps->playOnAwake = false;
    ps->space = space;
    ps->shape = EmitShape::Point;
    // With no speed or acceleration the particle stays where it was born, so only the choice of
    // space can move it.
    ps->speed = {0, 0};
    ps->acceleration = vec3(0);
    ps->bursts = {{0, 1}};
    ps->lifetime = {10, 10};
    ps->play();
    ASSERT_EQ(ps->particleCount(), 1);
    // The particle was born at the object's origin: stored as (0, 0, 0) in local space, or (5, 0,
    // 0) in world space. Only the local one is drawn through the object's new position.
    o->setPosition(vec3(0, 3, 0));
    w.frame(kFrame);
    const vec3 p = ps->particles()[0].position;
    const vec3 drawn = space == SimulationSpace::Local ? o->transformPoint(p) : p;
    EXPECT_EQ(drawn, space == SimulationSpace::Local ? vec3(0, 3, 0) : vec3(5, 0, 0));
  }
}

TEST(ParticleSystem, ColourAndSizeFollowTheLifeFraction) {
  // No World is needed, as colorOf() and sizeOf() only read settings and the particle passed in.
  ParticleSystem ps;
  ps.endColor = vec4(1, 1, 1, 0);
  ps.endSize = 3;
  Particle p;
  p.color = vec4(1, 0.5f, 0, 1);
  p.size = 0.2f;
  p.lifetime = 2;
  p.age = 1;
  EXPECT_EQ(ps.colorOf(p), vec4(1, 0.5f, 0, 0.5f));
  // Halfway through life the multiplier is midway between 1 and 3, so 0.2 doubles to 0.4.
  EXPECT_FLOAT_EQ(ps.sizeOf(p), 0.4f);
  p.generation = 1;
  ps.endColor = vec4(1);
  EXPECT_FLOAT_EQ(ps.colorOf(p).a, 0.5f) << "burst children fade even when the parent does not";
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(ParticleStep, DestroyedSystemsLeaveAndTheRestKeepStepping) {
  World w;
  ParticleSystem* ps[3];
  for (auto*& p : ps) p = w.create("fx")->add<ParticleSystem>(ParticlePreset::Smoke);
  auto& step = w.system<ParticleStep>();
  EXPECT_EQ(step.count(), 3u);
  // The first entry goes, so the last system is moved into its place; the checks below show that
  // both survivors still step exactly once per frame.
  w.destroy(ps[0]->object());
  w.frame(kFrame);
  EXPECT_EQ(step.count(), 2u);
  const float t1 = ps[1]->time(), t2 = ps[2]->time();
  w.frame(kFrame);
  EXPECT_NEAR(ps[1]->time(), t1 + kFrame, 1e-6f);
  EXPECT_NEAR(ps[2]->time(), t2 + kFrame, 1e-6f);
  // A copy registers on its own.
  w.clone(*ps[1]->object());
  // The copy constructor leaves stepIndex_ at -1, so add() accepts the clone as a new entry.
  EXPECT_EQ(step.count(), 3u);
}

}  // namespace
}  // namespace eng
