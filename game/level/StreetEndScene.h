#pragma once
// What the three street-end rooms (gun shop, safe-house hiring, storage) do alike when their
// screen opens and closes: the street and the level make way for a room built straight ahead of
// the street camera, a dark cover fades, and the money display comes and goes.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace sr {

// Where every room template is placed, at the scene root.
inline constexpr eng::vec3 kRoomPos{-0.6f, -4.6f, 11.0f};
// The cover colour of the rooms' screens.
inline constexpr std::string_view kCoverHex = "242626";

// Hides the street scenery and the running level, and puts the camera rig in the street pose
// at once (its tweens cancelled).
void HideStreetForRoom();
// Builds a room template at kRoomPos with no parent; null (and logged) when it is missing.
eng::Object* MakeRoom(std::string_view templateName);
// Shows or hides the HUD's money display.
void ShowMoneyDisplay(bool on);
// The cover in kCoverHex, alpha from a to b over the duration, after a delay.
void FadeCover(eng::Image* cover, float from, float to, float duration, float delay = 0);

}  // namespace sr
