#pragma once
// Lifetime tracking for scene objects and components. Every tracked thing owns a slot whose
// generation is bumped when it is destroyed, so a Ref taken earlier reads as none from then on,
// even before the memory is freed at the end of the frame.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

namespace detail {
struct SlotTable {
  std::vector<uint32_t> gens;
  std::vector<uint32_t> freeSlots;
  uint32_t acquire();
  void release(uint32_t slot);
};
SlotTable& slots();
}  // namespace detail

class Tracked {
 public:
  Tracked() : slot_(detail::slots().acquire()), gen_(detail::slots().gens[slot_]) {}
  // A copy is a new thing with its own slot.
  Tracked(const Tracked&) : Tracked() {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked();

  bool alive() const { return detail::slots().gens[slot_] == gen_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }

  // Marks this as dead: every Ref to it reads as none from now on.
  void markDead();

 private:
  uint32_t slot_;
  uint32_t gen_;
};

// A safe reference to an object or component: reads as none once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    reset(o.get());
  }

  void reset(T* p = nullptr) {
    if (p && p->alive()) {
      ptr_ = p;
      slot_ = p->slot();
      gen_ = p->generation();
    } else {
      ptr_ = nullptr;
    }
  }
  T* get() const { return ptr_ && detail::slots().gens[slot_] == gen_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The raw pointer, even if dead; only for remapping copies.
  T* raw() const { return ptr_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

template <class To, class From>
Ref<To> refCast(const Ref<From>& r) {
  return Ref<To>(dynamic_cast<To*>(r.get()));
}

}  // namespace eng
