/*
 * Shows and hides the screen, handing its button to the shared pulse helpers.
 */
#include "game/core/TemplateScreen.h"

#include "game/core/Pulse.h"

namespace sr {

void TemplateScreen::Open() {
  object()->setActive(true);
  Pulse();
}

void TemplateScreen::Pulse() { StandardPulse(*this, pulser.get()); }

void TemplateScreen::KillPulse() { KillStandardPulse(*this, pulser.get()); }

void TemplateScreen::Close() {
  // Ends the beat too, so none stays scheduled.
  KillPulse();
  object()->setActive(false);
}

}  // namespace sr
