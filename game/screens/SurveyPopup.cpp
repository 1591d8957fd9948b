/*
 * Shows and hides a popup; a pick closes it one second later, and closing it lets the home screen
 * carry on.
 */
#include "game/screens/SurveyPopup.h"

#include "game/core/Core.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"
#include "game/screens/Home.h"

namespace sr {

void SurveyPopup::Open() { object()->setActive(true); }

void SurveyPopup::Close() {
  object()->setActive(false);
  if (gv::core)
    if (Home* h = Need(gv::core->home, "core.home")) h->ProgressAfterRate();
}

void SurveyPopup::SelectBtn(int) { invoke("Close", 1.0f); }

}  // namespace sr
