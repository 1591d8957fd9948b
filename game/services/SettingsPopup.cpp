/*
 * Flips the sound and haptics flags in the save record, saves at once and repaints the icon
 * concerned. The icons are painted from the record, so they hold no state of their own.
 */
#include "game/services/SettingsPopup.h"

#include "game/core/Core.h"
#include "game/core/DataManager.h"
#include "game/core/Util.h"
#include "game/core/Wiring.h"
#include "game/core/gv.h"

namespace sr {

namespace {
// Black either way; the alpha shows the state, 1.0 for on and 0.5 for off.
eng::vec4 IconColor(bool on) { return Util::GetColor("000000", on ? 1.0 : 0.5); }
}  // namespace

void SettingsPopup::Open() {
  object()->setActive(true);
  // Both icons, so a game started with sound off does not show it on.
  SetMusic();
  SetHaptics();
}

void SettingsPopup::Close() { object()->setActive(false); }

void SettingsPopup::ToggleAudio() {
  SaveData& s = pd::saveData();
  s.audioEnabled = !s.audioEnabled;
  // The flag is already flipped, so its new value picks Play or Pause. Without a core or music the
  // setting still changes and is saved.
  if (gv::core)
    if (AudioSource* m = Need(gv::core->music, "core.music")) {
      if (s.audioEnabled) m->Play();
      else m->Pause();
    }
  pd::save();
  SetMusic();
}

void SettingsPopup::ToggleHaptics() {
  SaveData& s = pd::saveData();
  s.haptics = !s.haptics;
  pd::save();
  SetHaptics();
}

void SettingsPopup::SetMusic() {
  if (note) note->color = IconColor(pd::saveData().audioEnabled);
}

void SettingsPopup::SetHaptics() {
  if (haptics) haptics->color = IconColor(pd::saveData().haptics);
}

}  // namespace sr
