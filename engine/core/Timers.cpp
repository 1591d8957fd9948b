#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace eng {

Timers::Timers() {
  heap_.reserve(16384);
  rearm_.reserve(1024);
  cells_.resize(32768);
}

Timers::Key Timers::keyOf(const Component& c, const Operation* op) {
  return Key{c.slot(), c.generation(), op};
}

static size_t hashKey(uint32_t slot, uint32_t gen, const void* op) {
  uint64_t h = (static_cast<uint64_t>(slot) << 32) ^ gen;
  h ^= reinterpret_cast<uintptr_t>(op) * 0x9e3779b97f4a7c15ULL;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 32;
  return static_cast<size_t>(h);
}

Timers::Cell* Timers::findCell(const Key& k) const {
  const size_t mask = cells_.size() - 1;
  for (size_t i = hashKey(k.slot, k.gen, k.op) & mask;; i = (i + 1) & mask) {
    const Cell& c = cells_[i];
    if (!c.used) return nullptr;
    if (c.key == k) return const_cast<Cell*>(&c);
  }
}

Timers::Cell& Timers::cell(const Key& k) {
  if (Cell* c = findCell(k)) return *c;
  if ((usedCells_ + 1) * 2 > cells_.size()) growCells();
  const size_t mask = cells_.size() - 1;
  size_t i = hashKey(k.slot, k.gen, k.op) & mask;
  while (cells_[i].used) i = (i + 1) & mask;
  cells_[i] = Cell{k, epochs_++, 0, true};
  ++usedCells_;
  return cells_[i];
}

void Timers::eraseCell(Cell* c) {
  // Backward-shift deletion keeps probe chains intact without tombstones.
  const size_t mask = cells_.size() - 1;
  size_t i = static_cast<size_t>(c - cells_.data());
  cells_[i].used = false;
  --usedCells_;
  for (size_t j = (i + 1) & mask; cells_[j].used; j = (j + 1) & mask) {
    const size_t home = hashKey(cells_[j].key.slot, cells_[j].key.gen, cells_[j].key.op) & mask;
    // Move j into the hole at i if its home is not in (i, j].
    const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (!between) {
      cells_[i] = cells_[j];
      cells_[j].used = false;
      i = j;
    }
  }
}

void Timers::growCells() {
  std::vector<Cell> old(cells_.size() * 2);
  old.swap(cells_);
  usedCells_ = 0;
  const size_t mask = cells_.size() - 1;
  for (const Cell& c : old) {
    if (!c.used) continue;
    size_t i = hashKey(c.key.slot, c.key.gen, c.key.op) & mask;
    while (cells_[i].used) i = (i + 1) & mask;
    cells_[i] = c;
    ++usedCells_;
  }
}

void Timers::compact() {
  const auto stale = [this](const Entry& e) {
    const Cell* c = findCell(e.key);
    return !c || c->epoch != e.epoch;
  };
  heap_.erase(std::remove_if(heap_.begin(), heap_.end(), stale), heap_.end());
  std::make_heap(heap_.begin(), heap_.end(), later);
  // Mostly live: grow now rather than sweep again soon.
  if (heap_.size() * 2 > heap_.capacity()) heap_.reserve(heap_.capacity() * 2);
}

void Timers::push(Entry e) {
  // Cancelled and orphaned entries stay until they come due; sweep them out before they would
  // make the heap grow.
  if (heap_.size() == heap_.capacity()) compact();
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), later);
}

Timers::Entry Timers::pop() {
  std::pop_heap(heap_.begin(), heap_.end(), later);
  Entry e = heap_.back();
  heap_.pop_back();
  return e;
}

void Timers::schedule(Component& owner, const Operation* op, double now, double delay,
                      double repeat) {
  if (!op || !owner.alive()) return;
  Cell& c = cell(keyOf(owner, op));
  ++c.count;
  ++live_;
  push(Entry{now + std::max(0.0, delay), seq_++, repeat, &owner, keyOf(owner, op), c.epoch});
}

void Timers::cancel(const Component& owner, std::string_view name) {
  const Operation* op = owner.findOperation(name);
  if (!op) return;
  if (Cell* c = findCell(keyOf(owner, op))) {
    live_ -= c->count;
    // Epochs are never reused, so the voided entries can never match again.
    eraseCell(c);
  }
}

bool Timers::pending(const Component& owner, std::string_view name) const {
  const Operation* op = owner.findOperation(name);
  if (!op) return false;
  const Cell* c = findCell(keyOf(owner, op));
  return c && c->count > 0;
}

void Timers::ownerDestroyed(const Component& owner) {
  // Dropping the owner's keys voids its entries: run() skips an entry without a live key before
  // it touches the owner, and compact() sweeps them out. The key carries the owner's
  // generation, so a later component in the same slot never matches. (Scanning the heap here
  // made every destroyed component cost a pass over all pending calls.)
  for (const auto& op : owner.operations()) {
    if (Cell* c = findCell(keyOf(owner, &op))) {
      live_ -= c->count;
      eraseCell(c);
    }
  }
}

void Timers::run(double now) {
  // Calls scheduled from inside a call carry a higher sequence number and wait a frame.
  const uint64_t limit = seq_;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < limit) {
    Entry e = pop();
    Cell* c = findCell(e.key);
    if (!c || c->epoch != e.epoch) continue;  // cancelled
    --c->count;
    --live_;
    if (!e.owner->alive()) {
      if (c->count == 0) eraseCell(c);
      continue;
    }
    if (e.repeat > 0) {
      // A repeat faster than the frame runs once per frame.
      Entry next = e;
      next.due = std::max(e.due + e.repeat, now + 1e-9);
      next.seq = seq_++;
      rearm_.push_back(next);
      ++c->count;
      ++live_;
    } else if (c->count == 0) {
      eraseCell(c);
    }
    e.key.op->fn(*e.owner);
  }
  for (const Entry& e : rearm_) push(e);
  rearm_.clear();
}

void Timers::clear() {
  heap_.clear();
  rearm_.clear();
  for (auto& c : cells_) c = Cell{};
  usedCells_ = 0;
  live_ = 0;
}

}  // namespace eng
