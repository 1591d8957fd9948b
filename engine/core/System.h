#pragma once
// A world-wide service (tweens, physics, animation, UI) that the world steps in its frame order:
// input -> physics steps (fixed updates, then simulate) -> frame updates -> timed calls ->
// tweens -> animation -> teardown.
namespace eng {

class Component;
class Object;
class World;

class System {
 public:
  virtual ~System() = default;
  // Start of the frame: deliver queued pointer events.
  virtual void input(World&) {}
  // Each physics step, after the fixed updates: simulate and report contacts.
  virtual void simulate(World&, float /*step*/) {}
  // After frame updates and timed calls, with the scaled frame duration.
  virtual void tweens(World&, float /*dt*/) {}
  virtual void animate(World&, float /*dt*/) {}
  // Immediately when something is destroyed (its Refs already read as none).
  virtual void objectDestroyed(Object&) {}
  virtual void componentDestroyed(Component&) {}
  // When an object's active-in-hierarchy flag changes.
  virtual void activeChanged(Object&, bool /*active*/) {}
};

}  // namespace eng
