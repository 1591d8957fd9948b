#pragma once
// A move-only callable for tween actions. Callables of up to kInline bytes that are trivially
// copyable (lambdas capturing pointers, Refs, numbers) are stored in place, so starting a tween
// allocates nothing; anything larger or with non-trivial captures (std::string, std::function,
// shared_ptr) goes to the heap.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"

namespace eng {

class TweenCallback {
 public:
  static constexpr size_t kInline = 32;

  // Whether F would be stored without a heap allocation.
  template <class F>
  static constexpr bool fitsInline() {
    using D = std::decay_t<F>;
    return sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) &&
           std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;
  }

  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}

  // Accepts f(vec4), f(vec3), f(float) or f(); a value of fewer parts gets the leading ones.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCallback> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
  TweenCallback(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_invocable_v<D&, const vec4&>)
      init<D, Arg::Vec4>(std::forward<F>(f));
    else if constexpr (std::is_invocable_v<D&, const vec3&>)
      init<D, Arg::Vec3>(std::forward<F>(f));
    else if constexpr (std::is_invocable_v<D&, float>)
      init<D, Arg::Float>(std::forward<F>(f));
    else {
      static_assert(std::is_invocable_v<D&>, "a tween action takes a vec4, vec3, float or nothing");
      init<D, Arg::None>(std::forward<F>(f));
    }
  }

  // Forces the float form for a generic callable (value tweens of one number).
  template <class F>
  static TweenCallback ofFloat(F&& f) {
    TweenCallback c;
    if constexpr (std::is_invocable_v<std::decay_t<F>&, float>)
      c.init<std::decay_t<F>, Arg::Float>(std::forward<F>(f));
    else
      c = TweenCallback(std::forward<F>(f));
    return c;
  }

  TweenCallback(TweenCallback&& o) noexcept { steal(o); }
  TweenCallback& operator=(TweenCallback&& o) noexcept {
    if (this != &o) {
      reset();
      steal(o);
    }
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { reset(); }

  explicit operator bool() const { return call_ != nullptr; }
  bool onHeap() const { return drop_ != nullptr; }
  void operator()(const vec4& v) { call_(buf_, v); }
  void reset() {
    if (drop_) drop_(buf_);
    call_ = nullptr;
    drop_ = nullptr;
  }

 private:
  enum class Arg { Vec4, Vec3, Float, None };

  template <Arg A, class D>
  static void invokeWith(D& f, const vec4& v) {
    if constexpr (A == Arg::Vec4)
      f(v);
    else if constexpr (A == Arg::Vec3)
      f(vec3(v));
    else if constexpr (A == Arg::Float)
      f(v.x);
    else
      f();
  }

  template <class D, Arg A, class F>
  void init(F&& f) {
    if constexpr (fitsInline<D>()) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      call_ = [](void* p, const vec4& v) { invokeWith<A>(*std::launder(static_cast<D*>(p)), v); };
    } else {
      D* h = new D(std::forward<F>(f));
      std::memcpy(buf_, &h, sizeof h);
      call_ = [](void* p, const vec4& v) {
        D* h;
        std::memcpy(&h, p, sizeof h);
        invokeWith<A>(*h, v);
      };
      drop_ = [](void* p) {
        D* h;
        std::memcpy(&h, p, sizeof h);
        delete h;
      };
    }
  }

  void steal(TweenCallback& o) {
    // In-place callables are trivially copyable and heap ones are a pointer: bytes move.
    std::memcpy(buf_, o.buf_, kInline);
    call_ = o.call_;
    drop_ = o.drop_;
    o.call_ = nullptr;
    o.drop_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buf_[kInline] = {};
  void (*call_)(void*, const vec4&) = nullptr;
  void (*drop_)(void*) = nullptr;
};

}  // namespace eng
