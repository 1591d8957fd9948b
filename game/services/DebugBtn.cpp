/*
 * Writes a button's label as "label: option" and steps through its options, wrapping to the first
 * after the last.
 */
#include "game/services/DebugBtn.h"

namespace sr {

void DebugBtn::ShowOption() {
  if (!txt) return;
  if (optionsStr.empty()) {
    txt->text = mainLabel;
    return;
  }
  // An index outside the current list falls back to the first option.
  if (optionsLoc < 0 || optionsLoc >= static_cast<int32_t>(optionsStr.size())) optionsLoc = 0;
  txt->text = mainLabel + ": " + optionsStr[static_cast<size_t>(optionsLoc)];
}

void DebugBtn::RefreshMe() { ShowOption(); }

void DebugBtn::ButtonTapped() {
  if (optionsStr.empty()) return;
  if (++optionsLoc >= static_cast<int32_t>(optionsStr.size())) optionsLoc = 0;
  ShowOption();
}

}  // namespace sr
