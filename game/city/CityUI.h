#pragma once
// The overlay over the city map. First the drive phase (the drive button and the progress bar),
// then the content phase: the next street's number, the town's name, the rescued count, the
// three menu buttons and the pulsing tap-to-play text. It also runs the black fade that swaps
// in the next city after a city is cleared.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/city/CityMenuBtn.h"
#include "game/city/ProgressBarCity.h"
#include "game/combat/HitFeedback.h"

namespace sr {

class CityUI : public eng::ComponentT<CityUI> {
 public:
  static constexpr const char* kTypeName = "CityUI";
  // Menu buttons by index.
  static constexpr int kSafeHouseBtn = 0;
  static constexpr int kVehiclesBtn = 1;
  static constexpr int kGunsBtn = 2;
  // Streets completed before a menu opens.
  static constexpr int32_t kSafeHouseStreets = 2;
  static constexpr int32_t kVehicleStreets = 4;
  static constexpr float kTapRest = 0.0008f;
  static constexpr float kTapPeak = 0.001f;
  static constexpr float kShowPlayDelay = 2.0f;
  static constexpr float kBubbleDelay = 4.0f;

  eng::Ref<eng::Object> driveBtn;
  eng::Ref<eng::Object> driveFade;
  eng::Ref<eng::Object> tutorialBubble;
  eng::Ref<eng::Object> safeHouseTutorial;
  eng::Ref<eng::Object> mainContent;
  eng::Ref<eng::Text> tapToPlayTxt;
  std::vector<eng::Ref<CityMenuBtn>> cityMenuBtns;
  eng::Ref<ProgressBarCity> progressBar;
  eng::Ref<eng::Text> levelTxt;
  eng::Ref<eng::Text> cityNameTxt;
  eng::Ref<eng::Text> savedTxt;
  eng::Ref<AutoAimToggle> autoAim;
  int32_t currentVehicleID = -1;
  eng::Ref<eng::Image> blackFade;
  std::vector<std::string> townNames;

  void Open(bool isComplete = false);
  void ShowPlay();
  void ShowBubble();
  void DriveDown();
  void DriveUp();
  void LevelAnimDone();
  void ShowContent();
  void PlaySelected();
  void KillNew();
  void ShowEarnings();
  void RefreshVehicle();
  void TutorialClose();
  void FadeBlack();
  void MidFade();
  void OffBlack();
  void Close();
  void Pulse();
  void PulseTap();
  void KillPulse();
  bool GetIsBossLevelNext() const;
  bool GetIsBossLevel() const;

  // The menu button at an index, or null.
  CityMenuBtn* MenuBtn(int i) const;

  void describe(eng::Describer& d) override;

 private:
  void OpenOp() { Open(); }
  // Shows the earnings badge when the cash box is full enough (and the safe house is open).
  void CheckEarnings();
};

}  // namespace sr
