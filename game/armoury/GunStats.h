#pragma once
// The three stat labels of a gun shop card: power, speed and magazine.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace sr {

class GunStats : public eng::ComponentT<GunStats> {
 public:
  static constexpr const char* kTypeName = "GunStats";

  eng::Ref<eng::Text> gunPowerTxt;
  eng::Ref<eng::Text> gunSpeedTxt;
  eng::Ref<eng::Text> gunAmmoTxt;

  // Fills the labels from catalogue entry _id.
  void SetStats(int _id);
  // The label text for a power value; colours the power label.
  std::string GetPowerString(int _id);
  // The label text for a fire rate; colours the speed label.
  std::string GetSpeedString(float _id);

  void describe(eng::Describer& d) override;
};

}  // namespace sr
