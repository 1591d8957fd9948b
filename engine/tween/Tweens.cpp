/*
 * Starts, steps and ends tweens that live in index-addressed slots. start() fills a hot and a cold
 * record, links the slot into its owner's chain and appends it to order_; each frame the step
 * walks order_, writes eased values and compacts the list. Ending takes two stages: kill() unlinks
 * a slot and marks it Dead at once, and release() frees it for reuse when the step reaches it.
 * Actions run in the middle of this and may start or cancel tweens, which can move hot_, so a Hot
 * reference must not be used after a write.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Leg ends within this much game time count as reached, so tweens staged by delays that add up
// to the same time hand over in the same step despite float rounding.
constexpr float kEps = 1e-5f;
// Bits 0 to 2 stand for x, y and z, matching 1u << Axis; a tween of z alone has mask 4.
constexpr uint8_t kAll = 7;
}  // namespace

Tweens& tweens(World& w) { return w.system<Tweens>(); }

// --- handle ---

bool TweenHandle::alive() const { return sys_ && sys_->valid(index_, serial_); }

TweenHandle TweenHandle::ease(Ease e) const {
  if (alive()) sys_->hot_[index_].ease = static_cast<uint8_t>(e);
  return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
  if (!alive()) return *this;
  auto& t = sys_->hot_[index_];
  const float d = std::max(0.0f, seconds);
  if (!(t.flags & Tweens::Started)) {
    sys_->cold(index_).delay = d;
  } else if (sys_->snapped(t) && d > 0) {
    // Take the immediate write back: nothing shows until the delay ends, when the start value
    // is read again.
    const vec4 before = t.from;
    // The changes to t come before write(), whose on-update may grow hot_ and leave the reference
    // dangling. With Started cleared, the next step goes through the delay branch and calls
    // resolve() again.
    t.flags &= static_cast<uint8_t>(~Tweens::Started);
    sys_->cold(index_).delay = d;
    t.elapsed = 0;
    sys_->write(index_, before);
  }
  return *this;
}

TweenHandle TweenHandle::pingPong(int roundTrips) const {
  if (!alive()) return *this;
  auto& t = sys_->hot_[index_];
  t.mode = Tweens::PingPong;
  t.flags &= static_cast<uint8_t>(~Tweens::Endless);
  if (roundTrips <= 0)
    t.flags |= Tweens::Endless;
  else
    t.legs = static_cast<uint32_t>(roundTrips) * 2;
  // A zero-duration tween has already shown its end value, which a finite ping-pong changes from
  // the target to the start, so it is written again.
  if (sys_->snapped(t)) sys_->snap(index_);
  return *this;
}

TweenHandle TweenHandle::repeat(int runs) const {
  if (!alive()) return *this;
  auto& t = sys_->hot_[index_];
  t.mode = Tweens::Restart;
  t.flags &= static_cast<uint8_t>(~Tweens::Endless);
  if (runs <= 0)
    t.flags |= Tweens::Endless;
  else
    t.legs = static_cast<uint32_t>(runs);
  if (sys_->snapped(t)) sys_->snap(index_);
  return *this;
}

TweenHandle TweenHandle::from(const vec4& v) const {
  if (!alive()) return *this;
  auto& t = sys_->hot_[index_];
  t.from = v;
  t.flags |= Tweens::ExplicitFrom;
  if (sys_->snapped(t)) {
    // resolve() runs again because the end depends on the start: a relative target is from +
    // given, and a rotation picks its winding from the new start.
    sys_->resolve(index_);
    sys_->snap(index_);
  }
  return *this;
}

TweenHandle TweenHandle::onComplete(TweenCallback f) const {
  if (alive()) sys_->cold(index_).onComplete = std::move(f);
  return *this;
}

TweenHandle TweenHandle::onUpdate(TweenCallback f) const {
  if (!alive()) return *this;
  auto& t = sys_->hot_[index_];
  // The flag mirrors whether an action is present, so write() needn't open the cold page of a
  // tween without one.
  if (f)
    t.flags |= Tweens::HasUpdate;
  else
    t.flags &= static_cast<uint8_t>(~Tweens::HasUpdate);
  sys_->cold(index_).onUpdate = std::move(f);
  return *this;
}

void TweenHandle::cancel() const {
  if (alive()) sys_->kill(index_);
}

// --- system ---

Tweens::Tweens(World& world) : world_(world) {
  hot_.reserve(kReserved);
  order_.reserve(kReserved);
  free_.reserve(kReserved);
  // Rounds up to whole pages: (5000 + 255) >> 8 = 20 pages of 256, room for 5120 slots.
  const size_t pages = (kReserved + (1u << kPageBits) - 1) >> kPageBits;
  pages_.reserve(pages * 4);
  for (size_t i = 0; i < pages; ++i) pages_.push_back(std::make_unique<Page>());
  ownerHead_.assign(std::max<size_t>(16384, detail::slots().gens.size() * 2), kNone);
}

Tweens::~Tweens() = default;

// The serial turns away handles to an earlier tween in the same slot; Dead turns away a tween that
// has ended but whose slot still carries that serial.
bool Tweens::valid(uint32_t i, uint32_t serial) const {
  return i < hot_.size() && cold(i).serial == serial && !(hot_[i].flags & Dead);
}

// Takes the most recently freed slot, or extends hot_ and, past the last page, adds one. It may
// move hot_, so take Hot references after the call.
uint32_t Tweens::allocate() {
  if (!free_.empty()) {
    const uint32_t i = free_.back();
    free_.pop_back();
    return i;
  }
  const auto i = static_cast<uint32_t>(hot_.size());
  if (i >= kReserved && !warnedGrowth_) {
    warnedGrowth_ = true;
    spdlog::warn("more than {} live tweens; growing the tween storage", kReserved);
  }
  hot_.push_back(Hot{});
  if ((i >> kPageBits) >= pages_.size()) pages_.push_back(std::make_unique<Page>());
  return i;
}

// Resetting the callbacks destroys what they captured. The flags become Dead rather than 0 so that
// valid() keeps failing until start() refills the slot.
void Tweens::release(uint32_t i) {
  Cold& c = cold(i);
  c.onUpdate.reset();
  c.onComplete.reset();
  hot_[i].flags = Dead;
  hot_[i].target = nullptr;
  free_.push_back(i);
}

void Tweens::link(uint32_t i, Object& o) {
  const uint32_t slot = o.slot();
  if (slot >= ownerHead_.size()) ownerHead_.resize(std::max<size_t>(slot + 1, ownerHead_.size() * 2), kNone);
  Cold& c = cold(i);
  c.prevOfOwner = kNone;
  c.nextOfOwner = ownerHead_[slot];
  if (c.nextOfOwner != kNone) cold(c.nextOfOwner).prevOfOwner = i;
  ownerHead_[slot] = i;
}

// A slot with no predecessor is the head, so the owner's table entry moves on instead. This needs
// target still set, which is why release() clears it only after kill() has run.
void Tweens::unlink(uint32_t i) {
  Cold& c = cold(i);
  if (c.prevOfOwner != kNone)
    cold(c.prevOfOwner).nextOfOwner = c.nextOfOwner;
  else
    ownerHead_[hot_[i].target->slot()] = c.nextOfOwner;
  if (c.nextOfOwner != kNone) cold(c.nextOfOwner).prevOfOwner = c.prevOfOwner;
  c.prevOfOwner = c.nextOfOwner = kNone;
}

void Tweens::kill(uint32_t i) {
  // The slot is reused only once the step has passed it, so it stays once in the order.
  Hot& t = hot_[i];
  if (t.flags & Dead) return;
  unlink(i);
  // In the hot record only this flag changes: target, HasUpdate and the callbacks stay, which lets
  // finish() kill first and still write the last value.
  t.flags |= Dead;
  --live_;
}

void Tweens::cancel(Object& o) {
  const uint32_t slot = o.slot();
  if (slot >= ownerHead_.size()) return;
  while (ownerHead_[slot] != kNone) {
    const uint32_t i = ownerHead_[slot];
    if (hot_[i].target != &o) break;  // never a stale chain, but stay safe
    kill(i);
  }
}

size_t Tweens::count(const Object& o) const {
  const uint32_t slot = o.slot();
  if (slot >= ownerHead_.size()) return 0;
  size_t n = 0;
  for (uint32_t i = ownerHead_[slot]; i != kNone && hot_[i].target == &o; i = cold(i).nextOfOwner)
    ++n;
  return n;
}

TweenHandle Tweens::start(Object& o, Kind kind, uint8_t mask, const vec4& given, float duration,
                          bool relative) {
  if (o.destroyed() || !o.alive()) return {};
  const uint32_t i = allocate();
  Hot& t = hot_[i];
  t = Hot{};
  t.target = &o;
  t.to = given;
  t.duration = std::max(0.0f, duration);
  t.inv = t.duration > 0 ? 1 / t.duration : 0;
  t.legs = 1;
  t.born = static_cast<uint32_t>(world_.frameCount());
  t.kind = kind;
  t.mode = Once;
  t.mask = mask;
  t.flags = relative ? Relative : 0;
  t.ease = static_cast<uint8_t>(Ease::Linear);
  Cold& c = cold(i);
  c.given = given;
  c.delay = 0;
  c.serial = ++serials_;
  link(i, o);
  order_.push_back(i);
  ++live_;
  const TweenHandle h(this, i, c.serial);
  if (t.duration <= 0) {
    resolve(i);
    snap(i);
  }
  return h;
}

TweenHandle Tweens::startValue(Object& owner, bool four, const vec4& from, const vec4& to,
                               float duration, TweenCallback onUpdate) {
  // The placeholder duration of 1 keeps start() from writing a zero-duration tween before its
  // start value and action are in place; the real duration is set below.
  TweenHandle h = start(owner, four ? Value4 : Value1, kAll, to, 1, false);
  if (!h.alive()) return h;
  Hot& t = hot_[h.index_];
  t.from = from;
  t.flags |= ExplicitFrom;
  if (onUpdate) t.flags |= HasUpdate;
  cold(h.index_).onUpdate = std::move(onUpdate);
  t.duration = std::max(0.0f, duration);
  t.inv = t.duration > 0 ? 1 / t.duration : 0;
  if (t.duration <= 0) {
    resolve(h.index_);
    snap(h.index_);
  }
  return h;
}

TweenHandle Tweens::move(Object& o, const vec3& to, float d) {
  return start(o, Position, kAll, vec4(to, 0), d, false);
}
TweenHandle Tweens::move(Object& o, Axis a, float to, float d) {
  return start(o, Position, static_cast<uint8_t>(1u << static_cast<int>(a)), vec4(to), d, false);
}
TweenHandle Tweens::moveBy(Object& o, const vec3& by, float d) {
  return start(o, Position, kAll, vec4(by, 0), d, true);
}
TweenHandle Tweens::moveBy(Object& o, Axis a, float by, float d) {
  return start(o, Position, static_cast<uint8_t>(1u << static_cast<int>(a)), vec4(by), d, true);
}
TweenHandle Tweens::rotate(Object& o, const vec3& deg, float d) {
  return start(o, Rotation, kAll, vec4(deg, 0), d, false);
}
TweenHandle Tweens::rotate(Object& o, Axis a, float deg, float d) {
  return start(o, Rotation, static_cast<uint8_t>(1u << static_cast<int>(a)), vec4(deg), d, false);
}
TweenHandle Tweens::scale(Object& o, float s, float d) {
  return start(o, Scale, kAll, vec4(s), d, false);
}
TweenHandle Tweens::scale(Object& o, const vec3& s, float d) {
  return start(o, Scale, kAll, vec4(s, 0), d, false);
}
TweenHandle Tweens::scale(Object& o, Axis a, float s, float d) {
  return start(o, Scale, static_cast<uint8_t>(1u << static_cast<int>(a)), vec4(s), d, false);
}

void Tweens::resolve(uint32_t i) {
  Hot& t = hot_[i];
  const Cold& c = cold(i);
  if (!(t.flags & ExplicitFrom)) {
    switch (t.kind) {
      case Position: t.from = vec4(t.target->localPosition(), 0); break;
      case Rotation: t.from = vec4(t.target->localEulerAngles(), 0); break;
      case Scale: t.from = vec4(t.target->localScale(), 0); break;
      default: break;
    }
  }
  // Goes back to the given target each time, since resolve() may run more than once and an earlier
  // pass may have altered to.
  t.to = c.given;
  if (t.flags & Relative) {
    t.to = t.from + c.given;
  } else if (t.kind == Rotation) {
    for (int a = 0; a < 3; ++a) t.to[a] = nearestWinding(t.from[a], c.given[a]);
  }
  t.flags |= Started;
}

void Tweens::write(uint32_t i, const vec4& v) {
  Hot& t = hot_[i];
  Object& o = *t.target;
  switch (t.kind) {
    case Position:
      if (t.mask == kAll) {
        o.setLocalPosition(vec3(v));
      } else {
        // Reads the live vector first so axes outside the mask keep what other code or tweens put
        // there.
        vec3 p = o.localPosition();
        for (int a = 0; a < 3; ++a)
          if (t.mask & (1u << a)) p[a] = v[a];
        o.setLocalPosition(p);
      }
      break;
    case Rotation:
      if (t.mask == kAll) {
        o.setLocalEulerAngles(vec3(v));
      } else {
        vec3 e = o.localEulerAngles();
        for (int a = 0; a < 3; ++a)
          if (t.mask & (1u << a)) e[a] = v[a];
        o.setLocalEulerAngles(e);
      }
      break;
    case Scale:
      if (t.mask == kAll) {
        o.setLocalScale(vec3(v));
      } else {
        vec3 s = o.localScale();
        for (int a = 0; a < 3; ++a)
          if (t.mask & (1u << a)) s[a] = v[a];
        o.setLocalScale(s);
      }
      break;
    default:
      break;
  }
  if (t.flags & HasUpdate) cold(i).onUpdate(v);  // last: it may start tweens and move hot_
}

void Tweens::writeEased(uint32_t i, float k) {
  const Hot& t = hot_[i];
  // Time is mirrored before easing, not the eased value after it, so the way back retraces the way
  // out: 0.75 into it gives the curve at 0.25.
  const float e = evaluate(static_cast<Ease>(t.ease), (t.flags & Reverse) ? 1 - k : k);
  write(i, t.from + (t.to - t.from) * e);
}

vec4 Tweens::finalValue(const Hot& t) const {
  return (t.mode == PingPong && !(t.flags & Endless)) ? t.from : t.to;
}

void Tweens::snap(uint32_t i) { write(i, finalValue(hot_[i])); }

void Tweens::finish(uint32_t i) {
  Hot& t = hot_[i];
  const vec4 end = finalValue(t);
  // Killed first, so the actions see the tween as ended, and cancelling its owner from them can't
  // unlink it a second time.
  kill(i);
  write(i, end);
  // Moved out so the action may freely start or cancel tweens while it runs.
  TweenCallback done = std::move(cold(i).onComplete);
  if (done) done(end);
}

void Tweens::step(uint32_t i, float advance) {
  Hot& t = hot_[i];
  float e = t.elapsed + advance;
  if (!(t.flags & Started)) {
    const float delay = cold(i).delay;
    if (e + kEps < delay) {
      t.elapsed = e;
      return;
    }
    // Time past the delay counts towards the first leg: 0.52 s elapsed against a delay of 0.5
    // starts 0.02 s in.
    e = std::max(0.0f, e - delay);
    resolve(i);
  }
  if (e + kEps < t.duration) {
    t.elapsed = e;
    writeEased(i, e * t.inv);
    return;
  }
  // One or more legs ended in this step.
  if (t.duration <= 0) {
    if (!(t.flags & Endless)) {
      finish(i);
    } else {
      // An endless zero-length tween has no leg length to divide by, so it writes its target on
      // each step until cancelled.
      t.elapsed = 0;
      write(i, t.to);
    }
    return;
  }
  // With 0.005 s legs and a 1/60 s step, 3 legs are crossed and 0.00167 s remain, a third into the
  // fourth. The cap keeps the conversion to an integer within range for huge quotients.
  const float legsF = std::floor((e + kEps) / t.duration);
  const auto crossed = static_cast<uint32_t>(std::min(legsF, 1e9f));
  if (!(t.flags & Endless)) {
    if (t.mode == Once || crossed >= t.legs) {
      finish(i);
      return;
    }
    t.legs -= crossed;
  }
  if (t.mode == PingPong && (crossed & 1)) t.flags ^= Reverse;
  const float rem = std::max(0.0f, e - static_cast<float>(crossed) * t.duration);
  t.elapsed = rem;
  writeEased(i, rem * t.inv);
}

void Tweens::tweens(World& w, float dt) {
  const auto frame = static_cast<uint32_t>(w.frameCount());
  const size_t n = order_.size();
  size_t keep = 0;
  for (size_t k = 0; k < n; ++k) {
    const uint32_t i = order_[k];
    Hot& t = hot_[i];
    if (!(t.flags & Dead)) {
      const float advance = t.born == frame ? 0.0f : dt;
      const float e = t.elapsed + advance;
      if ((t.flags & Started) && e + kEps < t.duration) {
        // The common case, inline: inside a leg of a running tween.
        t.elapsed = e;
        const float r = e * t.inv;
        const float eased = evaluate(static_cast<Ease>(t.ease), (t.flags & Reverse) ? 1 - r : r);
        const vec4 v = t.from + (t.to - t.from) * eased;
        if (t.kind == Position && t.mask == kAll && !(t.flags & HasUpdate))
          t.target->setLocalPosition(vec3(v));
        else
          write(i, v);
      } else {
        step(i, advance);
      }
    }
    // Indexed again because an action may have moved hot_ or cancelled this very tween. Releasing
    // here, as its entry drops out of the list, means a reused index can't turn up twice in
    // order_.
    if (hot_[i].flags & Dead)
      release(i);
    else
      order_[keep++] = i;
  }
  // Tweens started by actions during this step go after, in the order they were made.
  const size_t m = order_.size();
  // keep never exceeds n, so copying forwards in place overwrites only entries already read.
  for (size_t k = n; k < m; ++k) order_[keep++] = order_[k];
  order_.resize(keep);
}

}  // namespace eng
