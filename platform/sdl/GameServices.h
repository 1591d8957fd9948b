#pragma once
// The window's sound and rumble behind the game's service interfaces, installed once the
// window is up so the game's plays and pulses reach the desktop.
#include "platform/services/Services.h"
#include "platform/sdl/Window.h"

namespace sr::platform {

// Replaces plat::services().audio and .haptics with ones that drive this window's devices.
void attachWindowServices(Frontend& frontend);

}  // namespace sr::platform
