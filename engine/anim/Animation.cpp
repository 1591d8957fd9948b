/*
 * Plays named animation states on objects. A controller holds the states with their clips and can
 * be shared; each Animator keeps its own current state, time and looked-up bones. Animators join
 * the Animations list on waking, and animate() steps the enabled ones in that order. A step
 * applies edits made to the name strings, advances time, follows ended states to their next one,
 * then has the clip write the bones.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <spdlog/spdlog.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

// --- keyframes ---

KeyframeClip& KeyframeClip::track(std::string bone, Channel channel, std::vector<Key> keys,
                                  Interp interp) {
  auto it = std::find(bones_.begin(), bones_.end(), bone);
  const auto b = static_cast<uint32_t>(it - bones_.begin());
  if (it == bones_.end()) bones_.push_back(std::move(bone));
  // Stable, so keys sharing a time keep the order given. Between other keys such a pair makes a
  // hard cut: sampling at exactly that time gives the later one.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& k) { return a.t < k.t; });
  tracks_.push_back(Track{b, channel, interp, std::move(keys)});
  return *this;
}

vec3 KeyframeClip::sample(size_t track, float t) const {
  const std::vector<Key>& k = tracks_[track].keys;
  if (k.empty()) return vec3(0);
  if (t <= k.front().t) return k.front().v;
  if (t >= k.back().t) return k.back().v;
  // Finds the first key after t. The early returns above guarantee a key on each side, so i1 and
  // i1 - 1 are both valid.
  const auto next = std::upper_bound(k.begin(), k.end(), t,
                                     [](float x, const Key& key) { return x < key.t; });
  const size_t i1 = static_cast<size_t>(next - k.begin());
  const size_t i0 = i1 - 1;
  const float h = k[i1].t - k[i0].t;
  if (h <= 0) return k[i1].v;
  const float s = (t - k[i0].t) / h;
  if (tracks_[track].interp == Interp::Linear) return glm::mix(k[i0].v, k[i1].v, s);
  const size_t last = k.size() - 1;
  // The slope between a key's neighbours, per second. With times 0, 1, 3 and values 0, 2, 6 the
  // middle key gets 6 / 3 = 2.
  const auto tangent = [&](size_t i) {
    const size_t a = i == 0 ? 0 : i - 1;
    const size_t b = i == last ? last : i + 1;
    const float span = k[b].t - k[a].t;
    return span > 0 ? (k[b].v - k[a].v) / span : vec3(0);
  };
  const float s2 = s * s, s3 = s2 * s;
  // Cubic Hermite blend: s = 0 gives the first key, s = 1 the second. Tangents are per second
  // while s runs from 0 to 1, hence the factor h.
  return (2 * s3 - 3 * s2 + 1) * k[i0].v + (s3 - 2 * s2 + s) * h * tangent(i0) +
         (-2 * s3 + 3 * s2) * k[i1].v + (s3 - s2) * h * tangent(i1);
}

void KeyframeClip::pose(const PoseTarget& target, float t) const {
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Object* b = target.bone(tracks_[i].bone);
    if (!b) continue;
    const vec3 v = sample(i, t);
    switch (tracks_[i].channel) {
      case Channel::Position: b->setLocalPosition(v); break;
      case Channel::Euler: b->setLocalEulerAngles(v); break;
      case Channel::Scale: b->setLocalScale(v); break;
    }
  }
}

// --- controllers ---

AnimController& AnimController::state(std::string name, std::shared_ptr<const Clip> clip,
                                      bool loop, std::string next) {
  states_.push_back(AnimState{std::move(name), std::move(clip), loop, std::move(next)});
  return *this;
}

AnimController& AnimController::entry(std::string name) {
  entry_ = std::move(name);
  return *this;
}

const std::string& AnimController::entryState() const {
  static const std::string none;
  if (!entry_.empty()) return entry_;
  return states_.empty() ? none : states_.front().name;
}

int AnimController::find(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {
std::map<std::string, std::shared_ptr<const AnimController>, std::less<>>& controllers() {
  // Allocated once and never freed, so lookups still work while other statics are being destroyed.
  // std::less<> lets find() take a string_view without building a string.
  static auto* m = new std::map<std::string, std::shared_ptr<const AnimController>, std::less<>>();
  return *m;
}
}  // namespace

void registerController(std::shared_ptr<const AnimController> c) {
  // std::move is only a cast; c is emptied inside the assignment, after its name has been read. A
  // repeated name replaces the entry, while animators holding the old controller keep it.
  if (c) controllers()[c->name()] = std::move(c);
}

std::shared_ptr<const AnimController> findController(std::string_view name) {
  auto it = controllers().find(name);
  return it == controllers().end() ? nullptr : it->second;
}

// --- animator ---

Animator::Animator(const Animator& o)
    : ComponentT<Animator>(o), speed(o.speed), controller_(o.controller_) {
  // state_, bones_ and slot_ keep their defaults, so the copy joins the list by itself and looks
  // up its own bones.
  syncNames();
}

// Must follow each change of state_ or controller_: applyNameWrites takes a difference between
// these strings and the real state as an edit.
void Animator::syncNames() {
  controllerName_ = controller_ ? controller_->name() : std::string();
  if (state_ >= 0 && controller_)
    stateName_ = controller_->at(state_).name;
  else
    stateName_.clear();
}

void Animator::awake() { world().system<Animations>().add(*this); }

void Animator::onEnable() {
  if (controller_) {
    enter(controller_->find(controller_->entryState()));
  } else {
    state_ = -1;
    time_ = 0;
    syncNames();
  }
}

void Animator::onDestroy() {
  if (object())
    if (auto* s = world().findSystem<Animations>()) s->remove(*this);
}

void Animator::setController(std::shared_ptr<const AnimController> c) {
  controller_ = std::move(c);
  state_ = -1;
  time_ = 0;
  syncNames();
  if (controller_ && isActiveAndEnabled()) enter(controller_->find(controller_->entryState()));
}

void Animator::play(std::string_view name) {
  if (!isActiveAndEnabled()) return;  // lost, as the state restarts on enabling anyway
  const int i = controller_ ? controller_->find(name) : -1;
  if (i < 0) {
    spdlog::warn("{}: no animation state '{}'", object()->name, name);
    return;
  }
  if (i != state_) enter(i);
}

void Animator::playFromStart(std::string_view name) {
  if (!isActiveAndEnabled()) return;
  const int i = controller_ ? controller_->find(name) : -1;
  if (i < 0) {
    spdlog::warn("{}: no animation state '{}'", object()->name, name);
    return;
  }
  enter(i);
}

std::string_view Animator::currentState() const {
  return state_ >= 0 && controller_ ? std::string_view(controller_->at(state_).name)
                                    : std::string_view();
}

void Animator::enter(int state) {
  state_ = controller_ && state >= 0 && state < controller_->size() ? state : -1;
  time_ = 0;
  // step() skips the time advance when this matches its frame, so a new state first shows its pose
  // at time 0.
  enteredFrame_ = object() ? static_cast<uint32_t>(world().frameCount()) : 0;
  bones_.clear();
  if (state_ >= 0) {
    if (const Clip* clip = controller_->at(state_).clip.get())
      for (const std::string& path : clip->bones()) bones_.emplace_back(object()->find(path));
  }
  syncNames();
}

void Animator::applyNameWrites() {
  const std::string_view have = controller_ ? std::string_view(controller_->name()) : "";
  if (controllerName_ != have) {
    if (auto c = findController(controllerName_)) {
      setController(std::move(c));
    } else {
      spdlog::warn("{}: no animation controller '{}'", object()->name, controllerName_);
      syncNames();
    }
  }
  if (stateName_ != currentState()) {
    // Copied because syncNames overwrites stateName_. Syncing before play() means an unknown name
    // is warned about once, not on every step.
    const std::string want = stateName_;
    syncNames();
    play(want);
  }
}

void Animator::step(float dt, uint32_t frame) {
  applyNameWrites();
  if (state_ < 0 || !controller_) return;
  const AnimState* s = &controller_->at(state_);
  if (enteredFrame_ != frame) time_ = std::max(0.0f, time_ + dt * speed);
  // A held state hands over to its next one; a few hops at most, in case of zero-length clips.
  for (int hops = 0; hops < 8; ++hops) {
    const float d = s->clip ? s->clip->duration() : 0;
    if (time_ < d) break;
    if (s->loop) {
      time_ = d > 0 ? std::fmod(time_, d) : 0;
      break;
    }
    const int n = s->next.empty() ? -1 : controller_->find(s->next);
    if (n < 0) {
      time_ = d;
      break;
    }
    // enter() sets time_ to 0, so the excess is saved first and put back after: a 0.6 second clip
    // at 0.65 hands 0.05 to the next state.
    const float left = time_ - d;
    enter(n);
    time_ = left;
    s = &controller_->at(state_);
  }
  if (s->clip) s->clip->pose(PoseTarget{*object(), bones_}, std::min(time_, s->clip->duration()));
}

void Animator::describe(Describer& d) {
  d.field("state", stateName_);
  d.field("time", time_);
  d.field("speed", speed);
  d.field("controller", controllerName_);
}

// --- system ---

void Animations::add(Animator& a) {
  if (a.slot_ >= 0) return;
  a.slot_ = static_cast<int>(list_.size());
  list_.push_back(&a);
}

void Animations::remove(Animator& a) {
  if (a.slot_ < 0) return;
  // Nulled rather than erased: other slot_ values stay right, and a removal during animate() does
  // not shift the list under its loop.
  list_[static_cast<size_t>(a.slot_)] = nullptr;
  a.slot_ = -1;
}

void Animations::animate(World& w, float dt) {
  // Drop the removed, keeping the order animators woke in.
  size_t keep = 0;
  for (Animator* a : list_) {
    if (!a) continue;
    a->slot_ = static_cast<int>(keep);
    list_[keep++] = a;
  }
  list_.resize(keep);
  const auto frame = static_cast<uint32_t>(w.frameCount());
  // n is fixed up front, so animators that wake during the loop wait for the next call. Indexing
  // survives the list growing, and the null test covers those removed meanwhile.
  for (size_t i = 0, n = list_.size(); i < n; ++i)
    if (Animator* a = list_[i]; a && a->isActiveAndEnabled()) a->step(dt, frame);
}

}  // namespace eng
