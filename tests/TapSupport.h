#pragma once
// Taps on the scene's own buttons where a finger would land: at the button's point on the
// screen, through the UI's hit test, so a popup or backdrop in the way takes the tap instead.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/UiInput.h"
#include "game/core/ButtonCore.h"

namespace sr::test {

// The button carrying the command that is shown on screen, or null.
inline ButtonCore* ShownButton(eng::World& w, const std::string& command) {
  ButtonCore* found = nullptr;
  w.forEachComponent([&](eng::Component& c) {
    if (auto* b = dynamic_cast<ButtonCore*>(&c); b && b->buttonID == command && b->object()->activeInHierarchy())
      found = b;
  });
  return found;
}

// A finger down and up on the button's centre; the events arrive with the next frame.
inline bool Tap(eng::World& w, const std::string& command) {
  ButtonCore* b = ShownButton(w, command);
  if (!b) return false;
  const eng::vec3 p = b->object()->position();
  auto& ui = w.system<eng::UiInput>();
  ui.pointerDown(9, eng::vec2(p.x, p.y));
  ui.pointerUp(9, eng::vec2(p.x, p.y));
  w.frame(1 / 60.0f);
  return true;
}

}  // namespace sr::test
