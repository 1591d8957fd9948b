#pragma once
// The survivors' overlays and the between-level screens on the main canvas: grab meter,
// rescue call, floating praise, home screen with its two cards, level complete with confetti
// and fireworks, retry and second chance, and the "next" transition.
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace sr {

class Core;
class GrabMeter;
class EndSpeech;
class MessageManager;
class Home;
class LevelComplete;
class Retry;
class RetryReward;
class NextPopup;

struct RescueScreens {
  GrabMeter* grabMeter = nullptr;
  EndSpeech* endSpeech = nullptr;
  MessageManager* messageManager = nullptr;
  Home* home = nullptr;
  LevelComplete* levelComplete = nullptr;
  Retry* retry = nullptr;
  RetryReward* retryReward = nullptr;
  NextPopup* nextPopup = nullptr;
};

// canvas: the main overlay canvas; rig: the camera rig (the celebration effects ride in front
// of the camera). Every screen starts hidden.
RescueScreens BuildRescueScreens(eng::World& w, eng::Object* canvas, eng::Object* rig);
// Hands the screens to Core: its fields and the HUD's grab meter.
void AttachRescueScreens(Core& core, const RescueScreens& s);

}  // namespace sr
