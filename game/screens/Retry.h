/*
 * Declares two independent components with the same open, pulse and close cycle. Retry only shows
 * and hides itself, while RetryReward adds timed steps and two ways to end. Their object
 * references are filled from outside, and describe lists them together with the operations under
 * string names, several of which are also passed to invoke.
 */
#pragma once
// The two screens after a lost moment: the plain retry after the survivor was caught or the
// vehicle blown up, and the rewarded second chance after a missed grab with its 8 s countdown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/survivors/HeadDynamic.h"

namespace sr {


class Retry : public eng::ComponentT<Retry> {
 public:
  static constexpr const char* kTypeName = "Retry";
  eng::Ref<eng::Object> btn;
  eng::Ref<eng::Text> titleTxt;
  eng::Ref<eng::Image> bkgd;

  void Open();
  void Close();
  void Pulse();
  void KillPulse();
  void fixedUpdate(float) override;

  void describe(eng::Describer& d) override {
    d.field("btn", btn);
    d.field("titleTxt", titleTxt);
    d.field("bkgd", bkgd);
    d.op("Open", &Retry::Open);
    d.op("Close", &Retry::Close);
    d.op("Pulse", &Retry::Pulse);
    d.op("KillPulse", &Retry::KillPulse);
  }
};

class RetryReward : public eng::ComponentT<RetryReward> {
 public:
  static constexpr const char* kTypeName = "RetryReward";
  // Length in seconds of both the shrinking fill and the timer that ends the offer.
  static constexpr float kCountdown = 8.0f;
  // Seconds before the decline button appears, which leaves 6 of the 8 s to use it.
  static constexpr float kNoThanksDelay = 2.0f;

  eng::Ref<eng::Object> btn;
  eng::Ref<eng::Text> titleTxt;
  eng::Ref<eng::Image> bkgd;
  eng::Ref<eng::Image> fill;
  eng::Ref<eng::Object> noThanksBtn;
  eng::Ref<eng::Text> noThanksTxt;
  eng::Ref<eng::Text> noThanksTxt2;
  // Marks where the copied head goes; its parent also becomes the parent of the copy.
  eng::Ref<HeadDynamic> headRef;
  // The copy made by the latest Open, or empty when dogRef is shown instead. It stays after Close
  // until the next Open destroys it.
  eng::Ref<HeadDynamic> head;
  eng::Ref<eng::Object> headHolder;
  eng::Ref<eng::Object> dogRef;

  void Open();
  void DelayedNoThanks();
  // Also called directly to decline, not only by the timer.
  void EndRewardTimer();
  void GiveReward();
  void Close();
  void Pulse();
  void KillPulse();
  void fixedUpdate(float) override;

  void describe(eng::Describer& d) override {
    d.field("btn", btn);
    d.field("titleTxt", titleTxt);
    d.field("bkgd", bkgd);
    d.field("fill", fill);
    d.field("noThanksBtn", noThanksBtn);
    d.field("noThanksTxt", noThanksTxt);
    d.field("noThanksTxt2", noThanksTxt2);
    d.field("headRef", headRef);
    d.field("head", head);
    d.field("headHolder", headHolder);
    d.field("dogRef", dogRef);
    d.op("Open", &RetryReward::Open);
    d.op("DelayedNoThanks", &RetryReward::DelayedNoThanks);
    d.op("EndRewardTimer", &RetryReward::EndRewardTimer);
    d.op("GiveReward", &RetryReward::GiveReward);
    d.op("Close", &RetryReward::Close);
    d.op("Pulse", &RetryReward::Pulse);
    d.op("KillPulse", &RetryReward::KillPulse);
  }
};

}  // namespace sr
