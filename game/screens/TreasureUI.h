#pragma once
// The overlay over the boss's chest: an invitation bubble, then the open button with the
// player's ranking, then the decline button; a thank-you bubble once the chest is opened.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

namespace sr {

class TreasureUI : public eng::ComponentT<TreasureUI> {
 public:
  static constexpr const char* kTypeName = "TreasureUI";
  static constexpr float kBubbleScale = 0.7f, kThanksScale = 0.5f;
  static constexpr float kButtonScale = 1.2f, kButtonPulse = 1.3f;

  eng::Ref<eng::Object> openBtn;
  eng::Ref<eng::Object> noThanksBtn;
  eng::Ref<eng::Text> txt;
  eng::Ref<eng::Object> speechBubble;
  eng::Ref<eng::Object> thanksBubble;

  void Open();
  void ShowButton();
  void ShowNoThanks();
  void FireThankYou();
  void Pulse();
  void KillPulse();
  void Close();

  void describe(eng::Describer& d) override;
};

}  // namespace sr
