/*
 * Drives UiInput through its public calls and checks which handlers hear what, in which order.
 * Most gesture tests queue input in pixels, step the world with frame(), then compare the text log
 * that the Recorder components share with an expected sequence; the log is emptied by each
 * takeLog(), so an expectation covers just what came since the last one. Hit tests query the UI
 * directly, with no frame in between. The last test starts world services from inside a handler,
 * to check that the world can gain systems while it is delivering input.
 */
#include "engine/ui/UiInput.h"

#include <functional>

#include "engine/ui/UiTestSupport.h"

namespace eng::uitest {
namespace {

// back (full screen, handler) < panel (handler) { label (no handler), button (handler) } < cover
class HitTest : public UiTest {
 protected:
  // Creation order sets the stacking: later siblings lie on top. In canvas units the panel spans
  // -300 to 300 on both axes, the button 150 to 250 and the cover 125 to 275, so the point (200,
  // 200) lies on all three as well as on back, and each case peels away layers to reach the one it
  // wants.
  void SetUp() override {
    UiTest::SetUp();
    back = fullScreen("back");
    handler(back, "back");
    panel = box("panel", nullptr, vec2(0), vec2(600, 600));
    handler(panel, "panel");
    label = box("label", panel, vec2(0), vec2(100, 100));
    button = box("button", panel, vec2(200, 200), vec2(100, 100));
    handler(button, "button");
    cover = box("cover", nullptr, vec2(200, 200), vec2(150, 150));
  }

