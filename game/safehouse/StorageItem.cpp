/*
 * Switches a crate between closed, with the crate shown and the prize hidden, and opened, with one
 * prize model turning in its place.
 */
#include "game/safehouse/StorageItem.h"

namespace sr {

void StorageItem::ResetMe() {
  if (crate) crate->setActive(true);
  if (chestRewardObj) chestRewardObj->setActive(false);
}

// Keeps the children in their order, because GiveItem uses the prize id as an index into this
// list.
void StorageItem::MakeRewardItems() {
  rewardItems.clear();
  if (chestRewardObj)
    for (eng::Object* c : chestRewardObj->children()) rewardItems.emplace_back(c);
}

void StorageItem::GiveItem(bool isBest, int _id) {
  if (rewardItems.empty()) MakeRewardItems();
  // Shows just the model whose index equals the id; an id outside the list shows none.
  for (size_t i = 0; i < rewardItems.size(); ++i)
    if (rewardItems[i]) rewardItems[i]->setActive(static_cast<int>(i) == _id);
  if (crate) crate->setActive(false);
  if (chestRewardObj) chestRewardObj->setActive(true);
  if (eng::ParticleSystem* p = isBest ? particleBest.get() : particleNormal.get()) p->play();
}

void StorageItem::fixedUpdate(float) {
  // Turns only while visible; at 2 degrees a step, a full turn takes 180 steps.
  if (chestRewardObj && chestRewardObj->activeInHierarchy()) chestRewardObj->rotate(eng::vec3(0, kSpinPerStep, 0));
}

void StorageItem::describe(eng::Describer& d) {
  d.field("crate", crate);
  d.field("chestRewardObj", chestRewardObj);
  d.field("rewardItems", rewardItems);
  d.field("particleNormal", particleNormal);
  d.field("particleBest", particleBest);
  d.op("ResetMe", &StorageItem::ResetMe);
  d.op("MakeRewardItems", &StorageItem::MakeRewardItems);
}

}  // namespace sr
