#pragma once
// Pointer events as touches deliver them: a component derived from PointerHandler receives the
// events of presses that land on its object or on a raycast target below it in the hierarchy
// with no nearer handler.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class PointerEventType { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEvent {
  PointerEventType type = PointerEventType::Down;
  int pointerId = 0;
  vec2 position{0};       // screen pixels, origin bottom-left
  vec2 delta{0};          // movement since this pointer's previous event
  vec2 pressPosition{0};  // where the pointer went down
  bool dragging = false;  // past the drag threshold
};

class PointerHandler : public Component {
 public:
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
  // Whether this handler carries a key (a button's command, say), so tools can find "the
  // topmost active handler that carries X".
  virtual bool matches(std::string_view /*key*/) const { return false; }

  void dispatch(const PointerEvent& e) {
    switch (e.type) {
      case PointerEventType::Down: onPointerDown(e); break;
      case PointerEventType::Up: onPointerUp(e); break;
      case PointerEventType::Click: onPointerClick(e); break;
      case PointerEventType::BeginDrag: onBeginDrag(e); break;
      case PointerEventType::Drag: onDrag(e); break;
      case PointerEventType::EndDrag: onEndDrag(e); break;
    }
  }
};

}  // namespace eng