 public:
  // Public because the test bodies are compiled into a derived class, and C++ does not let a
  // derived class form &HitTest::cover for a protected member.
  Object *back, *panel, *label, *button, *cover;
};

TEST_F(HitTest, TopmostActiveRaycastTargetAndItsNearestHandler) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    vec2 at;  // canvas units
    // Members are named here, not objects, because the scene is rebuilt for every case: a plain
    // Object* taken while the table is built would dangle by the time it is compared.
    Object* HitTest::*hit;
    Object* HitTest::*handlerObj;  // null member: nobody
  };
  const Case cases[] = {
      {"later sibling covers earlier and blocks", [] {}, {200, 200}, &HitTest::cover, nullptr},
      {"not a raycast target lets it through",
       [&] { cover->get<Image>()->raycastTarget = false; }, {200, 200}, &HitTest::button,
       &HitTest::button},
      {"inactive object is ignored", [&] { cover->setActive(false); }, {200, 200},
       &HitTest::button, &HitTest::button},
      {"disabled image is ignored", [&] { cover->get<Image>()->setEnabled(false); }, {200, 200},
       &HitTest::button, &HitTest::button},
      {"fully transparent still catches", [&] { cover->get<Image>()->setAlpha(0); }, {200, 200},
       &HitTest::cover, nullptr},
      {"child over parent, event goes up to the parent's handler", [] {}, {0, 0},
       &HitTest::label, &HitTest::panel},
      {"inactive parent hides its children",
       [&] {
         // The cover is a sibling of the panel, not its child, so hiding the panel alone would
         // leave the cover as the hit.
         cover->setActive(false);
         panel->setActive(false);
       },
       {200, 200}, &HitTest::back, &HitTest::back},
      {"disabled handler passes to the next one up",
       [&] {
         cover->setActive(false);
         // Only the handler is switched off. The image still catches the ray, so the hit stays the
         // button while the search for a handler climbs on to the panel.
         button->get<Recorder>()->setEnabled(false);
       },
       {200, 200}, &HitTest::button, &HitTest::panel},
      {"zero scale has no area",
       [&] {
         cover->setActive(false);
         button->setLocalScale(0);
       },
       {200, 200}, &HitTest::panel, &HitTest::panel},
      {"scaled up rect grows its area",
       [&] {
         cover->setActive(false);
         // At scale 2 the 100 unit button spans 100 to 300 around its centre at 200, so 290 falls
         // inside; unscaled it would end at 250 and the panel would be hit.
         button->setLocalScale(2);
       },
       {290, 290}, &HitTest::button, &HitTest::button},
      {"outside the panel only the back", [] {}, {500, -1000}, &HitTest::back, &HitTest::back},
      {"inactive canvas catches nothing", [&] { canvasObj->setActive(false); }, {0, 0}, nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh state per case.
    TearDown();
    // The framework has already run SetUp once before the body, so even the first case throws a
    // scene away. Clearing must come before SetUp, which creates the canvas and boxes again and
    // repoints the members at them.
    w.clear();
    SetUp();
    c.setup();
    // Converted only after SetUp, since px() goes through the canvas that SetUp has just replaced.
    const vec2 p = px(c.at);
    Object* wantHit = c.hit ? this->*c.hit : nullptr;
    Object* wantHandler = c.handlerObj ? this->*c.handlerObj : nullptr;
    // No frame has run since the objects were made, so these queries also check that hit-testing
    // works before any input phase has laid out the rects.
    EXPECT_EQ(ui().raycast(p), wantHit);
    EXPECT_EQ(ui().handlerObjectAt(p), wantHandler);
  }
}

// The screen is 1080 by 2340, so the first point is 5 px off in x and the second 5 px past the far
// end in y. The full-screen back would catch both if its rect were not limited to the screen.
TEST_F(HitTest, NothingOutsideTheScreen) {
  EXPECT_EQ(ui().raycast(vec2(-5, 100)), nullptr);
  EXPECT_EQ(ui().raycast(vec2(100, 2345)), nullptr);
  EXPECT_EQ(ui().raycast(vec2(1, 1)), back);
}

// Distance counts in a straight line from the press, not along the path: the first two moves
// travel 6 + 7 = 13 px yet end 9.2 px away, so nothing is sent. The next step is only about 2.2 px
// long but ends 11.3 px away and starts the drag.
TEST_F(UiTest, DragThresholdAndEventOrder) {
  Recorder* area = handler(fullScreen("area"), "area");
  const vec2 p0(300, 900);
  auto frameLog = [&] {
    frame();
    return takeLog();
  };
  ui().pointerDown(0, p0);
  EXPECT_EQ(frameLog(), Log{"area:Down"});
  ui().pointerMove(0, p0 + vec2(6, 0));
  ui().pointerMove(0, p0 + vec2(6, 7));  // 9.2 px from the press
  EXPECT_EQ(frameLog(), Log{});
  ui().pointerMove(0, p0 + vec2(8, 8));  // 11.3 px
  EXPECT_EQ(frameLog(), (Log{"area:BeginDrag", "area:Drag"}));
  ui().pointerMove(0, p0 + vec2(20, 8));
  EXPECT_EQ(frameLog(), Log{"area:Drag"});
  // The release lies 10 px beyond the last move, yet the log shows no further Drag; the new
  // position arrives with Up instead.
  ui().pointerUp(0, p0 + vec2(30, 8));
  EXPECT_EQ(frameLog(), (Log{"area:Up", "area:Click", "area:EndDrag"}));
  EXPECT_FALSE(ui().isDown(0));

  const auto& e = area->events;
  // Down, BeginDrag, Drag, Drag, Up, Click, EndDrag. An ASSERT, because the indexing below would
  // run past the end of a shorter list.
  ASSERT_EQ(e.size(), 7u);
  // Begin-drag and the first drag carry the current position.
  EXPECT_EQ(e[1].position, p0 + vec2(8, 8));
  EXPECT_EQ(e[2].position, p0 + vec2(8, 8));
  EXPECT_EQ(e[2].delta, vec2(8, 8));  // since the press, the last event this pointer sent
  // From x = 8 at the previous drag to x = 20. The two moves under the threshold sent nothing, so
  // they did not shift the base of the delta checked above either.
  EXPECT_EQ(e[3].delta, vec2(12, 0));
  EXPECT_EQ(e[4].position, p0 + vec2(30, 8));
  for (const PointerEvent& ev : e) EXPECT_EQ(ev.pressPosition, p0);
  EXPECT_FALSE(e[0].dragging);
  // End-drag still reports dragging, so the flag must not be cleared before that event is built.
  EXPECT_TRUE(e[6].dragging);
}

TEST_F(UiTest, ClickOnlyWhenReleasedOverThePressedHandler) {
  Object* a = box("a", nullptr, vec2(-300, 0), vec2(200, 200));
  handler(a, "a");
  // Centred at -300 + 50 = -250 on the canvas. It covers part of its parent and catches the ray
  // there, so releasing on it shows that the click compares handler objects, not the objects hit.
  box("icon", a, vec2(50, 0), vec2(50, 50));  // no handler of its own
  handler(box("b", nullptr, vec2(300, 0), vec2(200, 200)), "b");
  struct Case {
    const char* name;
    vec2 release;  // canvas units
    Log want;
  };
  const Case cases[] = {
      {"tap in place", {-300, 0}, {"a:Down", "a:Up", "a:Click"}},
      {"released on its child", {-250, 0}, {"a:Down", "a:BeginDrag", "a:Drag", "a:Up", "a:Click", "a:EndDrag"}},
      {"released on another button", {300, 0}, {"a:Down", "a:BeginDrag", "a:Drag", "a:Up", "a:EndDrag"}},
      {"released on nothing", {0, 600}, {"a:Down", "a:BeginDrag", "a:Drag", "a:Up", "a:EndDrag"}},
  };
  // The scene and pointer id 3 are reused from case to case, so each pass has to end with the
  // pointer released and the log taken.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui().pointerDown(3, px(vec2(-300, 0)));
    frame();
    // The tap skips the move altogether; in the other cases the move gets its own frame and is far
    // enough to start a drag.
    if (c.release != vec2(-300, 0)) {
      ui().pointerMove(3, px(c.release));
      frame();
    }
    ui().pointerUp(3, px(c.release));
    frame();
    EXPECT_EQ(takeLog(), c.want);
  }
}

