/*
 * Builds the boss bar and the treasure chest's invitation from rectangles, sprites and text, then
 * hands both to the HUD. BuildBossContent is the entry point: it registers the templates and calls
 * the two builders, which assemble their parts with the small helpers above them. Each builder
 * scales its top object by kPanel, so everything below is placed in fractions of the screen's
 * height. BossMeter and TreasureUI get pointers to the parts they drive, and both start inactive.
 */
#include "content/screens/BossScreens.h"

#include <string>

#include "content/zombies/BossModel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/ButtonCore.h"
#include "game/core/MainUI.h"
#include "game/core/Util.h"
#include "game/enemies/BossMeter.h"
#include "game/screens/TreasureUI.h"

namespace sr {

using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;

namespace {

// Panel units, as the other screens lay them out: 1 is the screen's height.
constexpr float kPanel = 1280.0f * 2340.0f / 1080.0f;
constexpr float kTextScale = 0.01500001f;
constexpr const char* kInk = "1E1A2E";
constexpr const char* kGold = "FFC94A";
constexpr const char* kGo = "6BD66B";
constexpr const char* kBlood = "E8243A";

Object* Rect(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size) {
  Object* o = w.create(name, parent);
  o->add<eng::UiRect>()->sizeDelta = size;
  o->setLocalPosition(vec3(pos, 0));
  return o;
}

// For decoration: raycastTarget is off, so a shape laid over a button doesn't take the button's
// touches.
eng::Image* Shape(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const char* hex,
                  float alpha = 1, float corner = 0, const char* sprite = "") {
  auto* img = Rect(w, name, parent, pos, size)->add<eng::Image>();
  img->color = Util::GetColor(hex, alpha);
  img->cornerRadius = corner;
  img->sprite = sprite;
  img->raycastTarget = false;
  return img;
}

// The text is laid out 1 / kTextScale times larger and its object scaled back down, which keeps
// font sizes in a workable range: font 0.03 gives a fontSize of 2, and a box 0.3 wide becomes 20
// units. The same scale would shrink anything parented to the label. The shadow needs a font above
// 0.04, which no label in this file reaches.
eng::Text* Label(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, float font,
                 const std::string& text, const char* hex = "FFFFFF") {
  Object* o = w.create(name, parent);
  o->setLocalPosition(vec3(pos, 0));
  o->setLocalScale(kTextScale);
  o->add<eng::UiRect>()->sizeDelta = size / kTextScale;
  auto* t = o->add<eng::Text>();
  t->text = text;
  t->fontSize = font / kTextScale;
  t->color = Util::GetColor(hex);
  t->outline = true;
  t->shadow = font > 0.04f;
  return t;
}

// Unlike Shape, this leaves the image's raycastTarget alone, because the image is the area a touch
// has to hit. The label is sized from the button's height.
Object* Button(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const char* command,
               const std::string& label, const char* hex) {
  Object* o = Rect(w, name, parent, pos, size);
  auto* img = o->add<eng::Image>();
  img->color = Util::GetColor(hex);
  img->cornerRadius = size.y * 0.3f;
  o->add<ButtonCore>()->buttonID = command;
  Label(w, "Label", o, vec2(0), size, size.y * 0.42f, label);
  return o;
}

Object* Bubble(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const std::string& text) {
  Object* o = Rect(w, name, parent, pos, size);
  Shape(w, "back", o, vec2(0), size, "FFFFFF", 0.97f, size.y * 0.3f);
  // The tail is a square turned by 45 degrees and centred on the bottom edge, so only its lower
  // corner sticks out. For a bubble 0.09 high the side is 0.027 and the corner reaches about 0.019
  // below the edge.
  Object* tail = Shape(w, "tail", o, vec2(0, -size.y * 0.5f), vec2(size.y * 0.3f), "FFFFFF", 0.97f)->object();
  tail->setLocalEulerAngles(vec3(0, 0, 45));
  eng::Text* t = Label(w, "txt", o, vec2(0), size * vec2(0.9f, 0.8f), size.y * 0.28f, text, kInk);
  t->outline = t->shadow = false;
  return o;
}

// A skull badge for the bar: a round head, two eye holes and a row of teeth.
void Skull(World& w, Object* parent, vec2 pos) {
  Object* s = Rect(w, "skull", parent, pos, vec2(0.05f));
  // Later siblings draw over earlier ones, so the larger dark disc comes first and is left showing
  // as a rim around the head.
  Shape(w, "ring", s, vec2(0), vec2(0.058f), kInk, 1, 0, "circle");
  Shape(w, "head", s, vec2(0, 0.004f), vec2(0.046f), "F2EAD0", 1, 0, "circle");
  Shape(w, "jaw", s, vec2(0, -0.014f), vec2(0.026f, 0.016f), "F2EAD0", 1, 0.004f);
  for (float x : {-0.01f, 0.01f}) Shape(w, "eye", s, vec2(x, 0.006f), vec2(0.013f), kBlood, 1, 0, "circle");
  for (int i = 0; i < 3; ++i) Shape(w, "tooth", s, vec2(-0.007f + 0.007f * i, -0.016f), vec2(0.002f, 0.01f), kInk);
}

BossMeter* BuildBossMeter(World& w, Object* canvas) {
  Object* holder = w.create("BossHud", canvas);
  holder->setLocalScale(kPanel);
  // The bar slides down to its place from above the screen's top edge.
  Object* anchor = w.create("anchor", holder);
  anchor->setLocalPosition(vec3(0, 0.37f, 0));
  // kShownY is measured from the anchor, so moving the anchor shifts the bar's resting place with
  // it.
  Object* bar = Rect(w, "BossMeter", anchor, vec2(0.01f, BossMeter::kShownY), vec2(0.42f, 0.05f));
  auto* m = bar->add<BossMeter>();
  Shape(w, "frame", bar, vec2(0), vec2(0.4f, 0.036f), kInk, 0.92f, 0.016f);
  Shape(w, "track", bar, vec2(0.01f, 0), vec2(0.36f, 0.022f), "4A1E2A", 1, 0.01f);
  // The fill has the track's exact place and size, so a full bar covers the track; emptying it
  // from the right uncovers it.
  eng::Image* fill = Shape(w, "fill", bar, vec2(0.01f, 0), vec2(0.36f, 0.022f), kBlood, 1, 0.01f);
  fill->fillMethod = eng::FillMethod::Horizontal;
  fill->fillOrigin = static_cast<int>(eng::FillOrigin::Left);
  m->fill = fill;
  Shape(w, "shine", bar, vec2(0.01f, 0.006f), vec2(0.34f, 0.005f), "FFFFFF", 0.25f, 0.002f);
  Skull(w, bar, vec2(-0.2f, 0));
  Label(w, "title", bar, vec2(0.02f, 0.033f), vec2(0.3f, 0.03f), 0.022f, "BOSS", kGold);
  bar->setActive(false);
  return m;
}

TreasureUI* BuildTreasureUI(World& w, Object* canvas) {
  Object* root = w.create("TreasureUI", canvas);
  root->setLocalScale(kPanel);
  auto* ui = root->add<TreasureUI>();
  ui->speechBubble = Bubble(w, "speechBubble", root, vec2(-0.02f, 0.14f), vec2(0.34f, 0.09f),
                            "Someone's knocking inside! Open it up?");
  ui->thanksBubble = Bubble(w, "thanksBubble", root, vec2(0.03f, 0.16f), vec2(0.34f, 0.09f),
                            "You saved me! I'm coming with you!");
  ui->txt = Label(w, "txt", root, vec2(0, 0.3f), vec2(0.44f, 0.06f), 0.034f, "");
  Object* open = Button(w, "openBtn", root, vec2(0, -0.19f), vec2(0.24f, 0.07f), "TreasureOpen", "OPEN CHEST", kGo);
  Object* badge = Rect(w, "video", open, vec2(0.105f, 0.03f), vec2(0.04f));
  auto* bimg = badge->add<eng::Image>();
  bimg->color = Util::GetColor("3FA7D6");
  bimg->sprite = "circle";
  bimg->raycastTarget = false;
  // The triangle sprite points up; a quarter turn clockwise makes it a play sign.
  Shape(w, "play", badge, vec2(0.002f, 0), vec2(0.018f), "FFFFFF", 1, 0, "triangle")
      ->object()
      ->setLocalEulerAngles(vec3(0, 0, -90));
  ui->openBtn = open;
  Object* no = Button(w, "noThanksBtn", root, vec2(0, -0.3f), vec2(0.16f, 0.045f), "TreasureNoThanks", "No thanks",
                      "5A6675");
  ui->noThanksBtn = no;
  // The buttons are switched off separately from the root, so activating the root alone doesn't
  // show them; each needs its own setActive(true).
  open->setActive(false);
  no->setActive(false);
  root->setActive(false);
  return ui;
}

}  // namespace

void BuildBossContent(World& w, Object* canvas, MainUI& ui) {
  content::RegisterBossTemplates();
  ui.bossMeter = BuildBossMeter(w, canvas);
  ui.treasure = BuildTreasureUI(w, canvas);
}

}  // namespace sr
