#pragma once
// Animation controllers: named states whose clips pose an object's descendants, stepped in game
// time after the tweens (so clips win over tweens on the bones they drive, and must leave
// code-driven bones alone).
//
// Rules:
// - On enabling (first time, re-enabling, or re-activating the object) an animator starts its
//   controller's entry state from the beginning. Disabled or inactive, it does nothing: the pose
//   stays where it was and code may set bones freely; play() then is lost.
// - play(name) starts a state from its beginning unless it is already the current one;
//   playFromStart(name) always restarts. An unknown name logs a warning and changes nothing.
// - speed multiplies game time and persists across restarts and controller swaps.
// - A looping state wraps; a held state stays on its last pose, or moves on to its next state
//   with the time left over.
// - Swapping the controller restarts at the new entry state.
// - A state entered during a frame starts at time 0 in that frame's step.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/core/Tracked.h"

namespace eng {

class Object;
class World;

// What a clip poses: the animator's object and the bones the clip named, found once per state
// entry; a bone that is gone reads as null.
struct PoseTarget {
  Object& root;
  std::span<const Ref<Object>> bones;
  Object* bone(size_t i) const { return i < bones.size() ? bones[i].get() : nullptr; }
};

// Content: how long a clip runs and how it poses its bones at time t in [0, duration].
class Clip {
 public:
  virtual ~Clip() = default;
  virtual float duration() const = 0;
  // Paths under the animator's object ("arm", "body/arm/hand"), handed to pose() in this order.
  virtual const std::vector<std::string>& bones() const = 0;
  virtual void pose(const PoseTarget& target, float t) const = 0;
};

// A clip written as code.
class ProceduralClip : public Clip {
 public:
  using PoseFn = std::function<void(const PoseTarget&, float t)>;
  ProceduralClip(float duration, std::vector<std::string> bones, PoseFn fn)
      : duration_(duration), bones_(std::move(bones)), fn_(std::move(fn)) {}
  float duration() const override { return duration_; }
  const std::vector<std::string>& bones() const override { return bones_; }
  void pose(const PoseTarget& target, float t) const override {
    if (fn_) fn_(target, t);
  }

 private:
  float duration_;
  std::vector<std::string> bones_;
  PoseFn fn_;
};

enum class Channel : uint8_t { Position, Euler, Scale };
// Linear: straight between keys. Smooth: a curve through every key without corners
// (Catmull-Rom tangents, one-sided at the first and last key).
enum class Interp : uint8_t { Linear, Smooth };

// Keyframe tracks per bone: local position, Euler angles (as authored, never re-wound) or
// scale. Before the first key a track holds the first value, after the last the last.
class KeyframeClip : public Clip {
 public:
  struct Key {
    float t;
    vec3 v;
  };
  explicit KeyframeClip(float duration) : duration_(duration) {}
  KeyframeClip& track(std::string bone, Channel channel, std::vector<Key> keys,
                      Interp interp = Interp::Linear);

  float duration() const override { return duration_; }
  const std::vector<std::string>& bones() const override { return bones_; }
  void pose(const PoseTarget& target, float t) const override;
  size_t trackCount() const { return tracks_.size(); }
  vec3 sample(size_t track, float t) const;

 private:
  struct Track {
    uint32_t bone;
    Channel channel;
    Interp interp;
    std::vector<Key> keys;
  };
  float duration_;
  std::vector<std::string> bones_;
  std::vector<Track> tracks_;
};

struct AnimState {
  std::string name;
  std::shared_ptr<const Clip> clip;
  bool loop = true;  // else holds its last pose
  std::string next;  // a held state moves on to this one when its clip ends
};

// A controller asset, shared by every animator that uses it.
class AnimController {
 public:
  explicit AnimController(std::string name) : name_(std::move(name)) {}
  AnimController& state(std::string name, std::shared_ptr<const Clip> clip, bool loop = true,
                        std::string next = {});
  // The state an animator starts in; the first one added unless set.
  AnimController& entry(std::string name);

  const std::string& name() const { return name_; }
  const std::string& entryState() const;
  int find(std::string_view name) const;
  const AnimState& at(int i) const { return states_[static_cast<size_t>(i)]; }
  int size() const { return static_cast<int>(states_.size()); }

 private:
  std::string name_;
  std::string entry_;
  std::vector<AnimState> states_;
};

// Controller assets by name; content registers them at start-up.
void registerController(std::shared_ptr<const AnimController> c);
std::shared_ptr<const AnimController> findController(std::string_view name);

class Animator : public ComponentT<Animator> {
 public:
  static constexpr const char* kTypeName = "Animator";

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimController> c) : controller_(std::move(c)) {
    syncNames();
  }
  // A copy takes the controller and speed; it starts afresh when enabled.
  Animator(const Animator& o);

  float speed = 1;

  // Restarts at the new controller's entry state.
  void setController(std::shared_ptr<const AnimController> c);
  const AnimController* controller() const { return controller_.get(); }
  void play(std::string_view state);
  void playFromStart(std::string_view state);
  // Empty when there is no state.
  std::string_view currentState() const;
  float stateTime() const { return time_; }

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void describe(Describer& d) override;

 private:
  friend class Animations;
  void enter(int state);
  void step(float dt, uint32_t frame);
  void syncNames();
  // Console writes to the state or controller name act as play / swap.
  void applyNameWrites();

  std::shared_ptr<const AnimController> controller_;
  std::vector<Ref<Object>> bones_;
  int state_ = -1;
  float time_ = 0;
  uint32_t enteredFrame_ = 0;
  int slot_ = -1;  // in the system's list
  std::string stateName_;
  std::string controllerName_;
};

// Steps every awake animator in the animate phase.
class Animations : public System {
 public:
  explicit Animations(World&) { list_.reserve(1024); }
  void animate(World& w, float dt) override;
  size_t count() const { return list_.size(); }

 private:
  friend class Animator;
  void add(Animator& a);
  void remove(Animator& a);
  std::vector<Animator*> list_;  // in waking order; removed ones are null until the next step
};

}  // namespace eng