// The grenade is created after the full-screen area and so lies over it. Without per-pointer
// state, the second finger's press would replace the target or press position of the first.
TEST_F(UiTest, EachPointerIsTrackedOnItsOwn) {
  Recorder* area = handler(fullScreen("touchArea"), "area");
  Recorder* grenade = handler(box("grenade", nullptr, vec2(500, -1000), vec2(150, 150)), "grenade");
  const vec2 hold(540, 1300);
  ui().pointerDown(0, hold);
  frame();
  // Second finger taps the grenade while the first keeps holding and moves.
  ui().pointerDown(1, px(vec2(500, -1000)));
  // Moves 30 px from its own press, which passes the 10 px threshold. Both inputs share a frame,
  // and the log keeps the order in which they were queued across pointers.
  ui().pointerMove(0, hold + vec2(0, 30));
  frame();
  EXPECT_EQ(takeLog(), (Log{"area:Down", "grenade:Down", "area:BeginDrag", "area:Drag"}));
  ui().pointerUp(1, px(vec2(500, -1000)));
  frame();
  EXPECT_EQ(takeLog(), (Log{"grenade:Up", "grenade:Click"}));
  EXPECT_TRUE(ui().isDown(0));
  EXPECT_EQ(ui().pointersDown(), 1);
  // Only 10 px past the previous move, but the drag has already begun, so the threshold no longer
  // applies and a Drag is sent.
  ui().pointerMove(0, hold + vec2(0, 40));
  ui().pointerUp(0, hold + vec2(0, 40));
  frame();
  EXPECT_EQ(takeLog(), (Log{"area:Drag", "area:Up", "area:Click", "area:EndDrag"}));
  for (const PointerEvent& e : area->events) EXPECT_EQ(e.pointerId, 0);
  for (const PointerEvent& e : grenade->events) EXPECT_EQ(e.pointerId, 1);
}

TEST_F(UiTest, InputWaitsForTheInputPhase) {
  handler(fullScreen("area"), "area");
  ui().pointerDown(0, vec2(100, 100));
  // Nothing may reach a handler from inside pointerDown itself; the call just adds to the queue.
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(ui().queued(), 1u);
  frame();
  EXPECT_EQ(takeLog(), Log{"area:Down"});
  EXPECT_EQ(ui().queued(), 0u);
}

TEST_F(UiTest, ASecondDownForAHeldPointerEndsTheFirstPressWithoutAClick) {
  handler(box("a", nullptr, vec2(-300, 0), vec2(200, 200)), "a");
  handler(box("b", nullptr, vec2(300, 0), vec2(200, 200)), "b");
  ui().pointerDown(0, px(vec2(-300, 0)));
  ui().pointerDown(0, px(vec2(-300, 0)));  // the up was lost
  ui().pointerDown(0, px(vec2(300, 0)));
  frame();
  // Each repeated down first closes the old press with an Up on its own target. No Click follows,
  // even for the second down, which lands on the same handler. The id keeps a single record, hence
  // one pointer down afterwards.
  EXPECT_EQ(takeLog(), (Log{"a:Down", "a:Up", "a:Down", "a:Up", "b:Down"}));
  EXPECT_EQ(ui().pointersDown(), 1);
  ui().pointerUp(0, px(vec2(300, 0)));
  frame();
  EXPECT_EQ(takeLog(), (Log{"b:Up", "b:Click"}));
  EXPECT_EQ(ui().pointersDown(), 0);
}

