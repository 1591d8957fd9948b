#include "engine/core/Tracked.h"

namespace eng {
namespace detail {

uint32_t SlotTable::acquire() {
  if (!freeSlots.empty()) {
    uint32_t s = freeSlots.back();
    freeSlots.pop_back();
    return s;
  }
  gens.push_back(1);
  return static_cast<uint32_t>(gens.size() - 1);
}

void SlotTable::release(uint32_t slot) { freeSlots.push_back(slot); }

SlotTable& slots() {
  // Leaked on purpose: Refs may be read during static destruction.
  static SlotTable* t = new SlotTable();
  return *t;
}

}  // namespace detail

Tracked::~Tracked() {
  markDead();
  detail::slots().release(slot_);
}

void Tracked::markDead() {
  auto& g = detail::slots().gens[slot_];
  if (g == gen_) ++g;
}

}  // namespace eng
