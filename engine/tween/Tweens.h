#pragma once
// Tweens of local transforms and of values, stepped in game time after the timed calls.
//
// Rules the game relies on:
// - A tween belongs to one object: the object it moves, or the owner named for a value tween.
//   cancel(o) removes o's tweens (not its children's) without on-complete; a destroyed owner
//   drops its tweens; tweens of inactive objects keep running.
// - Tweens step in creation order, so on a shared target the newest write wins.
// - The start value is read when the delay has run out, at the tween step (for no delay: the
//   first tween step after the call), unless from() gave one. Nothing is written during a delay.
// - A tween started during a frame does not advance in that frame's step: its clock starts at
//   the game time of the call, like a timed call's.
// - Zero duration writes the end value before the call returns (again at the next step, so the
//   newest write still wins); on-complete runs at that next step.
// - Ping-pong n is n round trips (2n legs) ending on the start value; 0 is endless. The way
//   back is the way out played backwards. Several legs shorter than a frame fold into one step.
// - Rotation targets are Euler triples as typed; each component heads for whichever of
//   target - 360, target, target + 360 is nearest its start, and the triple is set on every
//   step (so reading the angles back gives the tweened numbers).
// - On-update receives every written value, the last included; on-complete comes after it.
//
// Storage is reserved for kReserved live tweens; past that it grows (with one warning) and never
// drops a tween. Starting and stepping allocate nothing once warm, provided the actions fit in
// TweenCallback's inline buffer (see Callback.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/tween/Callback.h"
#include "engine/tween/Ease.h"

namespace eng {

class Object;
class World;
class Tweens;

enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

// A light handle to set a tween up after starting it; every setter is a no-op once the tween
// has ended or was cancelled.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool alive() const;
  explicit operator bool() const { return alive(); }

  TweenHandle ease(Ease e) const;
  // Only before the tween has begun to run; undoes a zero-duration tween's immediate write.
  TweenHandle delay(float seconds) const;
  // n round trips (2n legs), ending on the start value; 0 = endless.
  TweenHandle pingPong(int roundTrips = 0) const;
  // n runs from the start each time, ending on the end value; 0 = endless.
  TweenHandle repeat(int runs = 0) const;
  // An explicit start value instead of the one read when the delay ends.
  TweenHandle from(float v) const { return from(vec4(v)); }
  TweenHandle from(const vec3& v) const { return from(vec4(v, 0)); }
  TweenHandle from(const vec4& v) const;
  TweenHandle onComplete(TweenCallback f) const;
  TweenHandle onUpdate(TweenCallback f) const;
  void cancel() const;

 private:
  friend class Tweens;
  TweenHandle(Tweens* s, uint32_t i, uint32_t serial) : sys_(s), index_(i), serial_(serial) {}
  Tweens* sys_ = nullptr;
  uint32_t index_ = 0;
  uint32_t serial_ = 0;
};

class Tweens : public System {
 public:
  static constexpr size_t kReserved = 5000;

  explicit Tweens(World& world);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // --- local position ---
  TweenHandle move(Object& o, const vec3& to, float duration);
  TweenHandle move(Object& o, Axis axis, float to, float duration);
  TweenHandle moveBy(Object& o, const vec3& by, float duration);
  TweenHandle moveBy(Object& o, Axis axis, float by, float duration);
  // --- local Euler rotation (degrees) ---
  TweenHandle rotate(Object& o, const vec3& degrees, float duration);
  TweenHandle rotate(Object& o, Axis axis, float degrees, float duration);
  // --- local scale ---
  TweenHandle scale(Object& o, float uniform, float duration);
  TweenHandle scale(Object& o, const vec3& to, float duration);
  TweenHandle scale(Object& o, Axis axis, float to, float duration);
  // --- values: the on-update is what the tween does (fades, fills, colours, speeds) ---
  template <class F>
  TweenHandle value(Object& owner, float from, float to, float duration, F&& onUpdate) {
    return startValue(owner, false, vec4(from), vec4(to), duration,
                      TweenCallback::ofFloat(std::forward<F>(onUpdate)));
  }
  TweenHandle value(Object& owner, const vec4& from, const vec4& to, float duration,
                    TweenCallback onUpdate) {
    return startValue(owner, true, from, to, duration, std::move(onUpdate));
  }