// Both recorders sit on one object and are called in the order they were added. An event reaches
// both before the next event starts, so second:Up comes before first:Click.
TEST_F(UiTest, EveryHandlerOnTheNearestObjectAndNoneAbove) {
  Object* parent = box("parent", nullptr, vec2(0), vec2(400, 400));
  handler(parent, "parent");
  Object* btn = box("btn", parent, vec2(0), vec2(100, 100));
  handler(btn, "first");
  handler(btn, "second");
  ui().pointerDown(0, px(vec2(0)));
  ui().pointerUp(0, px(vec2(0)));
  frame();
  EXPECT_EQ(takeLog(), (Log{"first:Down", "second:Down", "first:Up", "second:Up", "first:Click",
                            "second:Click"}));
}

// Deactivates its own object in the middle of a delivery, while other handlers on that object may
// still be waiting for the same event.
class SelfHider : public ComponentT<SelfHider, PointerHandler> {
 public:
  static constexpr const char* kTypeName = "SelfHider";
  void onPointerUp(const PointerEvent&) override { object()->setActive(false); }
};

TEST_F(UiTest, HandlersThatGoAwayGetNothingMore) {
  // Hidden while held: no up, no click (a hidden touch area gets no touches).
  Object* a = box("a", nullptr, vec2(0), vec2(200, 200));
  handler(a, "a");
  ui().pointerDown(0, px(vec2(0)));
  frame();
  a->setActive(false);
  ui().pointerUp(0, px(vec2(0)));
  frame();
  EXPECT_EQ(takeLog(), Log{"a:Down"});
  // The pointer is freed even though nobody could receive its Up; otherwise the id would count as
  // held for good.
  EXPECT_FALSE(ui().isDown(0));

  // Destroyed while held.
  a->setActive(true);
  ui().pointerDown(0, px(vec2(0)));
  frame();
  // The pointer still refers to the destroyed object here. The move and release that follow must
  // find that reference empty and deliver nothing.
  w.destroy(a);
  ui().pointerMove(0, px(vec2(100, 100)));
  ui().pointerUp(0, px(vec2(100, 100)));
  frame();
  EXPECT_EQ(takeLog(), Log{"a:Down"});

  // A handler that hides its button on up stops the click from reaching its neighbour too.
  Object* b = box("b", nullptr, vec2(0), vec2(200, 200));
  // Added before the Recorder so that it runs first. By the Recorder's turn the object is
  // inactive, so the Recorder misses the Up as well as the Click, which shows that activity is
  // checked for each handler and not once per event.
  b->add<SelfHider>();
  handler(b, "b");
  ui().pointerDown(0, px(vec2(0)));
  ui().pointerUp(0, px(vec2(0)));
  frame();
  EXPECT_EQ(takeLog(), Log{"b:Down"});
}

TEST_F(UiTest, HandlersTopmostFirstAndSyntheticEvents) {
  Object* low = box("low", nullptr, vec2(-200, 0), vec2(100, 100));
  handler(low, "low")->command = "fire";
  Object* high = box("high", nullptr, vec2(200, 0), vec2(100, 100));
  Recorder* highH = handler(high, "high");
  highH->command = "fire";
  handler(box("other", nullptr, vec2(0, 300), vec2(100, 100)), "other")->command = "reload";

  EXPECT_EQ(ui().findMatching("fire"), highH);  // the later sibling is on top
  high->setActive(false);
  EXPECT_EQ(ui().findMatching("fire")->object(), low);
  EXPECT_EQ(ui().findMatching("missing"), nullptr);
  high->setActive(true);

  // A canvas drawn later holds the topmost handlers, whatever the creation order.
  Object* popupCanvas = w.create("popupCanvas");
  popupCanvas->add<Canvas>()->sortOrder = 5;
  Object* popupBtn = w.create("popupBtn", popupCanvas);
  popupBtn->add<UiRect>();
  popupBtn->add<Image>();
  Recorder* popupH = handler(popupBtn, "popup");
  popupH->command = "fire";
  EXPECT_EQ(ui().findMatching("fire"), popupH);
  // Takes effect in the very next query, with no frame in between, so the canvas order cannot be
  // cached from the last input phase.
  popupCanvas->get<Canvas>()->sortOrder = -5;
  EXPECT_EQ(ui().findMatching("fire"), highH);

  std::vector<std::string> order;
  ui().forEachHandler([&](PointerHandler& h) {
    // The cast holds because every handler in this scene was added through handler(), which
    // creates Recorders.
    order.push_back(static_cast<Recorder&>(h).tag);
    return false;
  });
  // Later siblings come first within a canvas. The popup, created last of all, comes at the end
  // because its canvas now sorts at -5, below the default one.
  EXPECT_EQ(order, (Log{"other", "high", "low", "popup"}));

  // Sent now, as a touch at the button's centre would be.
  EXPECT_TRUE(ui().sendEvent(*highH, PointerEventType::Click));
  EXPECT_EQ(takeLog(), Log{"high:Click"});
  const vec2 centre = px(vec2(200, 0));
  EXPECT_NEAR(highH->events.back().position.x, centre.x, 1e-3f);
  EXPECT_NEAR(highH->events.back().position.y, centre.y, 1e-3f);
  high->setActive(false);
  EXPECT_FALSE(ui().sendEvent(*highH, PointerEventType::Click));
  high->setActive(true);

  // Queued, it waits for the input phase and keeps its place among touches.
  ui().queueEvent(*highH, PointerEventType::Down);
  ui().pointerDown(0, px(vec2(-200, 0)));
  ui().queueEvent(*highH, PointerEventType::Up);
  EXPECT_EQ(log, Log{});
  frame();
  EXPECT_EQ(takeLog(), (Log{"high:Down", "low:Down", "high:Up"}));
}

