#pragma once
// The small 3D city map between streets: three street lines with mini zombies, the player's
// car, and the drive from the street just won to the next one. One instance of the resource
// template "City" exists while the map is shown (Core.city).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/armoury/MiniCar.h"
#include "game/city/CityLine.h"

namespace sr {

class City : public eng::ComponentT<City> {
 public:
  static constexpr const char* kTypeName = "City";
  static constexpr int kLineCount = 3;
  static constexpr float kLineSpacing = 7.27f;
  // The car has reached the next line once its local x is this far.
  static constexpr float kTargetX = 3.31f;
  static constexpr float kDriveSeconds = 4.0f;
  static constexpr float kDriveDelay = 3.0f;
  static constexpr float kArrivalDelay = 2.0f;
  static constexpr float kFadeDelay = 3.0f;

  std::vector<eng::Ref<CityLine>> cityLines;
  eng::Ref<MiniCar> vehicle;
  eng::Ref<eng::Object> fakeCar;
  eng::Ref<CityLine> cityLineRef;
  eng::Ref<eng::Object> cityLineHolder;
  eng::Ref<CityLine> fakeLine;
  bool driving = false;
  bool didReachTarget = false;
  std::vector<eng::Ref<eng::Object>> terrains;
  eng::Ref<eng::Object> terrainHolder;
  bool isComplete = false;
  bool cityComplete = false;
  bool firstDrive = false;
  int32_t vibSpacer = 0;

  void Open(bool _isComplete = false, bool _isRemade = false);
  void Close();
  void MakeTerrains();
  void SetTerrain(int32_t _id);
  void MakeCity();
  void ReachedTarget();
  void ForceNextLevel();
  void CityComplete();
  void Drive();
  void RefreshVehicle();

  void fixedUpdate(float dt) override;
  void describe(eng::Describer& d) override;

 private:
  void OpenOp() { Open(); }
};

}  // namespace sr
