#pragma once
// The UI's input service (world.system<UiInput>()). The platform and the automation console
// queue raw pointer input here; the world's input phase, at the start of each frame, lays the
// canvases out for the current screen size and then delivers the queue in order:
// - down goes to the topmost active raycast target under the point (canvases by sortOrder, then
//   later siblings and deeper children over earlier) and from it to the nearest object up the
//   parents that has an active PointerHandler; every active handler on that object receives it;
// - once a pointer has moved dragThreshold px from its press, begin-drag and drag arrive
//   together with the current position; every later move sends drag;
// - release sends up, then click if the pointer is still over the same handler object (after a
//   drag too), then end-drag if it was dragging. Movement in the release itself is not a drag.
// Each pointer id is tracked on its own, so one finger can hold while another taps. Handlers that
// are inactive or disabled when an event comes get nothing.
//
// Tools drive it the same way: screen pixels go in through pointerDown/Move/Up, and "the event
// on the topmost active button that carries X" is findMatching(X) followed by queueEvent (in the
// next input phase, as a touch) or sendEvent (at once).
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

namespace eng {

class UiInput : public System {
 public:
  static constexpr int kMaxPointers = 16;
  // The pointer id of events sent to a handler directly.
  static constexpr int kSyntheticPointer = -100;

  explicit UiInput(World& w);

  float dragThreshold = 10.0f;  // pixels

  // --- raw input, delivered in the next input phase ---
  void pointerDown(int id, const vec2& pixel);
  void pointerMove(int id, const vec2& pixel);
  void pointerUp(int id, const vec2& pixel);
  // An event for the handler's object exactly as a touch at its rect's centre would deliver it.
  void queueEvent(PointerHandler& target, PointerEventType type);
  // The same, delivered now; false if the handler is not active and enabled.
  bool sendEvent(PointerHandler& target, PointerEventType type);

  bool isDown(int id) const { return findPointer(id) != nullptr; }
  int pointersDown() const;
  size_t queued() const { return queue_.size(); }

  // --- hit-testing ---
  // The object of the topmost active raycast target under the pixel, or null.
  Object* raycast(const vec2& pixel);
  // The object whose handlers a press at the pixel reaches, or null.
  Object* handlerObjectAt(const vec2& pixel);
  static Object* handlerObjectFor(Object* hit);

  // Every active and enabled handler, topmost first (the order a touch would find them). f
  // returns true to stop.
  template <class F>
  void forEachHandler(F&& f);
  template <class P>
  PointerHandler* findHandler(P&& pred) {
    PointerHandler* found = nullptr;
    forEachHandler([&](PointerHandler& h) {
      if (!pred(h)) return false;
      found = &h;
      return true;
    });
    return found;
  }
  // The topmost active handler that matches(key).
  PointerHandler* findMatching(std::string_view key) {
    return findHandler([&](PointerHandler& h) { return h.matches(key); });
  }
  // Every graphic on an active object, in draw order (back to front).
  template <class F>
  void forEachGraphic(F&& f);

  // Live canvases, back to front.
  const std::vector<Ref<Canvas>>& canvases();
  void addCanvas(Canvas& c);
  // Applies the screen size to every canvas and lays out their rects; the input phase does this
  // for canvases whose size changed, or all of them after markLayoutDirty().
  void layout();
  void markLayoutDirty() { layoutDirty_ = true; }

  void input(World&) override;

 private:
  struct Pointer {
    int id = 0;
    bool down = false;
    bool dragging = false;
    Ref<Object> target;
    vec2 pressPos{0};
    vec2 lastPos{0};
  };
  enum class RawKind { Down, Move, Up, Synthetic };
  struct Raw {
    RawKind kind = RawKind::Down;
    int id = 0;
    vec2 pos{0};
    Ref<PointerHandler> target;
    PointerEventType type = PointerEventType::Down;
  };

  const Pointer* findPointer(int id) const;
  Pointer* findPointer(int id);
  void process(const Raw& r);
  void press(int id, const vec2& pos);
  void move(Pointer& p, const vec2& pos);
  void release(Pointer& p, const vec2& pos, bool canClick);
  static void deliver(Object& o, const PointerEvent& e);
  PointerEvent makeEvent(PointerEventType t, const Pointer& p, const vec2& pos) const;
  // Tests o's children, topmost first; size is o's rect size, which their rects anchor in.
  static bool hitTree(Object& o, const Ray& ray, bool line, const vec2& size, Object*& hit);
  template <class F>
  static bool handlersTopFirst(Object& o, F& f);
  template <class F>
  static void graphicsInOrder(Object& o, F& f);

  void layoutIfNeeded();

  World* world_;
  bool layoutDirty_ = true;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Raw> queue_, work_;
  std::array<Pointer, kMaxPointers> pointers_{};
};

template <class F>
bool UiInput::handlersTopFirst(Object& o, F& f) {
  if (!o.activeSelf()) return false;
  const auto& kids = o.children();
  for (size_t i = kids.size(); i-- > 0;) {
    Object* ch = kids[i];
    if (uiParts(*ch).canvas) continue;  // a nested canvas is sorted on its own
    if (handlersTopFirst(*ch, f)) return true;
  }
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled())
      if (f(*h)) return true;
  return false;
}

template <class F>
void UiInput::forEachHandler(F&& f) {
  const auto& list = canvases();
  for (size_t i = list.size(); i-- > 0;) {
    Canvas* c = list[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (handlersTopFirst(*c->object(), f)) return;
  }
}

template <class F>
void UiInput::graphicsInOrder(Object& o, F& f) {
  if (!o.activeSelf()) return;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) f(*g);
  for (size_t i = 0; i < o.children().size(); ++i) {
    Object* ch = o.children()[i];
    if (!uiParts(*ch).canvas) graphicsInOrder(*ch, f);
  }
}

template <class F>
void UiInput::forEachGraphic(F&& f) {
  for (const auto& r : canvases())
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) graphicsInOrder(*c->object(), f);
}

}  // namespace eng
