/*
 * Declares a screen component whose Open shows its object and starts the pulse, and whose Close
 * stops the pulse and hides it.
 */
#pragma once
// A screen with a pulsing button while it is open.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"

namespace sr {

class TemplateScreen : public eng::ComponentT<TemplateScreen> {
 public:
  static constexpr const char* kTypeName = "TemplateScreen";

  // The object that pulses; set it before calling Open.
  eng::Ref<eng::Object> pulser;

  void Open();
  void Pulse();
  void KillPulse();
  void Close();

  void describe(eng::Describer& d) override {
    d.field("pulser", pulser);
    d.op("Open", &TemplateScreen::Open);
    d.op("Pulse", &TemplateScreen::Pulse);
    d.op("KillPulse", &TemplateScreen::KillPulse);
    d.op("Close", &TemplateScreen::Close);
  }
};

}  // namespace sr
