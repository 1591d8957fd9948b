#pragma once
// The scene: owns every object, runs the frame in a fixed order and keeps game time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/core/Timers.h"

namespace eng {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects ---
  Object* create(std::string name, Object* parent = nullptr);
  // Detaches at once and marks the subtree dead (Refs read as none); memory is freed at the end
  // of the frame.
  void destroy(Object* o);
  void destroy(Component* c);
  // Destroys after a delay in game time.
  void destroy(Object* o, float delay);
  const std::vector<Object*>& roots() const { return roots_; }
  size_t objectCount() const { return objectCount_; }
  // The first root (or object under a root, depth first) of that name.
  Object* find(std::string_view name) const;

  // Instantiates a resource template by name; unknown names give null and an error log.
  Object* instantiate(std::string_view templateName, Object* parent = nullptr);
  // Copies a live object with its subtree and components; references inside the copied tree
  // point into the copy. No timed calls or tweens are copied.
  Object* clone(const Object& src, Object* parent = nullptr);

  // While a build scope is open, objects and components being created do not wake up; they
  // all do, in creation order, when the outermost scope closes.
  class BuildScope {
   public:
    explicit BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }
    ~BuildScope() { w_.endBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& w_;
  };

  // --- time ---
  // One frame of real duration realDt (capped at 1/3 s).
  void frame(float realDt);
  double time() const { return time_; }  // game seconds
  double realTime() const { return realTime_; }
  float deltaTime() const { return dt_; }  // scaled duration of this frame
  float unscaledDeltaTime() const { return realDt_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return fixedDt_; }
  void setFixedDeltaTime(float s) { fixedDt_ = s; }
  uint64_t frameCount() const { return frames_; }
  uint64_t physicsSteps() const { return physicsSteps_; }
  bool inFixedStep() const { return inFixedStep_; }

  Timers& timers() { return timers_; }

  // --- systems ---
  template <class S>
  S& system() {
    const std::type_index id(typeid(S));
    for (auto& [t, s] : systems_)
      if (t == id) return static_cast<S&>(*s);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    systems_.emplace_back(id, std::move(s));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    const std::type_index id(typeid(S));
    for (auto& [t, s] : systems_)
      if (t == id) return static_cast<S*>(s.get());
    return nullptr;
  }

  // --- application notices, delivered to every active component ---
  void notifyFocus(bool focused);
  void notifyPause(bool paused);
  void notifyQuit();

  // Every live component, in creation order (destroyed ones are skipped).
  template <class F>
  void forEachComponent(F&& f) const {
    for (size_t i = 0, n = components_.size(); i < n; ++i)
      if (Component* c = components_[i]; c && c->alive()) f(*c);
  }
  template <class T>
  T* findComponent() const {
    for (Component* c : components_)
      if (c && c->alive() && c->object()->activeInHierarchy())
        if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
  }

  // Removes every object now (used on shutdown and by tests).
  void clear();

 private:
  friend class Object;
  friend class Component;
  void registerComponent(Component& c);
  void wake(Component& c);             // awake + enable as the object's state allows
  void activeChanged(Object& o, bool active);
  void componentEnabledChanged(Component& c);
  void runStarts();
  void killSubtree(Object& o);
  void killComponent(Component& c);
  void teardown();
  void dropDeadComponents();
  void endBuild();

  std::vector<Object*> roots_;
  std::vector<Component*> components_;
  std::vector<Component*> updaters_;       // components with a frame step
  std::vector<Component*> fixedUpdaters_;  // components with a physics step
  std::vector<Component*> startQueue_;
  std::vector<Component*> pendingWake_;
  std::vector<Object*> doomedObjects_;
  std::vector<std::pair<Ref<Object>, double>> delayedDestroys_;
  std::vector<std::unique_ptr<Component>> doomedComponents_;
  std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
  Timers timers_;
  size_t objectCount_ = 0;
  int buildDepth_ = 0;
  bool componentsDirty_ = false;

  double time_ = 0;
  double realTime_ = 0;
  double fixedAccum_ = 0;
  float dt_ = 0;
  float realDt_ = 0;
  float timeScale_ = 1;
  float fixedDt_ = 0.02f;
  uint64_t frames_ = 0;
  uint64_t physicsSteps_ = 0;
  bool inFixedStep_ = false;
};

// Resource templates: builders registered by name (content registers them at start-up).
using TemplateBuilder = std::function<Object*(World&)>;
void registerTemplate(std::string name, TemplateBuilder build);
bool hasTemplate(std::string_view name);
std::vector<std::string> templateNames();

}  // namespace eng
