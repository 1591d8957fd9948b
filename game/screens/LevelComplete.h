/*
 * Declares three scene components whose refs are public, to be filled from outside. LevelComplete
 * and NextPopup are opened by a call and then run on timers and tweens until they hide themselves.
 * ProgressSquare has no such sequence: it is repainted whenever SetSquareState is called.
 */
#pragma once
// The screen of a won level, and the one place a win is booked: level counter, street
// progress, the street-end event, the rescued survivor's place in the safe-house queue and the
// payout. Also the street squares of the city screen and the short "next" transition.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"

namespace sr {

// The object has to be inactive before Open, because an active one makes Open return without
// booking.
class LevelComplete : public eng::ComponentT<LevelComplete> {
 public:
  static constexpr const char* kTypeName = "LevelComplete";
  // Open ends the title's tween at this value, so it overrides whatever scale the scene gave the
  // text.
  static constexpr float kTitleScale = 0.01500001f;

  eng::Ref<eng::Object> collectBtn;
  eng::Ref<eng::Object> collectContainer;
  eng::Ref<eng::Object> roadBarContainer;
  eng::Ref<eng::Object> gunIcon;
  eng::Ref<eng::Image> fillBar;
  eng::Ref<eng::Object> bottomContent;
  eng::Ref<eng::ParticleSystem> confetti;
  eng::Ref<eng::ParticleSystem> fireworks;
  eng::Ref<eng::Text> successTxt;
  eng::Ref<eng::Image> fillBarCircle;
  eng::Ref<eng::Image> skull;
  eng::Ref<eng::Image> question;
  eng::Ref<eng::Object> speechBubble;
  eng::Ref<eng::Text> speechTxt;
  // May be empty; SpeakCharacter then shows no bubble.
  std::vector<std::string> speechStrings;
  // The line to speak next, not the one last spoken. Open does not reset it, so the lines continue
  // from win to win.
  int32_t speechStringLoc = 0;
  bool didComplete = false;

  void Open();
  void SpeakCharacter();
  void ShowSpeech(const std::string& _txt);
  void DelayedFireworks();
  void FinishBar();
  void CheckProgress();
  void Close();
  void FinishClose();
  // Goes straight to Close, skipping the offer and the survivor question that CheckProgress would
  // consider.
  void CollectGun() { Close(); }
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;

 private:
  void SetMarkers(const char* circle, const char* ends);
};

class ProgressSquare : public eng::ComponentT<ProgressSquare> {
 public:
  static constexpr const char* kTypeName = "ProgressSquare";
  bool isBoss = false;
  eng::Ref<eng::Object> bossBubble;
  // Overwritten by SetSquareState with the Image on the same object, so a ref set by hand lasts
  // only until then.
  eng::Ref<eng::Image> squareImg;

  void SetSquareState(int _state);
  void KillPulse();
  void PulseActive();
  void PulseBoss() {}
  void FlashMe() {}
  void CancelFlash() {}

  void describe(eng::Describer& d) override {
    d.field("isBoss", isBoss);
    d.field("bossBubble", bossBubble);
    d.field("squareImg", squareImg);
    d.op("KillPulse", &ProgressSquare::KillPulse);
    d.op("PulseActive", &ProgressSquare::PulseActive);
  }
};

// The steps from Open to FadeIn to Close are chained by the completion of the bkgd tweens, so bkgd
// is the ref the sequence depends on.
class NextPopup : public eng::ComponentT<NextPopup> {
 public:
  static constexpr const char* kTypeName = "NextPopup";
  eng::Ref<eng::Object> hand;
  eng::Ref<eng::Object> circle;
  eng::Ref<eng::Object> nextBtn;
  eng::Ref<eng::Text> cashTxt;
  eng::Ref<eng::Text> titleTxt;
  eng::Ref<eng::Image> bkgd;

  void Open();
  void FadeIn();
  void Close();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override {
    d.field("hand", hand);
    d.field("circle", circle);
    d.field("nextBtn", nextBtn);
    d.field("cashTxt", cashTxt);
    d.field("titleTxt", titleTxt);
    d.field("bkgd", bkgd);
    d.op("Open", &NextPopup::Open);
    d.op("FadeIn", &NextPopup::FadeIn);
    d.op("Close", &NextPopup::Close);
    d.op("Pulse", &NextPopup::Pulse);
    d.op("KillPulse", &NextPopup::KillPulse);
  }
};

}  // namespace sr