TEST_F(UiTest, CanvasOrderDecidesWhatIsOnTop) {
  handler(fullScreen("under"), "under");
  Object* top = w.create("topCanvas");
  top->add<Canvas>();
  handler(fullScreen("over", top), "over");
  const vec2 p(540, 1170);
  // Equal sort order: the canvas later in the hierarchy is on top.
  EXPECT_EQ(ui().handlerObjectAt(p)->name, "over");
  top->get<Canvas>()->sortOrder = -1;
  EXPECT_EQ(ui().handlerObjectAt(p)->name, "under");
  top->get<Canvas>()->sortOrder = 0;
  // Sibling order is the tie-break at equal sortOrder, so moving the canvas to the front of its
  // siblings puts it underneath without touching sortOrder.
  top->setSiblingIndex(0);  // now before the first canvas
  EXPECT_EQ(ui().handlerObjectAt(p)->name, "under");

  std::vector<std::string> drawn;
  ui().forEachGraphic([&](Graphic& g) { drawn.push_back(g.object()->name); });
  // Drawing runs back to front, the reverse of the handler search, so the object that wins the
  // touch is listed last.
  EXPECT_EQ(drawn, (Log{"over", "under"}));
}

}  // namespace
}  // namespace eng::uitest

namespace eng::uitest {
namespace {

// Each N makes a distinct type and therefore a separate system in the world, which gives the test
// as many first-time services as it needs.
template <int N>
struct LateService : System {
  explicit LateService(World&) {}
  int ticks = 0;
  void tweens(World&, float) override { ++ticks; }
};

// Starts eight systems from inside input delivery, while the world is still working through its
// phases for the frame.
class ServiceStarter : public ComponentT<ServiceStarter, PointerHandler> {
 public:
  static constexpr const char* kTypeName = "ServiceStarter";
  void onPointerDown(const PointerEvent&) override {
    // A press is often the first thing to need a service (a first tween, say).
    World& w = world();
    w.system<LateService<1>>();
    w.system<LateService<2>>();
    w.system<LateService<3>>();
    w.system<LateService<4>>();
    w.system<LateService<5>>();
    w.system<LateService<6>>();
    w.system<LateService<7>>();
    w.system<LateService<8>>();
  }
};

TEST_F(UiTest, AHandlerMayStartAWorldServiceForTheFirstTime) {
  box("area", nullptr, vec2(0), vec2(500, 500))->add<ServiceStarter>();
  w.system<LateService<0>>();  // a service after the UI's, stepped after it in each phase
  ui().pointerDown(0, px(vec2(0)));
  frame();
  // Input runs before the tween phase, so a service born in the press gets its first step in that
  // frame. Had the press not created it, this lookup would, and the count would be 0.
  EXPECT_EQ(w.system<LateService<8>>().ticks, 1);  // stepped in the same frame
  frame();
  EXPECT_EQ(w.system<LateService<1>>().ticks, 2);
}

}  // namespace
}  // namespace eng::uitest
