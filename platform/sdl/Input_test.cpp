/*
 * Feeds hand-made SDL events to an InputMapper and checks the callbacks that come out, without
 * opening a window or a device. The fixture fits a view into a 1600x900 window and records pointer
 * callbacks in got_ in the order they arrive, so tests can check count, id, phase and position.
 * The controller and key test sets its own callbacks and counts their calls.
 */
#include "platform/sdl/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace sr::platform {
namespace {

using eng::vec2;

// One recorded pointer callback, with the phase as the plain int it was sent as.
struct Ev {
  int id, phase;
  float x, y;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 1600x900 window: the 9:16 view sits in the middle with bars at the sides.
    view_ = fitView(1600, 900, ScreenLayout{});
    screen_ = virtualScreen(view_, ScreenLayout{});
    in_.setView(view_, vec2(1600, 900), screen_);
    in_.callbacks.pointer = [this](int id, int ph, float x, float y) { got_.push_back({id, ph, x, y}); };
  }
  // Motion and button events are different members of the SDL_Event union, so each is filled
  // through its own. The default which stands for a real mouse, not one made from touch.
  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // x and y are fractions of the window measured from its top left, not pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID f, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = f;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  ViewRect view_;
  vec2 screen_;
  InputMapper in_;
  std::vector<Ev> got_;
};

TEST_F(InputTest, MouseDragBecomesPointerEventsInScreenPixels) {
  // 899 is the last row of the window, so the release lands just inside the view.
  const int cx = static_cast<int>(view_.x + view_.w / 2), top = 0, bottom = 899;
  in_.handle(mouse(SDL_MOUSEMOTION, cx, 450));  // hover: nothing
  in_.handle(mouse(SDL_MOUSEBUTTONDOWN, cx, top));
  in_.handle(mouse(SDL_MOUSEMOTION, cx, 450));
  in_.handle(mouse(SDL_MOUSEBUTTONUP, cx, bottom));
  // The hover before the press gives nothing, so four events make three callbacks.
  ASSERT_EQ(got_.size(), 3u);
  EXPECT_EQ(got_[0].id, kMousePointer);
  EXPECT_EQ(got_[0].phase, static_cast<int>(PointerPhase::Down));
  EXPECT_NEAR(got_[0].x, screen_.x / 2, 2.0f);
  EXPECT_NEAR(got_[0].y, screen_.y, 0.5f) << "window top is the screen's top";
  EXPECT_EQ(got_[1].phase, static_cast<int>(PointerPhase::Move));
  EXPECT_NEAR(got_[1].y, screen_.y / 2, 3.0f);
  EXPECT_EQ(got_[2].phase, static_cast<int>(PointerPhase::Up));
  EXPECT_NEAR(got_[2].y, screen_.y / 899, 3.0f);
}

TEST_F(InputTest, PressesInTheBarsAndMouseMadeFromTouchAreIgnored) {
  // A 9:16 view 900 high is about 506 wide and starts near x 547, so 10 is far out in the bar.
  in_.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 450));  // left bar
  // The press was refused, so its release must not come out as a lone Up.
  in_.handle(mouse(SDL_MOUSEBUTTONUP, 10, 450));
  const int cx = static_cast<int>(view_.x + 50);
  in_.handle(mouse(SDL_MOUSEBUTTONDOWN, cx, 450, SDL_TOUCH_MOUSEID));
  in_.handle(mouse(SDL_MOUSEBUTTONUP, cx, 450, SDL_TOUCH_MOUSEID));
  // Touches made up from the mouse count as the mouse already did.
  in_.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(got_.empty());
  EXPECT_EQ(in_.pointersDown(), 0);
}

TEST_F(InputTest, FingersGetTheirOwnPointersAndNumbersAreReused) {
  in_.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  // 0.45 of 1600 is 720, still inside the view, which ends near 547 on the left.
  in_.handle(finger(SDL_FINGERDOWN, 88, 0.45f, 0.75f));
  in_.handle(finger(SDL_FINGERMOTION, 88, 0.46f, 0.7f));
  in_.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  in_.handle(finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f));
  in_.handle(finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f));  // never went down
  // Finger 77 down, 88 down and moved, 77 up and 99 down make five; the unknown finger adds none.
  ASSERT_EQ(got_.size(), 5u);
  EXPECT_EQ(got_[0].id, 0);
  EXPECT_NEAR(got_[0].x, screen_.x / 2, 2.0f);
  // A quarter down from the window's top is three quarters up the screen.
  EXPECT_NEAR(got_[0].y, screen_.y * 0.75f, 2.0f);
  EXPECT_EQ(got_[1].id, 1);
  EXPECT_EQ(got_[2].id, 1);
  EXPECT_EQ(got_[2].phase, static_cast<int>(PointerPhase::Move));
  EXPECT_EQ(got_[3].id, 0);
  EXPECT_EQ(got_[3].phase, static_cast<int>(PointerPhase::Up));
  EXPECT_EQ(got_[4].id, 0) << "a lifted finger's number goes to the next one";
  // Fingers 88 and 99 are still down.
  EXPECT_EQ(in_.pointersDown(), 2);
  in_.cancelAll();
  EXPECT_EQ(in_.pointersDown(), 0);
  EXPECT_EQ(got_.back().phase, static_cast<int>(PointerPhase::Cancel));
}

TEST_F(InputTest, ControllerAimsFiresAndKeysWorkTheWindow) {
  std::vector<bool> fires;
  vec2 aimed(0);
  int full = 0, shots = 0, mutes = 0;
  in_.callbacks.fire = [&](bool f) { fires.push_back(f); };
  in_.callbacks.aim = [&](vec2 d) { aimed += d; };
  in_.callbacks.toggleFullscreen = [&] { ++full; };
  in_.callbacks.screenshot = [&] { ++shots; };
  in_.callbacks.toggleMute = [&] { ++mutes; };
  auto axis = [&](Uint8 a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = a;
    e.caxis.value = v;
    in_.handle(e);
  };
  // Trigger: fires past half way, lets go below 0.3.
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 14000);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 5000);
  // As fractions the four values are 0.37, 0.61, 0.43 and 0.15. The first is under 0.5 and does
  // nothing, the second fires, the third is above 0.3 and holds, and the last lets go.
  EXPECT_EQ(fires, (std::vector<bool>{true, false}));
  // Stick: nothing inside the dead zone; full right and up moves right and up on screen.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
  // 3000 is 0.09 of full travel, inside the dead zone of 0.2.
  in_.update(0.1f);
  EXPECT_EQ(aimed, vec2(0));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  in_.update(0.1f);
  // Full stick gives the whole speed: 1500 pixels a second for 0.1 s is 150.
  EXPECT_NEAR(aimed.x, in_.aimSpeed * 0.1f, 1.0f);
  // The mapper keeps each axis until a new event changes it, so x has to be centred by hand before
  // testing y.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  // The callback adds up moves, so the earlier one is cleared first.
  aimed = vec2(0);
  in_.update(0.1f);
  EXPECT_GT(aimed.y, 0.0f);
  EXPECT_NEAR(aimed.x, 0.0f, 1e-3f);

  auto key = [&](SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    in_.handle(e);
  };
  key(SDLK_F11);
  key(SDLK_F12);
  key(SDLK_m);
  key(SDLK_m, 1);  // held: no repeats
  EXPECT_EQ(full, 1);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(mutes, 1);
}

}  // namespace
}  // namespace sr::platform
