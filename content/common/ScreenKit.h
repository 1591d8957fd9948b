#pragma once
// The pieces the screens are built from, in panel units: 1 is the screen's height, the origin
// its centre. On the 1280-wide canvas a panel is a node scaled by the canvas height at the
// reference aspect.
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/Util.h"

namespace sr::kit {

constexpr float kPanel = 1280.0f * 2340.0f / 1080.0f;
// Text at the game's usual scale of 0.015 is sized in these units.
constexpr float kTextScale = 0.01500001f;

inline eng::Object* Panel(eng::World& w, eng::Object* canvas, const char* name) {
  eng::Object* o = w.create(name, canvas);
  o->setLocalScale(kPanel);
  return o;
}

inline eng::Object* Rect(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size) {
  eng::Object* o = w.create(name, parent);
  o->add<eng::UiRect>()->sizeDelta = size;
  o->setLocalPosition(eng::vec3(pos, 0));
  return o;
}

inline eng::Image* Fill(eng::Object* o, const char* hex, float alpha = 1, float corner = 0, const char* sprite = "") {
  auto* img = o->add<eng::Image>();
  img->color = Util::GetColor(hex, alpha);
  img->cornerRadius = corner;
  img->sprite = sprite;
  return img;
}

// A picture that lets touches through.
inline eng::Image* Shape(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                         const char* hex, float alpha = 1, float corner = 0, const char* sprite = "") {
  eng::Image* img = Fill(Rect(w, name, parent, pos, size), hex, alpha, corner, sprite);
  img->raycastTarget = false;
  return img;
}

// A label at the usual text scale; size and font in panel units.
inline eng::Text* Label(eng::World& w, const std::string& name, eng::Object* parent, eng::vec2 pos, eng::vec2 size,
                        float font, const std::string& text, const char* hex = "FFFFFF", float scale = kTextScale) {
  eng::Object* o = w.create(name, parent);
  o->setLocalPosition(eng::vec3(pos, 0));
  o->setLocalScale(scale);
  o->add<eng::UiRect>()->sizeDelta = size / scale;
  auto* t = o->add<eng::Text>();
  t->text = text;
  t->fontSize = font / scale;
  t->color = Util::GetColor(hex);
  t->outline = true;
  t->shadow = font > 0.04f;
  return t;
}

}  // namespace sr::kit
