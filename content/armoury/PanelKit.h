#pragma once
// Building blocks of the city-screen menus: camera-fitted panels (1 unit = the screen's height,
// origin at its centre, so 3D models on them draw with depth), rounded images, outlined labels
// and buttons that carry a router command.
#include <string>

#include "content/common/Build.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/ButtonCore.h"

namespace sr::content::kit {

// The menus' palette (UI table of the art direction, plus the city's day blues).
inline constexpr uint32_t kPanel = 0x2B2440;
inline constexpr uint32_t kInk = 0x1E1A2E;
inline constexpr uint32_t kGold = 0xFFC94A;
inline constexpr uint32_t kGo = 0x6BD66B;
inline constexpr uint32_t kInfo = 0x3FA7D6;
inline constexpr uint32_t kDanger = 0xFF5A5A;
inline constexpr uint32_t kGrey = 0x6A6478;

// Half the screen's width in panel units at the game's 1080 x 2340.
inline constexpr float kHalfWidth = 0.5f * 1080.0f / 2340.0f;

// A panel canvas riding in front of the main camera; sortOrder above the HUD.
inline eng::Object* PanelRoot(eng::World& w, const std::string& name, eng::Object* parent, int sortOrder = 20) {
  eng::Object* o = Node(w, name, parent);
  auto* c = o->add<eng::Canvas>();
  c->mode = eng::CanvasMode::Panel;
  c->fitToCamera = true;
  c->sortOrder = sortOrder;
  return o;
}

inline eng::Object* Rect(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size) {
  eng::Object* o = Node(w, name, parent, {pos.x, pos.y, 0});
  o->add<eng::UiRect>()->sizeDelta = size;
  return o;
}

// A rounded image that lets touches through unless asked to block them.
inline eng::Image* Img(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                       uint32_t hex, float alpha = 1, float corner = 0, bool blocks = false) {
  auto* img = Rect(w, name, parent, pos, size)->add<eng::Image>();
  img->color = eng::rgb(hex, alpha);
  img->cornerRadius = corner;
  img->raycastTarget = blocks;
  return img;
}

// Covers the whole screen whatever its aspect, and swallows touches meant for what is behind.
inline eng::Image* Backdrop(eng::World& w, eng::Object* parent, uint32_t hex, float alpha) {
  eng::Object* o = Node(w, "backdrop", parent);
  o->add<eng::UiRect>()->stretchToParent();
  auto* img = o->add<eng::Image>();
  img->color = eng::rgb(hex, alpha);
  return img;
}

inline eng::Text* Label(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                        float font, const std::string& text, uint32_t hex = 0xFFFFFF) {
  auto* t = Rect(w, name, parent, pos, size)->add<eng::Text>();
  t->text = text;
  t->fontSize = font;
  t->color = eng::rgb(hex);
  t->outline = true;
  t->shadow = font > 0.03f;
  return t;
}

// A rounded button with a caption; the object itself carries the command.
inline eng::Object* Button(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                           const char* command, const std::string& caption, uint32_t hex, eng::Text** captionOut = nullptr) {
  eng::Object* o = Rect(w, name, parent, pos, size);
  auto* img = o->add<eng::Image>();
  img->color = eng::rgb(hex);
  img->cornerRadius = size.y * 0.3f;
  o->add<ButtonCore>()->buttonID = command;
  // A darker lip under the face, so buttons read as pressable.
  Img(w, "lip", o, {0, -size.y * 0.5f + 0.004f}, {size.x * 0.96f, 0.008f}, 0x000000, 0.25f, 0.004f);
  eng::Text* t = Label(w, "caption", o, {0, 0.002f}, size, size.y * 0.42f, caption);
  if (captionOut) *captionOut = t;
  return o;
}

}  // namespace sr::content::kit
