// The button command router: every press arrives here with its command name and goes to the
// row its subsystem registered (game/Subsystems.cpp). Commands match exactly; unknown ones
// only log.
#include <spdlog/spdlog.h>

#include "game/core/Core.h"
#include "game/core/Wiring.h"

namespace sr {

namespace {
void Route(Core& core, Press press, const std::string& type, ButtonCore* ref) {
  if (CommandFn run = FindCommand(press, type)) run(core, ref);
}
}  // namespace

void Core::ButtonDown(const std::string& _type, ButtonCore* _ref) {
  spdlog::info("Button Down: {}", _type);
  Route(*this, Press::Down, _type, _ref);
}

void Core::ButtonUp(const std::string& _type, ButtonCore* _ref) {
  spdlog::info("Button Up: {}", _type);
  Route(*this, Press::Up, _type, _ref);
}

void Core::ButtonClick(const std::string& _type, ButtonCore* _ref) {
  spdlog::info("Button Clicked: {}", _type);
  Route(*this, Press::Click, _type, _ref);
}

}  // namespace sr
