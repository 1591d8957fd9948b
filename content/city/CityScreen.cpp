// The city screen over the map, the flying banner and the elite notice, in panel units (1 is the
// screen's height, the origin its centre; about 0.46 wide on a tall phone).
#include <string>

#include "content/city/CityContent.h"
#include "content/common/ScreenKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/city/CityMenuBtn.h"
#include "game/city/CityUI.h"
#include "game/city/ProgressBarCity.h"
#include "game/combat/HitFeedback.h"
#include "game/core/ButtonCore.h"
#include "game/core/Core.h"
#include "game/core/Util.h"
#include "game/screens/BannerDisplay.h"
#include "game/screens/ElitePopup.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"

namespace sr::content {

// BuildCity copies these in order into the list that CityUI keeps as townNames, so moving an entry
// changes the index its town is found under.
const char* const kTownNames[] = {"Rustwater", "Cinder Bay", "Dry Gulch", "Lanternfield", "Mossport", "Coyote Bend", "Ashford Heights"};
// Taken from the array's size in bytes, so it follows the list by itself; the seven names give 7.
const int kTownNameCount = static_cast<int>(sizeof(kTownNames) / sizeof(kTownNames[0]));

namespace {

using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;

using kit::kPanel;
using kit::kTextScale;
// The tap-to-play label's own scale (its pulse runs from 0.0008 to 0.001).
constexpr float kTapScale = 0.001f;

constexpr const char* kInk = "1E1A2E";
constexpr const char* kPanelHex = "2B2440";
constexpr const char* kGold = "FFC94A";
constexpr const char* kGo = "6BD66B";
constexpr const char* kDanger = "FF5A5A";
constexpr const char* kInfo = "3FA7D6";

using kit::Fill;
using kit::Rect;
using kit::Shape;

// Callers give box and font in panel units. The object is shrunk by scale, so both are divided by
// it to come out at the size asked for: the tap label's 0.4 x 0.08 box with font 0.05 at scale
// 0.001 is stored as 400 x 80 with font 50. Scale must not be zero.
eng::Text* Label(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, float font,
                 const std::string& text, const char* hex = "FFFFFF", float scale = kTextScale) {
  Object* o = w.create(name, parent);
  o->setLocalPosition(vec3(pos, 0));
  o->setLocalScale(scale);
  o->add<eng::UiRect>()->sizeDelta = size / scale;
  auto* t = o->add<eng::Text>();
  t->text = text;
  t->fontSize = font / scale;
  t->color = Util::GetColor(hex);
  t->outline = true;
  // Only larger text gets a shadow: a 0.032 title does, the 0.028 label of the OK button does not.
  t->shadow = font > 0.03f;
  return t;
}

// The button is known by its command string alone, kept as buttonID. Images laid over a button
// switch raycastTarget off so that the tap lands on the one filled here.
Object* Button(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const char* command,
               const char* hex) {
  Object* o = Rect(w, name, parent, pos, size);
  Fill(o, hex, 1, size.y * 0.3f);
  o->add<ButtonCore>()->buttonID = command;
  return o;
}

// A white speech bubble with a tail pointing down (or up) at tailX.
Object* Bubble(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const std::string& text,
               float tailX, bool tailUp = false) {
  Object* o = Rect(w, name, parent, pos, size);
  // Taps pass through a bubble by default; a caller that wants it tappable must turn this back on,
  // as the safe house hint does.
  Fill(o, "FFFFFF", 0.97f, size.y * 0.3f)->raycastTarget = false;
  // A square turned by 45 degrees and centred on the edge: half of it merges with the white body,
  // the other half shows as the point. For a 0.07 high bubble the side is 0.021, so the point
  // sticks out about 0.015. tailX counts from the bubble's centre.
  Object* tail = Rect(w, "tail", o, vec2(tailX, tailUp ? size.y * 0.5f : -size.y * 0.5f), vec2(size.y * 0.3f));
  tail->setLocalEulerAngles(vec3(0, 0, 45));
  Fill(tail, "FFFFFF", 0.97f)->raycastTarget = false;
  eng::Text* t = Label(w, "txt", o, vec2(0), size * vec2(0.92f, 0.8f), size.y * 0.3f, text, kInk);
  // Label turns the outline on for every text and the shadow on for large ones, so both are undone
  // after the call for dark ink on white.
  t->outline = false;
  t->shadow = false;
  return o;
}

// --- progress bar ---
ProgressBarCity* BuildProgressBar(World& w, Object* parent) {
  Object* o = Rect(w, "progressBar", parent, vec2(0, 0.3f), vec2(0.44f, 0.07f));
  auto* bar = o->add<ProgressBarCity>();
  Shape(w, "track", o, vec2(0), vec2(0.43f, 0.05f), kPanelHex, 0.85f, 0.025f);
  constexpr int kStreets = 8;
  const float step = 0.05f;
  for (int i = 0; i < kStreets; ++i) {
    // Counted from zero, so the third and seventh streets are the boss ones.
    const bool boss = i == 2 || i == 6;
    // Centres the row on the bar: i - 3.5 runs from -3.5 to 3.5, which puts the square centres at
    // -0.175 to 0.175. With half a square added the row ends at 0.192, inside the track's half
    // width of 0.215.
    const float x = (static_cast<float>(i) - 0.5f * (kStreets - 1)) * step;
    Object* sq = Rect(w, "square" + std::to_string(i), o, vec2(x, 0), vec2(0.034f));
    auto* img = Fill(sq, "909090", 1, 0.008f);
    img->raycastTarget = false;
    auto* ps = sq->add<ProgressSquare>();
    ps->squareImg = img;
    ps->isBoss = boss;
    if (boss) {
      // A skull badge over the boss streets.
      Object* badge = Rect(w, "bossBubble", sq, vec2(0, 0.04f), vec2(0.036f));
      Fill(badge, kDanger, 1, 0, "circle")->raycastTarget = false;
      Shape(w, "skull", badge, vec2(0, 0.003f), vec2(0.018f, 0.016f), "FFFFFF", 1, 0.007f);
      // The eyes use the badge's own red, so they look like holes in the skull.
      Shape(w, "eyeL", badge, vec2(-0.004f, 0.004f), vec2(0.005f), kDanger, 1, 0, "circle");
      Shape(w, "eyeR", badge, vec2(0.004f, 0.004f), vec2(0.005f), kDanger, 1, 0, "circle");
      Shape(w, "jaw", badge, vec2(0, -0.008f), vec2(0.01f, 0.006f), "FFFFFF", 1, 0.002f);
      ps->bossBubble = badge;
    }
    // Squares are added left to right, so an index in this list is the street's index.
    bar->progressSquares.emplace_back(ps);
  }
  return bar;
}

// --- menu buttons ---
struct MenuLook {
  const char* name;
  const char* command;
  const char* label;
  const char* hex;
  float x;
};

// kind is the button's row in the looks table of BuildCityUI, so reordering that table also
// changes which icon each button gets.
void MenuIcon(World& w, Object* btn, int kind) {
  Object* icon = Rect(w, "icon", btn, vec2(0, 0.014f), vec2(0.06f));
  if (kind == 0) {  // a little house with a lit window
    Shape(w, "roof", icon, vec2(0, 0.012f), vec2(0.05f, 0.03f), "C8664A", 1, 0, "triangle");
    Shape(w, "wall", icon, vec2(0, -0.012f), vec2(0.038f, 0.028f), "F0DCC0", 1, 0.003f);
    Shape(w, "door", icon, vec2(0, -0.018f), vec2(0.012f, 0.016f), "6B4A3A", 1, 0.002f);
  } else if (kind == 1) {  // a truck
    Shape(w, "body", icon, vec2(-0.005f, 0), vec2(0.04f, 0.022f), "3E7AB0", 1, 0.004f);
    Shape(w, "cab", icon, vec2(0.018f, 0.004f), vec2(0.018f, 0.018f), "5A9AD0", 1, 0.004f);
    Shape(w, "wheelA", icon, vec2(-0.014f, -0.013f), vec2(0.012f), "1E1C24", 1, 0, "circle");
    Shape(w, "wheelB", icon, vec2(0.014f, -0.013f), vec2(0.012f), "1E1C24", 1, 0, "circle");
  } else {  // a crosshair
    Shape(w, "ring", icon, vec2(0), vec2(0.045f), "FFFFFF", 1, 0, "ring");
    Shape(w, "dot", icon, vec2(0), vec2(0.01f), kDanger, 1, 0, "circle");
    // The bars are longer than the ring is wide, 0.056 against 0.045, so each end pokes out by
    // about 0.0055.
    Shape(w, "h", icon, vec2(0), vec2(0.056f, 0.004f), "FFFFFF", 1);
    Shape(w, "v", icon, vec2(0), vec2(0.004f, 0.056f), "FFFFFF", 1);
  }
}

// Children are made in drawing order: icon and label first, then the lock that covers them, then
// the corner badges. The lock is left active while both badges start hidden; CityMenuBtn gets a
// pointer to each of the three.
CityMenuBtn* BuildMenuButton(World& w, Object* parent, const MenuLook& look, int kind) {
  // At x -0.14, 0 and 0.14 a width of 0.12 leaves gaps of 0.02, and the outer edges at 0.2 stay
  // within the 0.23 half width of a tall phone.
  Object* btn = Button(w, look.name, parent, vec2(look.x, -0.165f), vec2(0.12f, 0.1f), look.command, look.hex);
  auto* m = btn->add<CityMenuBtn>();
  MenuIcon(w, btn, kind);
  Label(w, "label", btn, vec2(0, -0.034f), vec2(0.12f, 0.02f), 0.014f, look.label);
  // Lock: the button greys out under a padlock.
  Object* lock = Rect(w, "locked", btn, vec2(0), vec2(0.12f, 0.1f));
  Fill(lock, "1E1A2E", 0.72f, 0.03f)->raycastTarget = false;
  Shape(w, "shackle", lock, vec2(0, 0.012f), vec2(0.03f), "D8D8E0", 1, 0, "ring");
  Shape(w, "body", lock, vec2(0, -0.006f), vec2(0.04f, 0.03f), "D8D8E0", 1, 0.005f);
  Shape(w, "hole", lock, vec2(0, -0.006f), vec2(0.008f), kInk, 1, 0, "circle");
  m->locked = lock;
  // Sits over the top right corner and overhangs it by 0.015 to the side. The earnings badge below
  // has the same centre.
  Object* badge = Rect(w, "newObj", btn, vec2(0.05f, 0.045f), vec2(0.05f, 0.026f));
  Fill(badge, kDanger, 1, 0.013f)->raycastTarget = false;
  Label(w, "txt", badge, vec2(0), vec2(0.05f, 0.026f), 0.014f, "NEW!");
  badge->setActive(false);
  m->newObj = badge;
  // The earnings badge rests at a quarter of its own size and pulses.
  Object* cash = Rect(w, "earnings", btn, vec2(0.05f, 0.045f), vec2(0.2f));
  // At the rest scale of a quarter, the 0.2 circle shows as 0.05 and its 0.12 dollar sign as 0.03.
  cash->setLocalScale(CityMenuBtn::kEarningsRest);
  Fill(cash, kGo, 1, 0, "circle")->raycastTarget = false;
  Label(w, "txt", cash, vec2(0), vec2(0.2f), 0.12f, "$");
  cash->setActive(false);
  m->earnings = cash;
  return m;
}

// --- auto-aim switch ---
AutoAimToggle* BuildAutoAim(World& w, Object* parent) {
  Object* o = Rect(w, "autoAim", parent, vec2(-0.15f, -0.405f), vec2(0.1f, 0.05f));
  auto* t = o->add<AutoAimToggle>();
  // The track is the real button; the fill and knob above it ignore taps so that toggleAim is sent
  // from anywhere on the switch.
  Object* track = Button(w, "track", o, vec2(0.02f, 0), vec2(0.075f, 0.03f), "toggleAim", "5A6675");
  Object* fill = Rect(w, "fill", track, vec2(0), vec2(0.075f, 0.03f));
  t->toggleFill = Fill(fill, kGo, 1, 0.015f);
  t->toggleFill->raycastTarget = false;
  // A horizontal fill can be cut off partway along its width, which uncovers the grey track
  // beneath.
  t->toggleFill->fillMethod = eng::FillMethod::Horizontal;
  Object* knob = Rect(w, "knob", track, vec2(0.0245f, 0), vec2(0.028f));
  t->toggleDot = Fill(knob, "53FF00", 1, 0, "circle");
  t->toggleDot->raycastTarget = false;
  Label(w, "label", o, vec2(0.02f, 0.03f), vec2(0.12f, 0.02f), 0.014f, "AUTO AIM");
  return t;
}

// The progress bar hangs on the root, outside mainContent, so hiding the content leaves it in
// place. The drive button, its bubble, the content and the root itself all end up inactive, so
// each has to be switched on before it shows.
CityUI* BuildCityUI(World& w, Object* canvas, std::vector<std::string> names) {
  Object* root = w.create("CityUI", canvas);
  root->setLocalScale(kPanel);
  root->add<eng::UiRect>()->sizeDelta = vec2(1.0f);
  auto* ui = root->add<CityUI>();
  ui->townNames = std::move(names);
  ui->progressBar = BuildProgressBar(w, root);

  // Drive phase.
  Object* drive = Button(w, "driveBtn", root, vec2(0, -0.3f), vec2(0.26f, 0.09f), "drive", kGo);
  Label(w, "label", drive, vec2(-0.015f, 0), vec2(0.2f, 0.05f), 0.04f, "DRIVE!");
  Shape(w, "arrow", drive, vec2(0.09f, 0), vec2(0.04f), "FFFFFF", 1, 0, "arrow");
  // Same size as the button, and 0.027 is the 0.3 x 0.09 that Button passes to Fill, so the shade
  // matches its outline.
  Object* fade = Rect(w, "driveFade", drive, vec2(0), vec2(0.26f, 0.09f));
  Fill(fade, "000000", 0.3f, 0.027f)->raycastTarget = false;
  fade->setActive(false);
  ui->driveFade = fade;
  drive->setActive(false);
  ui->driveBtn = drive;
  // The tail ends at about -0.25, just above the drive button's top edge at -0.255.
  Object* bubble = Bubble(w, "tutorialBubble", root, vec2(0, -0.2f), vec2(0.3f, 0.07f),
                          "Tap DRIVE and plow through the horde!", 0.0f);
  bubble->setActive(false);
  ui->tutorialBubble = bubble;

  // Content phase.
  Object* content = Rect(w, "mainContent", root, vec2(0), vec2(1.0f));
  ui->cityNameTxt = Label(w, "cityNameTxt", content, vec2(0, 0.375f), vec2(0.44f, 0.04f), 0.032f, "", kGold);
  ui->levelTxt = Label(w, "levelTxt", content, vec2(0, 0.225f), vec2(0.44f, 0.07f), 0.055f, "LEVEL 1");
  Object* saved = Rect(w, "saved", content, vec2(0, 0.17f), vec2(0.2f, 0.04f));
  Fill(saved, kPanelHex, 0.85f, 0.02f)->raycastTarget = false;
  Shape(w, "heart", saved, vec2(-0.07f, 0), vec2(0.026f), kDanger, 1, 0, "heart");
  ui->savedTxt = Label(w, "savedTxt", saved, vec2(-0.035f, 0), vec2(0.05f, 0.03f), 0.022f, "0");
  Label(w, "rescued", saved, vec2(0.035f, 0), vec2(0.1f, 0.03f), 0.016f, "RESCUED", "D8D8E0");
  // Left to right the command numbers run backwards: cityMenuBtns[0] sends cityBtn2 and
  // cityMenuBtns[2] sends cityBtn0. Don't take one index for the other.
  const MenuLook looks[3] = {
      {"safeHouseBtn", "cityBtn2", "SAFE HOUSE", "C8664A", -0.14f},
      {"vehiclesBtn", "cityBtn1", "VEHICLES", kInfo, 0.0f},
      {"gunsBtn", "cityBtn0", "GUNS", "6B4A6E", 0.14f},
  };
  for (int i = 0; i < 3; ++i) ui->cityMenuBtns.emplace_back(BuildMenuButton(w, content, looks[i], i));
  // The label itself is the button; its pulse scales it between 0.0008 and 0.001.
  eng::Text* tap = Label(w, "tapToPlayTxt", content, vec2(0, -0.3f), vec2(0.4f, 0.08f), 0.05f, "TAP TO PLAY", "FFFFFF",
                         kTapScale);
  // No image lies behind this text, so the text itself has to catch the tap.
  tap->raycastTarget = true;
  tap->object()->add<ButtonCore>()->buttonID = "tapToPlay";
  ui->tapToPlayTxt = tap;
  // The tail points at the safe house button: -0.08 - 0.06 gives -0.14, that button's x.
  Object* hint = Bubble(w, "safeHouseTutorial", content, vec2(-0.08f, -0.085f), vec2(0.26f, 0.06f),
                        "Your rescued people live here!", -0.06f);
  hint->add<ButtonCore>()->buttonID = "tutorialSafeHouse";
  // Undoes the setting made in Bubble; without it the hint's ButtonCore would get no taps on the
  // body.
  hint->get<eng::Image>()->raycastTarget = true;
  hint->setActive(false);
  ui->safeHouseTutorial = hint;
  ui->autoAim = BuildAutoAim(w, content);
  content->setActive(false);
  ui->mainContent = content;

  // The city-clear fade, over everything on this screen.
  Object* black = Rect(w, "blackFade", root, vec2(0), vec2(2.0f));
  ui->blackFade = Fill(black, "000000", 0);
  black->setActive(false);
  root->setActive(false);
  return ui;
}

BannerDisplay* BuildBanner(World& w, Object* canvas) {
  Object* root = w.create("Banner", canvas);
  root->setLocalScale(kPanel);
  // The root's position is in canvas units, unlike its children's, hence the factor kPanel.
  root->setLocalPosition(vec3(0, 0.08f * kPanel, 0));
  auto* b = root->add<BannerDisplay>();
  Object* band = Rect(w, "bkgd", root, vec2(0, 0.045f), vec2(1.2f, 0.12f));
  b->bkgd = band;
  b->borderImage = Fill(band, "FF9000", 1);
  b->borderImage->raycastTarget = false;
  // 0.1 high on a 0.12 band, so 0.01 of the border colour shows above and below.
  b->mainImage = Shape(w, "main", band, vec2(0), vec2(1.2f, 0.1f), "FFFFFF");
  // Both texts start centred at x 0.4, past the right edge of a tall phone. They hang on the root,
  // so moving the band does not move them.
  b->txt = Label(w, "txt", root, vec2(0.4f, BannerDisplay::kOneLineY), vec2(0.46f, 0.05f), 0.045f, "");
  b->txt2 = Label(w, "txt2", root, vec2(0.4f, 0.022f), vec2(0.46f, 0.04f), 0.032f, "", kGold);
  root->setActive(false);
  return b;
}

ElitePopup* BuildElitePopup(World& w, Object* canvas) {
  Object* root = w.create("ElitePopup", canvas);
  root->setLocalScale(kPanel);
  root->add<eng::UiRect>()->sizeDelta = vec2(1.0f);
  auto* e = root->add<ElitePopup>();
  Object* dim = Rect(w, "dim", root, vec2(0), vec2(2.0f));
  // Unlike the box, the dim layer keeps the raycast setting Fill gives it, as tappable buttons do,
  // so it stops taps from reaching the screen below.
  Fill(dim, "000000", 0.6f);
  Object* box = Rect(w, "container", root, vec2(0, 0.02f), vec2(0.38f, 0.3f));
  Fill(box, kPanelHex, 0.97f, 0.03f)->raycastTarget = false;
  // A crown over a zombie's head.
  Shape(w, "head", box, vec2(0, 0.055f), vec2(0.07f, 0.065f), "B9E88A", 1, 0.015f);
  Shape(w, "eyeL", box, vec2(-0.014f, 0.06f), vec2(0.012f, 0.008f), "FFE25A");
  Shape(w, "eyeR", box, vec2(0.014f, 0.06f), vec2(0.012f, 0.008f), "FFE25A");
  // Three points of a gold crown over a band.
  Shape(w, "crownBand", box, vec2(0, 0.094f), vec2(0.066f, 0.014f), kGold, 1, 0.003f);
  // Points 0.024 wide at a spacing of 0.024 touch each other, and their bases dip 0.002 into the
  // band so no gap shows.
  for (int i = -1; i <= 1; ++i)
    Shape(w, "crownPoint", box, vec2(0.024f * static_cast<float>(i), 0.112f), vec2(0.024f, 0.026f), kGold, 1, 0, "triangle");
  Shape(w, "jewel", box, vec2(0, 0.094f), vec2(0.01f), kDanger, 1, 0, "circle");
  Label(w, "title", box, vec2(0, 0.0f), vec2(0.36f, 0.04f), 0.032f, "ELITE ZOMBIES!", kGold);
  // The $25 is fixed text and has to be edited by hand if the payout changes.
  Label(w, "body", box, vec2(0, -0.045f), vec2(0.34f, 0.05f), 0.016f,
        "Zombies with a gold crown are tougher, but each one pays $25!", "F0DCC0");
  Object* ok = Button(w, "pulser", box, vec2(0, -0.105f), vec2(0.16f, 0.055f), "eliteOk", kGo);
  Label(w, "label", ok, vec2(0), vec2(0.14f, 0.04f), 0.028f, "OK!");
  // Activating the root shows the box without its OK button; the button needs switching on
  // separately through pulser.
  ok->setActive(false);
  e->pulser = ok;
  e->container = box;
  root->setActive(false);
  return e;
}

}  // namespace

// The order of the builds stacks the banner over the city screen and the elite notice over both.
// Home must already be set in core, or the banner is built but not handed to it.
void BuildCity(World& w, Object* canvas, Core& core) {
  RegisterCityTemplate();
  std::vector<std::string> names(kTownNames, kTownNames + kTownNameCount);
  core.cityUI = BuildCityUI(w, canvas, std::move(names));
  BannerDisplay* banner = BuildBanner(w, canvas);
  if (core.home) core.home->gunBanner = banner;
  core.elite = BuildElitePopup(w, canvas);
}

}  // namespace sr::content
