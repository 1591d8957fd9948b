/*
 * Drives timed calls through a real World: a small component logs each call it receives, and the
 * tests compare the log with the order and frame they expect. Time moves only through frames(),
 * which steps the world by 1/60 s, so a call shows up at the first frame whose accumulated time
 * reaches its due time. The log belongs to the fixture and components hold a bare pointer to it,
 * so they must come from make() before any of their operations run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

class Clock : public ComponentT<Clock> {
 public:
  static constexpr const char* kTypeName = "Clock";
  std::vector<std::string>* log = nullptr;
  // Rounds game time to whole milliseconds: one frame is 16.67 ms, plus 0.5 and cut to an integer
  // gives "A@17".
  void A() { log->push_back("A@" + std::to_string(static_cast<int>(world().time() * 1000 + 0.5))); }
  void B() { log->push_back("B"); }
  void Zero() {
    log->push_back("zero");
    invoke("B", 0);
  }
  // Cancelling before scheduling keeps one call pending even when other callers have queued more
  // under the same name.
  void Rearm() {
    log->push_back("rearm");
    cancelInvoke("Rearm");
    invoke("Rearm", 0.5f);
  }
  void describe(Describer& d) override {
    d.op("A", &Clock::A);
    d.op("B", &Clock::B);
    d.op("Zero", &Clock::Zero);
    d.op("Rearm", &Clock::Rearm);
  }
};

struct TimersTest : testing::Test {
  World w;
  std::vector<std::string> log;
  Clock* make() {
    auto* c = w.create("c")->add<Clock>();
    c->log = &log;
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(1 / 60.0f);
  }
};

TEST_F(TimersTest, RunsInDueOrderThenSchedulingOrderAtFirstFramePastDue) {
  Clock* c = make();
  c->invoke("B", 0.1f);
  c->invoke("A", 0.05f);
  c->invoke("A", 0.1f);
  frames(2);
  EXPECT_TRUE(log.empty());
  frames(1);  // t = 0.05
  EXPECT_EQ(log, (std::vector<std::string>{"A@50"}));
  frames(3);  // t = 0.1: B was scheduled first
  EXPECT_EQ(log, (std::vector<std::string>{"A@50", "B", "A@100"}));
  EXPECT_EQ(w.timers().count(), 0u);
}

// The nested B is due at once, but its sequence number is not below the limit run() took on entry,
// so it waits for the next frame.
TEST_F(TimersTest, ZeroDelayNeverRunsSynchronouslyAndNestedCallsWaitAFrame) {
  Clock* c = make();
  c->invoke("Zero", 0);
  EXPECT_TRUE(log.empty());
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "B"}));
}

// The key pairs owner with operation, so the five A calls go while the other clock's A and this
// clock's B stay, which makes two.
TEST_F(TimersTest, CancelRemovesEveryPendingCallOfThatName) {
  Clock* c = make();
  Clock* other = make();
  for (int i = 0; i < 5; ++i) c->invoke("A", 0.1f * static_cast<float>(i));
  other->invoke("A", 0.2f);
  c->invoke("B", 0.2f);
  EXPECT_TRUE(c->isInvoking("A"));
  c->cancelInvoke("A");
  EXPECT_FALSE(c->isInvoking("A"));
  EXPECT_TRUE(other->isInvoking("A"));
  EXPECT_EQ(w.timers().count(), 2u);
  frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"A@200", "B"}));
  // A cancelled name can be scheduled again.
  c->invoke("A", 0);
  frames(1);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TimersTest, SelfRearmingPatternKeepsOnePending) {
  Clock* c = make();
  c->invoke("Rearm", 0.5f);
  for (int i = 0; i < 4; ++i) {
    c->invoke("Rearm", 0.5f);  // callers re-arm without cancelling first, too
    c->cancelInvoke("Rearm");
    c->invoke("Rearm", 0.5f);
  }
  EXPECT_EQ(w.timers().count(), 1u);
  // 120 frames make two seconds; the extra one keeps the fourth call from hanging on rounding.
  frames(121);  // two seconds: fires at 0.5, 1.0, 1.5, 2.0
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(w.timers().count(), 1u);
}

TEST_F(TimersTest, NeverRunForDestroyedOwnersButRunForInactiveOnes) {
  Clock* dead = make();
  Clock* hidden = make();
  dead->invoke("B", 0);
  hidden->invoke("A", 0);
  hidden->object()->setActive(false);
  w.destroy(dead->object());
  // The destroyed owner's call leaves the count at once, before any frame frees its memory.
  EXPECT_EQ(w.timers().count(), 1u);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A@17"}));
}

// A reused slot carries a higher generation, so keys made for the old owner match none of the new
// clocks.
TEST_F(TimersTest, DestroyedOwnersCallsStayDeadWhenItsSlotIsReused) {
  Clock* dead = make();
  dead->invoke("A", 0.1f);
  dead->invokeRepeating("B", 0, 0.05f);
  frames(1);
  w.destroy(dead->object());
  frames(1);  // freed at the end of this frame
  // New components take the freed slots; none may inherit the old calls.
  std::vector<Clock*> fresh;
  for (int i = 0; i < 8; ++i) fresh.push_back(make());
  frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"B"}));
  EXPECT_EQ(w.timers().count(), 0u);
  fresh[0]->invoke("B", 0);
  frames(1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimersTest, ManyCancelledCallsAreSweptAndLiveOnesStillRunInOrder) {
  Clock* c = make();
  Clock* keep = make();
  keep->invoke("A", 0.5f);
  keep->invoke("B", 0.25f);
  // Each round leaves a voided entry due in 60 s, so the heap passes its initial reserve of 16384
  // and compact() has to sweep while keeping the two live calls.
  for (int i = 0; i < 100000; ++i) {
    c->invoke("B", 60);
    c->cancelInvoke("B");
  }
  EXPECT_EQ(w.timers().count(), 2u);
  frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A@500"}));
}

TEST_F(TimersTest, GameTimeScaleStretchesAndFreezes) {
  Clock* c = make();
  c->invoke("B", 1.0f);
  w.setTimeScale(0);
  frames(600);
  EXPECT_TRUE(log.empty());
  w.setTimeScale(0.2f);
  // At scale 0.2 a frame adds 1/300 s: 299 frames reach 0.997 s, and two more pass 1 s.
  frames(299);
  EXPECT_TRUE(log.empty());
  frames(2);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimersTest, RepeatingCallsAndUnknownNames) {
  Clock* c = make();
  c->invokeRepeating("B", 0, 0.001f);  // faster than the frame: once per frame
  frames(5);
  EXPECT_EQ(log.size(), 5u);
  c->cancelInvoke("B");
  frames(5);
  EXPECT_EQ(log.size(), 5u);
  c->invoke("NoSuchOperation", 0);
  EXPECT_EQ(w.timers().count(), 0u);
}

}  // namespace
