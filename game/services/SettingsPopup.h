#pragma once
// Sound (music and effects together) and haptics on or off, both kept in the save record.
// The desktop's mute key is the same setting.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace sr {

class SettingsPopup : public eng::ComponentT<SettingsPopup> {
 public:
  static constexpr const char* kTypeName = "SettingsPopup";

  eng::Ref<eng::Image> note;     // the sound icon
  eng::Ref<eng::Image> haptics;  // the haptics icon

  void Open();
  void Close();
  void ToggleAudio();
  void ToggleHaptics();
  void SetMusic();
  void SetHaptics();

  void describe(eng::Describer& d) override {
    d.field("note", note);
    d.field("haptics", haptics);
    d.op("Open", &SettingsPopup::Open);
    d.op("Close", &SettingsPopup::Close);
    d.op("ToggleAudio", &SettingsPopup::ToggleAudio);
    d.op("ToggleHaptics", &SettingsPopup::ToggleHaptics);
    d.op("SetMusic", &SettingsPopup::SetMusic);
    d.op("SetHaptics", &SettingsPopup::SetHaptics);
  }
};

}  // namespace sr
