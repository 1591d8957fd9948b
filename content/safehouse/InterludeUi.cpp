/*
 * Builds the small set of UI widgets that the street-end screens are put together from. Rect makes
 * a sized child object and Fill puts a coloured image on one; Shape, Button, VideoBadge and Cover
 * are layered from those two, while Label sets up its own object because text needs an extra
 * scale. Nothing is shared between calls: each one creates new objects under the parent it is
 * given and returns a pointer for the caller to adjust further.
 */
#include "content/safehouse/InterludeUi.h"

#include "engine/ui/Canvas.h"
#include "game/core/ButtonCore.h"
#include "game/core/Util.h"

namespace sr::content::ui {

using eng::Object;
using eng::vec2;
using eng::vec3;

namespace {
// Panel units on the 1280-wide canvas at the reference aspect.
constexpr float kPanelScale = 1280.0f * 2340.0f / 1080.0f;
// BuildStorageScreen repeats this number when it rescales its title, so the two must change
// together.
constexpr float kTextScale = 0.01500001f;
}  // namespace

// One panel unit becomes 1280 * 2340 / 1080 = 2773.3 canvas units, so the 1280-wide canvas spans
// 1280 / 2773.3 = 0.46 units. Children inherit this scale and must not apply it again.
Object* Screen(eng::World& w, Object* canvas, const char* name) {
  Object* o = w.create(name, canvas);
  o->setLocalScale(kPanelScale);
  o->setActive(false);
  return o;
}

Object* Rect(eng::World& w, const std::string& name, Object* parent, vec2 pos, vec2 size) {
  Object* o = w.create(name, parent);
  o->add<eng::UiRect>()->sizeDelta = size;
  o->setLocalPosition(vec3(pos, 0));
  return o;
}

eng::Image* Fill(Object* o, const char* hex, float alpha, float corner, const char* sprite) {
  auto* img = o->add<eng::Image>();
  img->color = Util::GetColor(hex, alpha);
  img->cornerRadius = corner;
  img->sprite = sprite;
  return img;
}

eng::Image* Shape(eng::World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const char* hex,
                  float alpha, float corner, const char* sprite) {
  eng::Image* img = Fill(Rect(w, name, parent, pos, size), hex, alpha, corner, sprite);
  img->raycastTarget = false;
  return img;
}

// The object is shrunk by kTextScale, so size and font are divided by it to come out as asked: a
// font of 0.05 is stored as about 3.33 and drawn at 3.33 * 0.015 = 0.05.
eng::Text* Label(eng::World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, float font,
                 const std::string& text, const char* hex) {
  Object* o = w.create(name, parent);
  o->setLocalPosition(vec3(pos, 0));
  o->setLocalScale(kTextScale);
  o->add<eng::UiRect>()->sizeDelta = size / kTextScale;
  auto* t = o->add<eng::Text>();
  t->text = text;
  t->fontSize = font / kTextScale;
  t->color = Util::GetColor(hex);
  t->outline = true;
  t->shadow = font > 0.03f;
  return t;
}

// Corner, shine and caption all follow the height: at 0.05 tall the corner is 0.015 and the
// caption font 0.021, too small for Label to give it a shadow.
Object* Button(eng::World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const char* command,
               const std::string& caption, const char* hex) {
  Object* o = Rect(w, name, parent, pos, size);
  Fill(o, hex, 1, size.y * 0.3f);
  Shape(w, "shine", o, vec2(0, size.y * 0.22f), vec2(size.x * 0.9f, size.y * 0.3f), "FFFFFF", 0.18f, size.y * 0.15f);
  o->add<ButtonCore>()->buttonID = command;
  Label(w, "Label", o, vec2(0), size, size.y * 0.42f, caption);
  return o;
}

Object* VideoBadge(eng::World& w, Object* parent, vec2 pos, float size) {
  Object* o = Rect(w, "reward", parent, pos, vec2(size));
  // Touches are off so that the badge does not block the button it sits on.
  Fill(o, kReward, 1, size * 0.3f)->raycastTarget = false;
  Shape(w, "play", o, vec2(size * 0.05f, 0), vec2(size * 0.45f), "FFFFFF", 1, 0, "triangle")
      ->object()
      ->setLocalEulerAngles(vec3(0, 0, -90));
  return o;
}

// At 2 by 2 units it overlaps the 0.46 by 1 screen on all sides. A caller that wants it to let
// presses through must clear raycastTarget itself.
eng::Image* Cover(eng::World& w, Object* parent) {
  Object* o = Rect(w, "cover", parent, vec2(0), vec2(2, 2));
  eng::Image* img = Fill(o, kCover, 1);
  return img;
}

}  // namespace sr::content::ui
