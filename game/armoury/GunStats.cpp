/*
 * Turns one catalogue entry into the three texts of a shop card. SetStats finds the gun, asks the
 * two string helpers for their wording and then writes the labels. The helpers also colour their
 * label, so calling one changes the screen even if its result is dropped.
 */
#include "game/armoury/GunStats.h"

#include "game/armoury/GunList.h"
#include "game/core/Util.h"

namespace sr {

namespace {
constexpr const char* kGood = "2FFF00";
constexpr const char* kFair = "FF9200";
constexpr const char* kPoor = "FF5A58";

// An empty hex keeps the label's colour.
void Paint(const eng::Ref<eng::Text>& t, const char* hex) {
  if (t && hex) t->color = Util::GetColor(hex, 1);
}
}  // namespace

std::string GunStats::GetPowerString(int _id) {
  switch (_id) {
    case 3: Paint(gunPowerTxt, kGood); return "High";
    case 2: Paint(gunPowerTxt, kFair); return "Medium";
    case 1: Paint(gunPowerTxt, kPoor); return "Low";
    // Values outside 1 to 3 read the same as 1, but the label keeps the colour it had.
    default: return "Low";
  }
}

std::string GunStats::GetSpeedString(float f) {
  struct Band {
    float below;
    const char* text;
    const char* hex;
  };
  // The fastest band keeps whatever colour the label had.
  static constexpr Band kBands[] = {
      {-3, "Very Slow", kPoor}, {0, "Slow", kPoor}, {2, "Medium", kFair}, {3, "Fast", kFair}, {4, "Very Fast", kGood},
  };
  // The bands must stay in ascending order, since the first limit above f wins. The test is
  // strict, so an edge belongs to the faster band: 2 fails 2 < 2, passes 2 < 3 and reads "Fast".
  for (const Band& b : kBands)
    if (f < b.below) {
      Paint(gunSpeedTxt, b.hex);
      return b.text;
    }
  return "Hyper Fast";
}

void GunStats::SetStats(int _id) {
  // An id outside the catalogue leaves all three labels as they were.
  if (_id < 0 || _id >= static_cast<int>(GunList::guns.size())) return;
  const GunListEntry& g = GunList::guns[static_cast<size_t>(_id)];
  const std::string power = GetPowerString(g.power);
  const std::string speed = GetSpeedString(g.fireRate);
  std::string ammo = std::to_string(g.ammo);
  // The laser runs on a charge bar, not a magazine.
  if (ammo == "9999") ammo = "-";
  if (gunPowerTxt) gunPowerTxt->text = power;
  if (gunSpeedTxt) gunSpeedTxt->text = speed;
  if (gunAmmoTxt) gunAmmoTxt->text = ammo;
}

void GunStats::describe(eng::Describer& d) {
  d.field("gunPowerTxt", gunPowerTxt);
  d.field("gunSpeedTxt", gunSpeedTxt);
  d.field("gunAmmoTxt", gunAmmoTxt);
}

}  // namespace sr
