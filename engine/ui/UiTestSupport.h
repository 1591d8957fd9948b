/*
 * Builds the small world the UI tests run in and records what handlers receive. The fixture
 * creates one canvas for a fixed screen size; box() and fullScreen() put images on it, and
 * handler() attaches a Recorder that writes to the fixture's log. A test then queues input through
 * ui(), calls frame() to have it delivered and reads the result with takeLog().
 */
#pragma once
// Helpers shared by the UI tests: a screen-sized world with an overlay canvas, boxes in canvas
// units and a handler that writes what it receives to a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInput.h"

namespace eng::uitest {

// The switch has no default, so compilers can warn when an event type is added without a name; the
// final return covers values outside the enum.
inline const char* eventName(PointerEventType t) {
  switch (t) {
    case PointerEventType::Down: return "Down";
    case PointerEventType::Up: return "Up";
    case PointerEventType::Click: return "Click";
    case PointerEventType::BeginDrag: return "BeginDrag";
    case PointerEventType::Drag: return "Drag";
    case PointerEventType::EndDrag: return "EndDrag";
  }
  return "?";
}

class Recorder : public ComponentT<Recorder, PointerHandler> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  // Borrowed from the fixture and shared by its recorders, which is what makes the order between
  // different handlers visible. Null turns logging off, while events is still filled.
  std::vector<std::string>* log = nullptr;
  // Full copies for checking positions and deltas. takeLog() does not clear them, so they build up
  // over the whole test.
  std::vector<PointerEvent> events;
  std::string tag;
  std::string command;

  void note(const PointerEvent& e) {
    events.push_back(e);
    if (log) log->push_back(tag + ":" + eventName(e.type));
  }
  void onPointerDown(const PointerEvent& e) override { note(e); }
  void onPointerUp(const PointerEvent& e) override { note(e); }
  void onPointerClick(const PointerEvent& e) override { note(e); }
  void onBeginDrag(const PointerEvent& e) override { note(e); }
  void onDrag(const PointerEvent& e) override { note(e); }
  void onEndDrag(const PointerEvent& e) override { note(e); }
  // A recorder without a command matches nothing, not even an empty key.
  bool matches(std::string_view key) const override { return !command.empty() && key == command; }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen size is static state of Camera, shared by all tests, so it is set before the
    // canvas exists and put back in TearDown for tests that change it.
    Camera::setScreenSize(1080, 2340);
    canvasObj = w.create("canvas");
    canvas = canvasObj->add<Canvas>();
  }
  void TearDown() override { Camera::setScreenSize(1080, 2340); }

  UiInput& ui() { return w.system<UiInput>(); }
  void frame() { w.frame(1.0f / 60.0f); }

  // A box with a rect and an image, centred at pos (canvas units) in its parent.
  Object* box(const char* name, Object* parent, vec2 pos, vec2 size) {
    Object* o = w.create(name, parent ? parent : canvasObj);
    auto* r = o->add<UiRect>();
    r->sizeDelta = size;
    r->setAnchoredPosition(pos);
    o->add<Image>();
    return o;
  }
  Recorder* handler(Object* o, const char* tag) {
    auto* h = o->add<Recorder>();
    h->log = &log;
    h->tag = tag;
    return h;
  }
  Object* fullScreen(const char* name, Object* parent = nullptr) {
    // The zero size is a placeholder: stretching to the parent sets the real extent.
    Object* o = box(name, parent, vec2(0), vec2(0));
    o->get<UiRect>()->stretchToParent();
    return o;
  }
  // Canvas units to pixels.
  vec2 px(vec2 units) const { return canvas->canvasToScreen(units); }
  std::vector<std::string> takeLog() {
    // A moved-from vector has no guaranteed content, so the clear() below is what makes the log
    // empty for the next events.
    auto out = std::move(log);
    log.clear();
    return out;
  }

  World w;
  Object* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace eng::uitest
