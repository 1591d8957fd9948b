#pragma once
// The street level's HUD, on the main canvas: the references the level reaches its widgets by,
// and the instruction title.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/ui/Graphic.h"

namespace sr {

class BulletMeter;
class Reloader;
class GrabMeter;
class BossMeter;
class TreasureUI;
class SimpleLevelBar;
class MoneyUI;

class MainUI : public eng::ComponentT<MainUI> {
 public:
  static constexpr const char* kTypeName = "MainUI";
  static constexpr float kTitleStartScale = 0.045f;
  static constexpr float kTitleScale = 0.015f;

  eng::Ref<eng::Text> titleTxt;
  // Widgets of the level's screens; set as those screens join the scene.
  eng::Ref<BulletMeter> bullets;
  eng::Ref<Reloader> reloader;
  eng::Ref<GrabMeter> grabMeter;
  eng::Ref<BossMeter> bossMeter;
  eng::Ref<TreasureUI> treasure;
  eng::Ref<SimpleLevelBar> levelBar;
  eng::Ref<MoneyUI> money;

  // The title text, popping from 0.045 down to 0.015 over 0.5 s.
  void SetInstruction(const std::string& _string);
  // A heartbeat with no visible effect.
  void Pulse();
  void KillPulse();

  void InitUI() {}
  void ClearUI() {}
  void ShowBarType(const std::string&) {}
  void SetControlType(const std::string&) {}
  void UpdateLevelProgress(float = 0.2f) {}
  void AddCoin() {}
  void RefreshMedals() {}
  void RefreshUI() {}

  void describe(eng::Describer& d) override;
};

}  // namespace sr
