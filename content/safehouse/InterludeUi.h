#pragma once
// Widgets of the street-end screens, laid out in panel units (1 is the screen's height, the
// origin its centre; the screen is about 0.46 wide) on the main canvas.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace sr::content::ui {

// The colours of the street-end screens.
inline constexpr const char* kInk = "1E1A2E";
inline constexpr const char* kPanel = "2B2440";
inline constexpr const char* kGold = "FFC94A";
inline constexpr const char* kGo = "6BD66B";
inline constexpr const char* kReward = "B24BF3";
inline constexpr const char* kMuted = "5A6675";
inline constexpr const char* kCover = "242626";

// A screen root in panel units under the main canvas, hidden.
eng::Object* Screen(eng::World& w, eng::Object* canvas, const char* name);
eng::Object* Rect(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size);
eng::Image* Fill(eng::Object* o, const char* hex, float alpha = 1, float corner = 0, const char* sprite = "");
// A rect with an image that takes no touches.
eng::Image* Shape(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                  const char* hex, float alpha = 1, float corner = 0, const char* sprite = "");
// A label at the usual text scale (0.015); size and font in panel units.
eng::Text* Label(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                 float font, const std::string& text, const char* hex = "FFFFFF");
// A rounded button carrying a command, with a caption.
eng::Object* Button(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                    const char* command, const std::string& caption, const char* hex);
// The rewarded-action badge: a small film-clapper play mark.
eng::Object* VideoBadge(eng::World& w, eng::Object* parent, eng::vec2 pos, float size);
// A full-screen cover that takes touches (so nothing behind it is pressed while it fades).
eng::Image* Cover(eng::World& w, eng::Object* parent);

}  // namespace sr::content::ui
