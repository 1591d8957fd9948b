#pragma once
// Lends the player the laser: before a level ("Try Laser?") on every sixth start and at once
// after a retry, and after a level won with it ("3 More Rounds?"), each time as a rewarded
// action. Never shown once the laser is owned.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tracked.h"
#include "engine/ui/Graphic.h"
#include "game/armoury/GunList.h"

namespace sr {

class GunContainer;

class OfferPopup : public eng::ComponentT<OfferPopup> {
 public:
  static constexpr const char* kTypeName = "OfferPopup";
  // Level starts without an offer before the next one comes.
  static constexpr int32_t kStartsBetweenOffers = 5;
  static constexpr int32_t kKeptRounds = 3;

  eng::Ref<eng::Object> noThanksBtn;
  eng::Ref<eng::Text> titleTxt, okBtnTxt, noThanksTxt;
  eng::Ref<GunContainer> gun;
  eng::Ref<eng::Object> pulser;
  eng::Ref<eng::Object> container;
  int32_t gunID = GunList::kLaserID;
  bool isPre = false;

  void Open(bool _isPre);
  // Console forms of Open.
  void OpenPre() { Open(true); }
  void OpenPost() { Open(false); }
  void UseItem();
  void NoThanks() { Close(); }
  void Close();
  void ShowNoThanks();
  void Pulse();
  void KillPulse();
  // Aiming stays off while the popup is up.
  void update(float dt) override;

  void describe(eng::Describer& d) override;
};

}  // namespace sr
