#pragma once
// Timed calls of named operations on a component, in game time. Several calls of one name may
// be pending; cancelling a name removes them all. Calls never run for a destroyed owner.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Tracked.h"

namespace eng {

class Component;
struct Operation;

class Timers {
 public:
  Timers();
  // Schedules owner's operation after delay game seconds; repeat > 0 re-arms every repeat s.
  void schedule(Component& owner, const Operation* op, double now, double delay, double repeat);
  void cancel(const Component& owner, std::string_view op);
  bool pending(const Component& owner, std::string_view op) const;
  // Drops every call of a destroyed owner.
  void ownerDestroyed(const Component& owner);
  // Runs every call due at or before now, in due order then scheduling order. Calls scheduled
  // while running wait for the next run.
  void run(double now);
  size_t count() const { return live_; }
  void clear();

 private:
  // (owner, operation) -> current epoch and live count, in a flat table so scheduling and
  // cancelling allocate nothing in steady state.
  struct Key {
    uint32_t slot = 0, gen = 0;
    const Operation* op = nullptr;
    bool operator==(const Key&) const = default;
  };
  struct Cell {
    Key key;
    uint64_t epoch = 0;
    uint32_t count = 0;
    bool used = false;
  };
  struct Entry {
    double due;
    uint64_t seq;
    double repeat;
    Component* owner;
    Key key;
    uint64_t epoch;  // a cancel gives the key a new epoch, which voids older entries
  };
  static Key keyOf(const Component& c, const Operation* op);
  Cell* findCell(const Key& k) const;
  Cell& cell(const Key& k);
  void eraseCell(Cell* c);
  void growCells();
  std::vector<Cell> cells_;
  size_t usedCells_ = 0;
  static bool later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
  void push(Entry e);
  void compact();
  Entry pop();

  std::vector<Entry> heap_;
  std::vector<Entry> rearm_;
  uint64_t seq_ = 0;
  uint64_t epochs_ = 1;
  size_t live_ = 0;
  bool running_ = false;
};

}  // namespace eng
