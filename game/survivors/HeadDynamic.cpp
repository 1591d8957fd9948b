/*
 * Shows one child of a parent object and hides its siblings, for faces as well as hair. SetHead
 * and SetHair fill their lists from the parents on first use. SetHair then chooses a variant
 * through gv::savedHairID, a slot shared between persons, so that two figures dressed one after
 * the other can get the same hair.
 */
#include "game/survivors/HeadDynamic.h"

#include "engine/core/Random.h"
#include "game/core/DataManager.h"
#include "game/core/gv.h"

namespace sr {

namespace {
void Fill(std::vector<eng::Ref<eng::Object>>& list, const eng::Ref<eng::Object>& parent) {
  list.clear();
  if (!parent) return;
  for (eng::Object* c : parent->children()) list.emplace_back(c);
}

// A saved hair variant is outside input: one this style does not have reads as -1.
int SavedHair(const std::vector<int32_t>& list, int id, int count) {
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return -1;
  const int v = list[static_cast<size_t>(id)];
  return v >= 0 && v < count ? v : -1;
}
}  // namespace

void HeadDynamic::MakeHeads() { Fill(heads, head); }
void HeadDynamic::MakeHair() { Fill(hairs, hair); }

void HeadDynamic::SetHead(int _id) {
  // Children added to the parent later are not seen until MakeHeads runs again.
  if (heads.empty()) MakeHeads();
  for (size_t i = 0; i < heads.size(); ++i)
    if (heads[i]) heads[i]->setActive(static_cast<int>(i) == _id);
}

void HeadDynamic::SetHair(int _id, int _personID, bool _isHouse) {
  if (hairs.empty()) MakeHair();
  for (size_t i = 0; i < hairs.size(); ++i)
    if (hairs[i]) hairs[i]->setActive(static_cast<int>(i) == _id);
  if ((_id != 0 && _id != 4) || static_cast<size_t>(_id) >= hairs.size() || !hairs[static_cast<size_t>(_id)])
    return;
  eng::Object& style = *hairs[static_cast<size_t>(_id)];
  const int n = style.childCount();
  if (n == 0) return;
  randomHair = eng::random().range(0, n);
  // A slot outside this style's variants counts as unset: 5 with three variants becomes -1 and
  // takes the new pick.
  if (gv::savedHairID < -1 || gv::savedHairID >= n) gv::savedHairID = -1;
  if (gv::savedHairID == -1)
    gv::savedHairID = randomHair;
  else
    randomHair = gv::savedHairID;
  if (_personID != -1) {
    const SaveData& s = pd::saveData();
    const int e = SavedHair(_isHouse ? s.safeHousePeopleHair : s.safeHousePeoplePreHair, _personID, n);
    // A saved entry replaces the shared slot but not randomHair, so the two can differ.
    if (e != -1) gv::savedHairID = e;
  }
  for (int i = 0; i < n; ++i) style.child(i)->setActive(i == gv::savedHairID);
}

void HeadDynamic::ShowOMG() {
  if (googly) googly->setActive(true);
}
void HeadDynamic::HideOMG() {
  if (googly) googly->setActive(false);
}

}  // namespace sr
