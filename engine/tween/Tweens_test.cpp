/*
 * Drives tweens through a World in frames of 1/60 s and compares object state, callback counts and
 * frame counts with hand-worked values. The fixture gives each test its own world, tween system
 * and object; most tweens are started between frames, a few by a component or an action inside
 * one. Time passes through w.frame(), called directly, by frames() for a fixed number, or by
 * runOut() until no tween is live. Many final values are compared exactly, since the last write
 * takes the end value itself rather than an interpolation; values part-way get a tolerance.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

constexpr float kDt = 1 / 60.0f;

void expectVec(const vec3& got, const vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

struct TweensTest : testing::Test {
  World w;
  // Declared after w because members are built in order and this reference comes out of the world.
  Tweens& tw = tweens(w);
  Object* obj = w.create("obj");
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) w.frame(dt);
  }
  // Frames until nothing is tweening, with a cap; returns the frames taken.
  int runOut(int cap = 10000) {
    int n = 0;
    // The cap ends the loop even when a tween is endless, so a failure shows up as a wrong value
    // rather than a hang.
    while (tw.count() > 0 && n < cap) {
      w.frame(kDt);
      ++n;
    }
    return n;
  }
};

// --- kinds ---

TEST_F(TweensTest, EachKindWritesOnlyWhatItTweens) {
  struct Case {
    const char* name;
    std::function<void(Tweens&, Object&)> start;
    // Read back after half the time (linear) and at the end.
    std::function<vec3(const Object&)> read;
    vec3 half, end;
  };
  const auto pos = [](const Object& o) { return o.localPosition(); };
  const auto rot = [](const Object& o) { return o.localEulerAngles(); };
  const auto scl = [](const Object& o) { return o.localScale(); };
  const std::vector<Case> cases = {
      {"move", [](Tweens& t, Object& o) { t.move(o, {3, 4, 5}, 1); }, pos, {2, 2.5f, 3}, {3, 4, 5}},
      {"move y", [](Tweens& t, Object& o) { t.move(o, Axis::Y, 9, 1); }, pos, {1, 5, 1}, {1, 9, 1}},
      {"move by", [](Tweens& t, Object& o) { t.moveBy(o, {200, 0, -2}, 1); }, pos, {101, 1, 0},
       {201, 1, -1}},
      {"move z by", [](Tweens& t, Object& o) { t.moveBy(o, Axis::Z, 4, 1); }, pos, {1, 1, 3},
       {1, 1, 5}},
      {"rotate", [](Tweens& t, Object& o) { t.rotate(o, {20, 40, 60}, 1); }, rot, {15, 25, 35},
       {20, 40, 60}},
      {"rotate x", [](Tweens& t, Object& o) { t.rotate(o, Axis::X, 30, 1); }, rot, {20, 10, 10},
       {30, 10, 10}},
      {"scale uniform", [](Tweens& t, Object& o) { t.scale(o, 3.0f, 1); }, scl, {2.5f, 2.5f, 2},
       {3, 3, 3}},
      {"scale vector", [](Tweens& t, Object& o) { t.scale(o, vec3{0, -1, 4}, 1); }, scl,
       {1, 0.5f, 2.5f}, {0, -1, 4}},
      {"scale x", [](Tweens& t, Object& o) { t.scale(o, Axis::X, 0, 1); }, scl, {1, 2, 1},
       {0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = w.create(c.name);
    // The starts differ from 0 and, for scale, between axes, so a write to the wrong axis or a
    // lost offset shows: moving by 200 from 1 must read 101 half way.
    o->setLocalPosition({1, 1, 1});
    o->setLocalEulerAngles({10, 10, 10});
    o->setLocalScale(vec3{2, 2, 1});
    c.start(tw, *o);
    frames(30);
    expectVec(c.read(*o), c.half, 1e-3f);
    frames(30);
    expectVec(c.read(*o), c.end, 1e-5f);
    EXPECT_EQ(tw.count(*o), 0u);
  }
}

TEST_F(TweensTest, OneAxisLeavesTheOtherAxesToOtherCode) {
  tw.move(*obj, Axis::X, 10, 1);
  for (int i = 0; i < 60; ++i) {
    // Keeps the tween's x and sets y anew before each frame; the tween must read the live position
    // and replace x alone, or y would fall back to an older value.
    obj->setLocalPosition({obj->localPosition().x, static_cast<float>(i), 0});
    w.frame(kDt);
    EXPECT_EQ(obj->localPosition().y, static_cast<float>(i));
  }
  EXPECT_FLOAT_EQ(obj->localPosition().x, 10);
}

TEST_F(TweensTest, ValueTweensDriveTheirActionWithEveryValueTheLastIncluded) {
  std::vector<float> seen;
  bool completeAfterLast = false;
  tw.value(*obj, 1, 0, 0.1f, [&](float v) { seen.push_back(v); })
      .onComplete([&] { completeAfterLast = !seen.empty() && seen.back() == 0; });
  vec4 colour{};
  tw.value(*obj, vec4(1, 0, 0, 1), vec4(0, 0, 1, 0), 0.1f, [&](const vec4& c) { colour = c; });
  // Transform tweens take an on-update too, seeing what was written.
  vec3 moved{};
  int moves = 0;
  tw.move(*obj, {1, 2, 3}, 0.05f).onUpdate([&](const vec3& p) {
    moved = p;
    // Adds one only when the object already holds the value passed in, so the total of 3 shows
    // that the write comes before on-update in each of the 3 frames of 0.05 s.
    moves += p == obj->localPosition();
  });
  runOut();
  EXPECT_EQ(moved, vec3(1, 2, 3));
  EXPECT_EQ(moves, 3);
  ASSERT_EQ(seen.size(), 6u);  // one per frame of 0.1 s
  EXPECT_EQ(seen.back(), 0);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
  EXPECT_TRUE(completeAfterLast);
  EXPECT_EQ(colour, vec4(0, 0, 1, 0));
}

// --- time ---

// Starts a tween and a timed call of the same length from inside a frame step.
struct Starter : ComponentT<Starter> {
  static constexpr const char* kTypeName = "Starter";
  bool go = false;
  uint64_t tweenDone = 0, callDone = 0;
  void update(float) override {
    if (!go) return;
    go = false;
    tweens(world()).move(*object(), {1, 0, 0}, 0.5f).onComplete([this] {
      tweenDone = world().frameCount();
    });
    invoke("Mark", 0.5f);
  }
  void Mark() { callDone = world().frameCount(); }
  void describe(Describer& d) override { d.op("Mark", &Starter::Mark); }
};


TEST_F(TweensTest, ClockStartsAtTheCallLikeATimedCall) {
  // Started during a frame, a tween of d ends in the same frame as a timed call of delay d.
  auto* s = obj->add<Starter>();
  frames(3);
  s->go = true;
  frames(40);
  ASSERT_NE(s->callDone, 0u);
  EXPECT_EQ(s->tweenDone, s->callDone);
}

TEST_F(TweensTest, EndsExactlyOnTimeAndOnTheEndValue) {
  tw.move(*obj, {1, 2, 3}, 1);
  // After 59 of 60 frames the tween is still 1/60 s short; the 60th step ends it and writes the
  // end value itself, hence the exact comparison.
  frames(59);
  EXPECT_EQ(tw.count(), 1u);
  EXPECT_LT(obj->localPosition().x, 1);
  frames(1);
  EXPECT_EQ(tw.count(), 0u);
  EXPECT_EQ(obj->localPosition(), vec3(1, 2, 3));
}

TEST_F(TweensTest, GameTimeDrivesTweensAndScaleZeroFreezesThem) {
  w.setTimeScale(0.5f);
  tw.move(*obj, {1, 0, 0}, 1);
  // 60 frames at half speed are 0.5 s of game time, half of the tween; the 100 frozen frames add
  // none, and 30 at full speed supply the rest.
  frames(60);
  EXPECT_NEAR(obj->localPosition().x, 0.5f, 1e-4);
  w.setTimeScale(0);
  frames(100);
  EXPECT_NEAR(obj->localPosition().x, 0.5f, 1e-4);
  w.setTimeScale(1);
  frames(30);
  EXPECT_EQ(obj->localPosition().x, 1);
}

TEST_F(TweensTest, ZeroDurationWritesBeforeReturningAndCompletesAtTheNextStep) {
  int done = 0;
  std::vector<float> values;
  tw.move(*obj, {4, 5, 6}, 0).onComplete([&] { ++done; });
  tw.value(*obj, 0, 7, 0, [&](float v) { values.push_back(v); }).onComplete([&] { ++done; });
  EXPECT_EQ(obj->localPosition(), vec3(4, 5, 6));
  // One value so far, from the write made inside value(); the tweens stay counted because they end
  // in the next step.
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], 7);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tw.count(), 2u);
  frames(1);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(tw.count(), 0u);
  EXPECT_EQ(values.back(), 7);
}

TEST_F(TweensTest, ZeroDurationStillWinsOverAnOlderRunningTween) {
  tw.move(*obj, Axis::X, 10, 1);
  frames(10);
  tw.move(*obj, Axis::X, -5, 0);  // "at once"
  EXPECT_EQ(obj->localPosition().x, -5);
  frames(1);
  // The older tween wrote first in the step, the newer one after it.
  EXPECT_EQ(obj->localPosition().x, -5);
}

TEST_F(TweensTest, ZeroDurationGivenADelayShowsNothingUntilTheDelayEnds) {
  obj->setLocalScale(1);
  // The call has already scaled the object to 0 when delay() runs, so delay() must put the old
  // scale back for the next check to hold.
  tw.scale(*obj, 0.0f, 0).delay(0.5f);
  EXPECT_EQ(obj->localScale(), vec3(1));
  frames(29);
  EXPECT_EQ(obj->localScale(), vec3(1));
  frames(1);
  EXPECT_EQ(obj->localScale(), vec3(0));
}

TEST_F(TweensTest, DelayWritesNothingAndReadsTheStartWhenItEnds) {
  obj->setLocalPosition({0, 0, 0});
  tw.move(*obj, Axis::X, 10, 1).delay(0.5f);
  frames(20);
  EXPECT_EQ(obj->localPosition().x, 0);
  obj->setLocalPosition({4, 0, 0});  // code moves it during the delay
  frames(9);
  EXPECT_EQ(obj->localPosition().x, 4);
  frames(1);  // t = 0.5: starts from where it is now
  EXPECT_NEAR(obj->localPosition().x, 4, 1e-3);
  frames(30);
  // Half way from the 4 read at the end of the delay to 10; a start read at the call would give 5.
  EXPECT_NEAR(obj->localPosition().x, 7, 1e-3);
  frames(30);
  EXPECT_EQ(obj->localPosition().x, 10);
}

TEST_F(TweensTest, ExplicitFromStartsThereEvenAfterADelay) {
  obj->setLocalPosition({1, 1, 1});
  tw.move(*obj, Axis::Y, 3, 1).from(vec3(0, -1, 0)).delay(0.25f);
  frames(15);
  EXPECT_NEAR(obj->localPosition().y, -1, 1e-4);
  frames(30);
  // Half a second past the delay: -1 + 4 * 0.5 = 1. Counting from the object's own y of 1 would
  // give 2.
  EXPECT_NEAR(obj->localPosition().y, 1, 1e-3);
}

TEST_F(TweensTest, StagedTweensHandOverOnTheValueThePreviousOneEnded) {
  // Four 0.1 s legs of one axis staged by delays 0, 0.1, 0.2, 0.3, each reading its start when
  // its delay ends: a shake that reaches the upper height twice.
  obj->setLocalPosition({0, -1.11f, 0});
  tw.move(*obj, Axis::Y, -0.427f, 0.1f).ease(Ease::OutQuad);
  tw.move(*obj, Axis::Y, -1.11f, 0.1f).delay(0.1f).ease(Ease::InQuad);
  tw.move(*obj, Axis::Y, -0.427f, 0.1f).delay(0.2f).ease(Ease::OutQuad);
  tw.move(*obj, Axis::Y, -1.11f, 0.1f).delay(0.3f).ease(Ease::InQuad);
  std::vector<float> ys;
  for (int n = 0; tw.count() > 0 && n < 1000; ++n) {
    w.frame(kDt);
    ys.push_back(obj->localPosition().y);
  }
  // Four legs of 6 frames with no gap between them: each later tween's delay ends in the step that
  // finishes the one before, and creation order lets it read that final value.
  EXPECT_EQ(ys.size(), 24u);
  EXPECT_EQ(ys.back(), -1.11f);
  int peaks = 0;
  for (size_t i = 0; i < ys.size(); ++i) {
    EXPECT_GE(ys[i], -1.11f - 1e-4f);
    EXPECT_LE(ys[i], -0.427f + 1e-4f);
    // Counts entries into the band around the upper height, so neighbouring frames that both lie
    // in it make one peak.
    if (std::abs(ys[i] + 0.427f) < 1e-3f && (i == 0 || std::abs(ys[i - 1] + 0.427f) >= 1e-3f))
      ++peaks;
  }
  EXPECT_EQ(peaks, 2);
}

TEST_F(TweensTest, HopRisesThenFallsFromThePeak) {
  obj->setLocalPosition({0, -0.8f, 0});
  tw.move(*obj, Axis::Y, 12.11f, 0.3f).ease(Ease::OutQuad);
  tw.move(*obj, Axis::Y, -0.8f, 0.3f).delay(0.3f).ease(Ease::InQuad);
  float peak = -100;
  for (int n = 0; tw.count() > 0 && n < 1000; ++n) {
    w.frame(kDt);
    peak = std::max(peak, obj->localPosition().y);
  }
  // The top is sampled because frame 18 ends the rise; the second tween starts in that same step,
  // after it, and writes the height it just read.
  EXPECT_NEAR(peak, 12.11f, 1e-3);
  EXPECT_EQ(obj->localPosition().y, -0.8f);
}

// --- loops ---

TEST_F(TweensTest, PingPongRoundTripsEndOnTheStartValue) {
  struct Case {
    int trips;
    float leg;
    int framesToEnd;
  };
  // Frames are trips * 2 legs * leg * 60: 3 trips of 0.25 s legs give 3 * 2 * 15 = 90.
  const Case cases[] = {{1, 0.1f, 12}, {2, 0.1f, 24}, {3, 0.25f, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trips);
    Object* o = w.create("pulse");
    o->setLocalScale(1);
    int done = 0;
    float top = 0;
    tw.scale(*o, 1.1f, c.leg).pingPong(c.trips).onComplete([&] { ++done; });
    int n = 0;
    while (tw.count(*o) > 0 && n < 1000) {
      w.frame(kDt);
      top = std::max(top, o->localScale().x);
      ++n;
    }
    EXPECT_EQ(n, c.framesToEnd);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->localScale(), vec3(1));
    // The end of each way out falls on a frame, where the step has turned round with no time left
    // over, so the full 1.1 is seen.
    EXPECT_NEAR(top, 1.1f, 1e-4);
  }
}

TEST_F(TweensTest, WayBackIsTheWayOutPlayedBackwards) {
  obj->setLocalPosition({0, 0, 0});
  tw.move(*obj, Axis::X, 1, 0.6f).ease(Ease::OutQuad).pingPong(1);
  frames(9);  // a quarter of the way out
  const float out = obj->localPosition().x;
  EXPECT_NEAR(out, ease::outQuad(0.25f), 1e-4);
  // 9 + 54 = 63 frames are 27 into the 36-frame way back; 0.75 mirrored is 0.25, the fraction
  // sampled above.
  frames(54);  // a quarter before the end of the way back
  EXPECT_NEAR(obj->localPosition().x, out, 1e-4);
}

TEST_F(TweensTest, EndlessLoopsRunUntilCancelled) {
  Object* a = w.create("pingpong");
  Object* b = w.create("restart");
  int done = 0;
  tw.move(*a, Axis::X, 1, 0.1f).pingPong(0).onComplete([&] { ++done; });
  tw.move(*b, Axis::X, 1, 0.1f).repeat(0).onComplete([&] { ++done; });
  // 600 frames are 100 legs of 6, so both tweens stand at a leg boundary before the three extra
  // frames.
  frames(600);
  EXPECT_EQ(tw.count(), 2u);
  frames(3);  // 0.05 s into a leg: half way, out or back
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3);
  EXPECT_NEAR(b->localPosition().x, 0.5f, 1e-3);
  tw.cancel(*a);
  tw.cancel(*b);
  EXPECT_EQ(tw.count(), 0u);
  frames(2);
  EXPECT_EQ(done, 0);
}

TEST_F(TweensTest, RestartRunsEachTimeFromTheStartAndEndsOnTheEnd) {
  obj->setLocalPosition({0, 0, 0});
  std::vector<float> xs;
  tw.move(*obj, Axis::X, 1, 0.1f).repeat(3);
  for (int n = 0; tw.count() > 0 && n < 1000; ++n) {
    w.frame(kDt);
    xs.push_back(obj->localPosition().x);
  }
  EXPECT_EQ(xs.size(), 18u);
  EXPECT_EQ(xs.back(), 1);
  int drops = 0;
  for (size_t i = 1; i < xs.size(); ++i) drops += xs[i] < xs[i - 1];
  // The first two runs each end in a step that turns over to the start, so x falls twice; the
  // third ends on 1 and doesn't fall.
  EXPECT_EQ(drops, 2);
}

TEST_F(TweensTest, LegsShorterThanAFrameFoldIntoOneStep) {
  // 0.004 s legs, 1/60 s frames: 4 legs and 1/6 of the fifth each frame.
  obj->setLocalPosition({0, 0, 0});
  tw.move(*obj, Axis::X, 1, 0.004f).pingPong(0);
  frames(1);
  // An even number of crossed legs keeps the direction, so the position is the 1/6 left over,
  // about 0.167.
  EXPECT_NEAR(obj->localPosition().x, (kDt - 4 * 0.004f) / 0.004f, 1e-3);
  // Two round trips of 0.005 s legs end within the second frame, on the start value.
  Object* o = w.create("fast");
  o->setLocalScale(1);
  int done = 0;
  // 2 trips are 4 legs, 0.02 s in total. The first frame crosses 3 and stands a third into the
  // last, at 2 - 1/3; the second ends it.
  tw.scale(*o, 2.0f, 0.005f).pingPong(2).onComplete([&] { ++done; });
  frames(1);
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(o->localScale().x, 2 - (kDt - 3 * 0.005f) / 0.005f, 1e-3);  // on the way back
  frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(o->localScale(), vec3(1));
}

// --- rotation ---

TEST_F(TweensTest, RotationTakesTheNearestWindingPerComponent) {
  struct Case {
    const char* name;
    vec3 start;
    bool storedTriple;  // false: the start is read back from a bare rotation
    vec3 target, half, end;
  };
  const Case cases[] = {
      // 359 -> 90 turns +91 through 450 rather than spinning 269 back.
      {"yaw 359 to 90", {0, 359, 0}, true, {0, 90, 0}, {0, 404.5f, 0}, {0, 450, 0}},
      // -2 reads back as 358; to 2 is a 4 degree wobble, not 356.
      {"wobble from a read-back -2", {0, 0, -2}, false, {0, 0, 2}, {0, 0, 360}, {0, 0, 362}},
      // A flip to 190 turns -170 rather than +190.
      {"flip", {0, 90, 0}, true, {190, 89, -1.5f}, {-85, 89.5f, -0.75f}, {-170, 89, -1.5f}},
      // Authored chains come out as written.
      {"authored chain", {-245.685f, -44.0979f, -109.148f}, true, {-315.132f, 91.61301f, 33.287f},
       {-280.4085f, 23.75756f, -37.9305f}, {-315.132f, 91.61301f, 33.287f}},
      {"rock", {0, 0, -15}, true, {0, 0, 15}, {0, 0, 0}, {0, 0, 15}},
      {"half turn keeps the typed target", {0, 0, 0}, true, {180, -180, 0}, {90, -90, 0},
       {180, -180, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = w.create(c.name);
    // The bare rotation gives the tween no typed triple to start from, only the angles read back,
    // such as 358 for -2.
    if (c.storedTriple)
      o->setLocalEulerAngles(c.start);
    else
      o->setLocalRotation(eulerToQuat(c.start));
    tw.rotate(*o, c.target, 1);
    frames(30);
    expectVec(o->localEulerAngles(), c.half, 2e-3f);
    frames(30);
    expectVec(o->localEulerAngles(), c.end, 1e-4f);
    // The pose matches the triple it reads back as.
    const quat q = o->localRotation(), e = eulerToQuat(c.end);
    // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(q, e)), 1, 1e-5);
  }
}

TEST_F(TweensTest, DelayedRotationStartsFromThePreviousTweensEnd) {
  obj->setLocalEulerAngles({-200, -30, -100});
  tw.rotate(*obj, {-245.685f, -44.0979f, -109.148f}, 0.5f);
  // The first tween ends at 0.5 s and this one reads its start at 1.4 s, from the triple left
  // behind. All three components already lie within 180 degrees of their targets, so the typed
  // angles stay.
  tw.rotate(*obj, {-315.132f, 91.61301f, 33.287f}, 3).delay(1.4f);
  runOut();
  EXPECT_EQ(obj->localEulerAngles(), vec3(-315.132f, 91.61301f, 33.287f));
}

// --- ownership ---

TEST_F(TweensTest, CancelRemovesTheObjectsOwnTweensWithoutOnComplete) {
  Object* child = w.create("child", obj);
  int done = 0;
  tw.move(*obj, {1, 0, 0}, 1).onComplete([&] { ++done; });
  tw.value(*obj, 0, 1, 1, [](float) {}).onComplete([&] { ++done; });
  tw.scale(*child, 2.0f, 0.5f).onComplete([&] { ++done; });
  frames(10);
  const vec3 at = obj->localPosition();
  tw.cancel(*obj);
  EXPECT_EQ(tw.count(), 1u);
  EXPECT_EQ(tw.count(*obj), 0u);
  EXPECT_EQ(tw.count(*child), 1u);
  runOut();
  EXPECT_EQ(done, 1);  // the child's only
  EXPECT_EQ(obj->localPosition(), at);
  EXPECT_EQ(child->localScale(), vec3(2));
}

TEST_F(TweensTest, CancelFromAnActionAndRestartOnTheSameObject) {
  // The pulse pattern: an action cancels the object's tweens and starts new ones at once.
  Object* other = w.create("other");
  int otherDone = 0, secondDone = 0;
  tw.move(*other, {5, 0, 0}, 1).onComplete([&] { ++otherDone; });
  tw.scale(*obj, 2.0f, 0.1f).onComplete([&] {
    tw.cancel(*other);
    // The finishing tween is already unlinked and its action moved out, so this call reaches
    // neither; the lambda can go on and start the next tween.
    tw.cancel(*obj);
    obj->setLocalScale(1);
    tw.scale(*obj, 3.0f, 0.1f).onComplete([&] { ++secondDone; });
  });
  runOut();
  EXPECT_EQ(otherDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(obj->localScale(), vec3(3));
}

TEST_F(TweensTest, HandleCancelsOneTweenAndGoesDeadAfterTheEnd) {
  TweenHandle a = tw.move(*obj, Axis::X, 1, 0.5f);
  TweenHandle b = tw.move(*obj, Axis::Y, 1, 0.5f);
  a.cancel();
  EXPECT_FALSE(a.alive());
  EXPECT_TRUE(b.alive());
  runOut();
  EXPECT_FALSE(b.alive());
  EXPECT_EQ(obj->localPosition(), vec3(0, 1, 0));
  // A later tween may reuse the slot; the old handle must not reach it.
  TweenHandle c = tw.move(*obj, Axis::Z, 1, 0.5f);
  // Setters and cancel on the old handle do nothing: either its slot is still dead or, if c sits
  // in it, the serial no longer matches.
  b.ease(Ease::OutElastic).delay(3).cancel();
  EXPECT_TRUE(c.alive());
  runOut();
  EXPECT_EQ(obj->localPosition().z, 1);
}

TEST_F(TweensTest, DestroyedOwnerDropsItsTweensAtOnce) {
  Object* child = w.create("child", obj);
  int calls = 0;
  tw.value(*obj, 0, 1, 1, [&](float) { ++calls; }).onComplete([&] { ++calls; });
  tw.move(*child, {1, 1, 1}, 1).onComplete([&] { ++calls; });
  frames(5);
  const int before = calls;
  w.destroy(obj);
  // cancel() doesn't reach children, so the child's tween is dropped because the child is
  // destroyed along with its parent.
  EXPECT_EQ(tw.count(), 0u);  // before teardown
  frames(120);
  EXPECT_EQ(calls, before);
}

TEST_F(TweensTest, ActionDestroyingItsOwnerMidStep) {
  Object* a = w.create("a");
  Object* b = w.create("b");
  tw.value(*a, 0, 1, 0.1f, [&](float v) {
    // The tween is killed while its own action is running; its slot and the action stay until the
    // step moves on, and b's tween, later in the order, must still be stepped.
    if (v > 0.5f) w.destroy(a);
  });
  tw.move(*b, {1, 0, 0}, 0.2f);
  runOut();
  EXPECT_EQ(b->localPosition(), vec3(1, 0, 0));
}

TEST_F(TweensTest, TweensOfInactiveObjectsKeepRunning) {
  Object* child = w.create("bar", obj);
  obj->setActive(false);
  int done = 0;
  tw.scale(*child, Axis::X, 0.25f, 1).onComplete([&] { ++done; });
  frames(60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(child->localScale().x, 0.25f);
}

// --- overlap ---

TEST_F(TweensTest, NewestWriteWinsWhileBothRun) {
  tw.move(*obj, Axis::X, 10, 1);
  frames(6);
  tw.move(*obj, Axis::X, -10, 0.5f);
  // Its start is read in the next step, after the older one has written.
  const float start = 10 * 7 / 60.0f;
  frames(15);
  EXPECT_NEAR(obj->localPosition().x, start + (-10 - start) * 0.5f, 1e-3);
  frames(15);
  EXPECT_EQ(obj->localPosition().x, -10);
  // The newer one finished; the older one writes alone again.
  frames(1);
  // 6 + 30 + 1 = 37 frames into the older tween, whose clock kept running while its writes were
  // being overridden.
  EXPECT_NEAR(obj->localPosition().x, 10 * 37 / 60.0f, 1e-3);
  runOut();
  EXPECT_EQ(obj->localPosition().x, 10);
}

TEST_F(TweensTest, SlowMotionDipAndRecoveryEndAtFullSpeed) {
  // A slow-motion dip: 1 -> 0.1 over 0.25 s, then 0.1 -> 1 over 0.25 s after 0.15 s, both setting the
  // time scale (which stretches their own frames).
  Object* owner = w.create("slowMotion");
  const auto setScale = [this](float v) {
    w.setTimeScale(v);
    w.setFixedDeltaTime(0.02f * v);
  };
  tw.value(*owner, 1, 0.1f, 0.25f, setScale).ease(Ease::OutQuad);
  // -1 marks that the second tween hasn't written yet; its real values start at 0.1.
  float fromSecond = -1;
  tw.value(*owner, 0.1f, 1, 0.25f, [&](float v) {
      fromSecond = v;
      setScale(v);
    }).ease(Ease::InQuad).delay(0.15f);
  int n = 0;
  while (tw.count() > 0 && n < 1000) {
    w.frame(kDt);
    ++n;
    if (fromSecond >= 0) {
      // Both tweens write between 0.15 s and 0.25 s of game time; the second was created later, so
      // its value is the one left standing.
      EXPECT_EQ(w.timeScale(), fromSecond);  // the newer one has the say
    }
  }
  EXPECT_GT(fromSecond, 0);
  EXPECT_EQ(w.timeScale(), 1);
  EXPECT_FLOAT_EQ(w.fixedDeltaTime(), 0.02f);
}

// --- capacity ---

TEST_F(TweensTest, GrowsPastTheReserveWithoutDroppingATween) {
  EXPECT_GE(tw.capacity(), Tweens::kReserved);
  std::vector<Object*> objs;
  for (int i = 0; i < 6000; ++i) objs.push_back(w.create("o"));
  int done = 0;
  // A different end for each object shows up a lost or crossed slot once storage has grown; 6000
  // slots take 24 pages, four more than are made up front.
  for (int i = 0; i < 6000; ++i)
    tw.move(*objs[static_cast<size_t>(i)], Axis::X, static_cast<float>(i), 0.2f)
        .onComplete([&] { ++done; });
  EXPECT_EQ(tw.count(), 6000u);
  runOut();
  EXPECT_EQ(done, 6000);
  for (int i = 0; i < 6000; ++i) {
    ASSERT_EQ(objs[static_cast<size_t>(i)]->localPosition().x, static_cast<float>(i));
  }
}

TEST_F(TweensTest, ReserveCoversFiveThousandAndSlotsAreReused) {
  const size_t cap = tw.capacity();
  std::vector<Object*> objs;
  for (int i = 0; i < 5000; ++i) objs.push_back(w.create("o"));
  for (int round = 0; round < 3; ++round) {
    // Three rounds start 15000 tweens in all, so an unchanged capacity depends on finished slots
    // being handed out again.
    for (Object* o : objs) tw.scale(*o, 2.0f, 0.05f);
    runOut();
  }
  EXPECT_EQ(tw.capacity(), cap);
}

TEST(TweenCallback, TypicalActionsAreStoredInPlace) {
  struct Owner {
    float value;
  };
  // May stay null, since the callbacks are only stored here and never called.
  Owner* self = nullptr;
  Ref<Object> ref;
  float a = 0, b = 0;
  const auto small = [self, ref, a, b](float v) { self->value = v + a + b + (ref ? 1.f : 0.f); };
  static_assert(TweenCallback::fitsInline<decltype(small)>());
  const auto big = [s = std::string("x")] { (void)s; };
  static_assert(!TweenCallback::fitsInline<decltype(big)>());
  TweenCallback c(small), d(big);
  EXPECT_FALSE(c.onHeap());
  EXPECT_TRUE(d.onHeap());
}

}  // namespace
