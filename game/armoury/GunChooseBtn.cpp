/*
 * Fills one offer card from a gun id. The id, button name and reward badge are set even for an id
 * outside the catalogue; the rest of the card then stays as it was.
 */
#include "game/armoury/GunChooseBtn.h"

#include <spdlog/fmt/fmt.h>

#include "game/armoury/GunList.h"
#include "game/core/DataManager.h"

namespace sr {

void GunChooseBtn::SetDetails(bool isReward, const std::string& btnID, int _gun) {
  gunID = _gun;
  if (btnHit) btnHit->buttonID = btnID;
  if (reward) reward->setActive(isReward);
  if (_gun < 0 || _gun >= static_cast<int>(GunList::guns.size())) return;
  gun = GunList::guns[static_cast<size_t>(_gun)];
  if (nameTxt) nameTxt->text = std::string(gun._name);
  if (priceTxt) priceTxt->text = fmt::format("${}", gun.cost);
  // A rewarded gun costs no gold, so its card skips the price test and leaves the cover and button
  // as they are.
  if (isReward) return;
  // The exact price is enough: 2500 gold buys a 2500 gun, 2499 brings up the cover and hides the
  // button.
  const bool affordable = pd::saveData().gold >= static_cast<int64_t>(gun.cost);
  if (noBuy) noBuy->setActive(!affordable);
  if (btnHit) btnHit->object()->setActive(affordable);
}

void GunChooseBtn::describe(eng::Describer& d) {
  d.field("btnHit", btnHit);
  d.field("reward", reward);
  d.field("priceTxt", priceTxt);
  d.field("nameTxt", nameTxt);
  d.field("noBuy", noBuy);
  d.field("gunID", gunID);
}

}  // namespace sr