  // Removes o's own tweens without on-complete.
  void cancel(Object& o);
  size_t count() const { return live_; }
  size_t count(const Object& o) const;
  bool isTweening(const Object& o) const { return count(o) > 0; }
  // Slots held, live or waiting to be reused; at least kReserved.
  size_t capacity() const { return hot_.capacity(); }

  // --- System ---
  void tweens(World& w, float dt) override;
  void objectDestroyed(Object& o) override { cancel(o); }

 private:
  friend class TweenHandle;
  static constexpr uint32_t kNone = 0xffffffffu;

  enum Kind : uint8_t { Position, Rotation, Scale, Value1, Value4 };
  enum Mode : uint8_t { Once, PingPong, Restart };
  enum Flag : uint8_t {
    Started = 1,       // start value resolved
    Reverse = 2,       // on a way-back leg
    Relative = 4,      // the target is an offset from the start
    ExplicitFrom = 8,
    HasUpdate = 16,
    Endless = 32,
    Dead = 64,
  };

  // What the step touches, one cache line per tween.
  struct Hot {
    Object* target;
    vec4 from;
    vec4 to;
    float elapsed;   // in the delay, then in the current leg
    float duration;  // of one leg
    float inv;       // 1 / duration, or 0
    uint32_t legs;   // legs left, the current one included (unless Endless)
    uint32_t born;   // frame of the call; that frame's step does not advance it
    uint8_t kind : 4;
    uint8_t mode : 4;
    uint8_t mask;    // axes written
    uint8_t flags;
    uint8_t ease;
  };
  static_assert(sizeof(Hot) == 64);

  struct Cold {
    TweenCallback onUpdate;
    TweenCallback onComplete;
    vec4 given;  // the target as asked for (an offset when Relative)
    float delay = 0;  // only read before the start
    uint32_t serial = 0;
    uint32_t prevOfOwner = kNone;
    uint32_t nextOfOwner = kNone;
  };
  // Cold data lives in pages so an action keeps its address while it runs, even if it starts
  // enough tweens to grow the storage.
  static constexpr uint32_t kPageBits = 8;
  struct Page {
    Cold items[1u << kPageBits];
  };
  Cold& cold(uint32_t i) { return pages_[i >> kPageBits]->items[i & ((1u << kPageBits) - 1)]; }
  const Cold& cold(uint32_t i) const {
    return pages_[i >> kPageBits]->items[i & ((1u << kPageBits) - 1)];
  }

  TweenHandle start(Object& o, Kind kind, uint8_t mask, const vec4& given, float duration,
                    bool relative);
  TweenHandle startValue(Object& owner, bool four, const vec4& from, const vec4& to,
                         float duration, TweenCallback onUpdate);
  uint32_t allocate();
  void release(uint32_t i);
  void link(uint32_t i, Object& o);
  void unlink(uint32_t i);
  void kill(uint32_t i);
  bool valid(uint32_t i, uint32_t serial) const;
  // Reads the start value (unless explicit) and settles the end value.
  void resolve(uint32_t i);
  // Writes a value to the target, then runs on-update. The storage may move during on-update.
  void write(uint32_t i, const vec4& v);
  void writeEased(uint32_t i, float k);
  // Advances one tween; may run actions.
  void step(uint32_t i, float advance);
  // The final write, then on-complete.
  void finish(uint32_t i);
  vec4 finalValue(const Hot& t) const;
  // A zero-duration tween is written at once; setters that change its outcome write again.
  bool snapped(const Hot& t) const {
    return t.duration <= 0 && (t.flags & Started) && !(t.flags & Dead);
  }
  void snap(uint32_t i);

  World& world_;
  std::vector<Hot> hot_;
  std::vector<std::unique_ptr<Page>> pages_;
  std::vector<uint32_t> order_;      // creation order, compacted each step
  std::vector<uint32_t> free_;
  std::vector<uint32_t> ownerHead_;  // by the owner's tracking slot
  size_t live_ = 0;
  uint32_t serials_ = 0;
  bool warnedGrowth_ = false;
};

// The world's tween system.
Tweens& tweens(World& w);

}  // namespace eng
