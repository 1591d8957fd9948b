/*
 * Hands each pointer event to gv::core with the command and the button itself; without a Core the
 * event is dropped.
 */
#include "game/core/ButtonCore.h"

#include "game/core/Core.h"
#include "game/core/gv.h"

namespace sr {

void ButtonCore::OnPointerDown() {
  if (gv::core) gv::core->ButtonDown(buttonID, this);
}

void ButtonCore::OnPointerUp() {
  if (gv::core) gv::core->ButtonUp(buttonID, this);
}

void ButtonCore::OnPointerClick() {
  if (gv::core) gv::core->ButtonClick(buttonID, this);
}

}  // namespace sr
