#pragma once
// The hidden test menu: the fifth press of an invisible button opens it and pauses the game.
// Its buttons give money, own every gun, restart the level, hide the HUD or the buildings and
// change the fog. RandomFog, used by the city screen, lives here too.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/DebugBtn.h"

namespace sr {

class DebugMenu : public eng::ComponentT<DebugMenu> {
 public:
  static constexpr const char* kTypeName = "DebugMenu";
  static constexpr int kPressesToOpen = 5;
  static constexpr int64_t kDebugGold = 5000;
  // Fog and background colours by option index.
  static constexpr std::string_view kFogColors[8] = {"FFA8DA", "A8F2FF", "A8F2FF", "000000",
                                                     "FFA8DA", "000000", "FFA8DA", "AE7AFF"};

  int32_t debugCount = 0;
  eng::Ref<eng::Object> invisDebugBtn;
  bool touchDraggerState = false;
  eng::Ref<eng::Object> btnsHolder;
  std::vector<eng::Ref<DebugBtn>> btns;
  float savedTimeScale = 1.0f;
  eng::Ref<eng::Object> pulser;
  // The HUD layer that action 3 hides. Our main UI component sits on the whole canvas, this
  // menu included, so hiding it would leave no way back; without one, the main UI is used.
  eng::Ref<eng::Object> hud;

  void Open();
  void Close();
  void TriggerBtn(int _id);
  void MakeBtns();
  void RefreshBtns();
  void RandomFog();
  void Pulse();
  void KillPulse();

  void describe(eng::Describer& d) override;

 private:
  void SetFog(int index);
};

}  // namespace sr
