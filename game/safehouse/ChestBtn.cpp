/*
 * Carries one crate through its round: SetDetails gives it a prize and resets it, SetReward may
 * turn the press into the rewarded one, and SetOpened shows the prize and pays it. What a press
 * means lies in the buttonID on chestHit, which SetCommand changes; the opened flag keeps
 * SetReward from marking a crate already opened.
 */
#include "game/safehouse/ChestBtn.h"

#include <spdlog/fmt/fmt.h>

#include "engine/tween/Tweens.h"
#include "game/core/ButtonCore.h"
#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"

namespace sr {

void ChestBtn::SetCommand(const char* command) {
  if (!chestHit) return;
  if (auto* b = chestHit->get<ButtonCore>()) b->buttonID = command;
}

void ChestBtn::SetDetails(int _id, int _best, int _rawID) {
  rawID = _rawID;
  ResetMe();
  myID = _id;
  isBest = _id == _best;
  const bool known = _id >= 0 && _id < static_cast<int>(kPrizeValues.size());
  // The best crate is tested first: id 5 pays 500 when it is the best and 125 otherwise. An id
  // outside the table, such as 6, pays 0 unless it is the best.
  rewardValue = isBest ? kBestValue : known ? kPrizeValues[static_cast<size_t>(_id)] : 0;
  if (rewardTxt) rewardTxt->text = fmt::format("${}", rewardValue);
}

void ChestBtn::ResetMe() {
  SetCommand("storageChest");
  opened = false;
  if (chestHit) chestHit->setActive(true);
  if (rewardIcon) rewardIcon->setActive(false);
  if (chestObj) chestObj->ResetMe();
  if (rewardTxt) rewardTxt->object()->setActive(false);
}

void ChestBtn::SetReward() {
  if (opened) return;
  SetCommand("storageChestReward");
  if (rewardIcon) rewardIcon->setActive(true);
}

void ChestBtn::SetOpened() {
  opened = true;
  if (chestHit) chestHit->setActive(false);
  if (chestObj) chestObj->GiveItem(isBest, myID);
  if (rewardIcon) rewardIcon->setActive(false);
  if (rewardTxt) {
    eng::Object& t = *rewardTxt->object();
    t.setActive(true);
    eng::vec3 p = t.localPosition();
    // ResetMe hides the label but leaves it where the last rise ended, so the rise has to start
    // again from 0.
    p.y = 0;
    t.setLocalPosition(p);
    eng::tweens(world()).move(t, eng::Axis::Y, 0.072f, 0.5f).ease(eng::Ease::OutQuad);
  }
  pd::saveData().gold += rewardValue;
  pd::save();
  if (gv::core) gv::core->UpdateCoins();
}

void ChestBtn::describe(eng::Describer& d) {
  d.field("chestHit", chestHit);
  d.field("rewardIcon", rewardIcon);
  d.field("myID", myID);
  d.field("rawID", rawID);
  d.field("chestObj", chestObj);
  d.field("rewardTxt", rewardTxt);
  d.field("rewardValue", rewardValue);
  d.field("opened", opened);
  d.field("isBest", isBest);
  d.op("ResetMe", &ChestBtn::ResetMe);
  d.op("SetReward", &ChestBtn::SetReward);
  d.op("SetOpened", &ChestBtn::SetOpened);
}

}  // namespace sr
