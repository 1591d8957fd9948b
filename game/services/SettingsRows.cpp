// Settings, the rating question and the hidden debug menu.
#include <spdlog/spdlog.h>

#include "game/Subsystems.h"
#include "game/core/ButtonCore.h"
#include "game/core/Core.h"
#include "game/screens/Home.h"
#include "game/services/DebugMenu.h"
#include "game/services/GA.h"
#include "game/services/GoogReview.h"
#include "game/services/RatePopupChecker.h"
#include "game/services/SettingsPopup.h"

namespace sr {

namespace {
// Works on the scene object, because RatePopupChecker is only a marker and has no method for
// closing.
void HideRatePopup(Core& c) {
  if (auto* r = Need(c.ratePopup, "core.ratePopup")) r->object()->setActive(false);
}
// Both answers end here, so the home screen moves on whichever button was pressed.
void AfterRate(Core& c) {
  if (auto* h = Need(c.home, "core.home")) h->ProgressAfterRate();
}

// Ties button commands to captureless handlers, which get the core and the pressed button as
// arguments. A handler fetches its target through Need and skips the action when the reference is
// missing.
constexpr CommandRow kCommands[] = {
    {Press::Click, "rateYes",
     [](Core& c, ButtonCore*) {
       Haptic();
       GA::LogCustom("RateYes");
       HideRatePopup(c);
       // InitReview returns without waiting for the player to finish a review, so AfterRate
       // follows directly, and a missing store does not hold up the game.
       if (auto* g = Need(c.goog, "core.goog")) g->InitReview();
       AfterRate(c);
     }},
    {Press::Click, "rateNo",
     [](Core& c, ButtonCore*) {
       Haptic();
       GA::LogCustom("RateNo");
       HideRatePopup(c);
       AfterRate(c);
     }},
    {Press::Click, "settings",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* s = Need(c.settingsPopup, "core.settingsPopup")) s->Open();
     }},
    {Press::Click, "closeSettings",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* s = Need(c.settingsPopup, "core.settingsPopup")) s->Close();
     }},
    {Press::Click, "sfx",
     [](Core& c, ButtonCore*) {
       Haptic();
       if (auto* s = Need(c.settingsPopup, "core.settingsPopup")) s->ToggleAudio();
     }},
    {Press::Click, "haptics",
     [](Core& c, ButtonCore*) {
       // Called before the toggle, so at this moment the save record still holds the old haptics
       // setting.
       Haptic();
       if (auto* s = Need(c.settingsPopup, "core.settingsPopup")) s->ToggleHaptics();
     }},
    // The debug menu's own buttons give no pulse, so the hidden one stays unnoticed.
    {Press::Click, "invisDebug",
     [](Core& c, ButtonCore*) {
       if (auto* d = Need(c.debugMenu, "core.debugMenu")) d->Open();
     }},
    {Press::Click, "closeDebug",
     [](Core& c, ButtonCore*) {
       if (auto* d = Need(c.debugMenu, "core.debugMenu")) d->Close();
     }},
    {Press::Click, "debugBtn",
     [](Core& c, ButtonCore* b) {
       Haptic();
       // The debug buttons share one command name, so the DebugBtn component on the pressed object
       // tells them apart through myID. This makes the button argument necessary here; a null
       // button or a missing component is logged and the press ignored.
       DebugBtn* btn = b ? b->object()->get<DebugBtn>() : nullptr;
       if (!btn) {
         spdlog::error("debugBtn pressed on a button without a DebugBtn");
         return;
       }
       if (auto* d = Need(c.debugMenu, "core.debugMenu")) d->TriggerBtn(btn->myID);
     }},
};
}  // namespace

SubsystemRows SettingsRows() { return {"settings", kCommands, {}}; }

}  // namespace sr
