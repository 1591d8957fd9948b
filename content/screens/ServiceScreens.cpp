/*
 * Builds the screens around the main game: the survivor's question with its flying icons, tutorial
 * hints, settings, rating, survey, the notice that no video is ready, and the debug menu.
 * BuildServiceScreens calls one builder per screen, stores the components in Core, and finally
 * moves the new layers beneath the canvas's black overlays. Buttons carry a command string, and
 * the components get pointers to the parts they change. core.home has to be set beforehand for the
 * settings button, and the canvas should already hold "Blackness" and "HUD", which are looked up
 * by name.
 */
#include "content/screens/ServiceScreens.h"

#include <string>
#include <vector>

#include "content/common/ScreenKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/ButtonCore.h"
#include "game/core/Core.h"
#include "game/core/Util.h"
#include "game/screens/Home.h"
#include "game/screens/NoRewardAvailablePopup.h"
#include "game/screens/SurveyPopup.h"
#include "game/services/DebugBtn.h"
#include "game/services/DebugMenu.h"
#include "game/services/GoogReview.h"
#include "game/services/RatePopupChecker.h"
#include "game/services/SettingsPopup.h"
#include "game/services/TutorialManager.h"
#include "game/survivors/SaveQuestion.h"
#include "game/survivors/SpawnOverlay.h"
#include "game/survivors/SpawnSender.h"

namespace sr {

using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;

namespace {

using kit::Fill;
using kit::kPanel;
using kit::kTextScale;
using kit::Label;
using kit::Panel;
using kit::Rect;
using kit::Shape;

constexpr const char* kPanelHex = "2B2440";
constexpr const char* kInkHex = "1E1A2E";
constexpr const char* kGold = "FFC94A";
constexpr const char* kGo = "6BD66B";
// These two colour the fills and captions of the morale bars; the answer buttons use their own,
// slightly different blue and red.
constexpr const char* kKind = "00ACFF";
constexpr const char* kHarsh = "FF0017";
constexpr const char* kMuted = "5A6675";

// An answer: an icon at the left end and the text beside it.
Object* Answer(World& w, const std::string& name, Object* parent, float y, const char* command, const char* hex,
               const char* icon, eng::Text*& txt) {
  // Answers share one size and differ in height on the screen, so only y is passed in. The text
  // box is 0.34 wide around x 0.025 and starts at -0.145, just right of the icon's disc, which
  // ends at -0.15.
  const vec2 size(0.42f, 0.072f);
  Object* o = Rect(w, name, parent, vec2(0, y), size);
  Fill(o, hex, 1, size.y * 0.3f);
  o->add<ButtonCore>()->buttonID = command;
  Shape(w, "iconBack", o, vec2(-0.175f, 0), vec2(0.05f), "FFFFFF", 0.25f, 0, "circle");
  Shape(w, "icon", o, vec2(-0.175f, 0), vec2(0.03f), "FFFFFF", 1, 0, icon);
  // Left empty for the component, which gets the label through txt and writes the answer for each
  // question.
  txt = Label(w, "Label", o, vec2(0.025f, 0), vec2(0.34f, 0.06f), 0.022f, "");
  return o;
}

// Pass txt only when the caption has to change later; with the default null the label is not
// reported back.
Object* Button(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const char* command,
               const std::string& label, const char* hex, eng::Text** txt = nullptr) {
  Object* o = Rect(w, name, parent, pos, size);
  Fill(o, hex, 1, size.y * 0.3f);
  o->add<ButtonCore>()->buttonID = command;
  eng::Text* t = Label(w, "Label", o, vec2(0), size * vec2(0.92f, 1.0f), size.y * 0.4f, label);
  if (txt) *txt = t;
  return o;
}

// Dims the street and takes its touches while a popup is up.
void Backdrop(World& w, Object* root, float alpha = 0.6f) {
  // The fill keeps its raycastTarget setting, and that is what holds touches back from the street.
  // Popups create it before their card so that the card draws over it.
  Fill(Rect(w, "bkgd", root, vec2(0), vec2(2, 2)), "000000", alpha);
}

// A card in the middle of the screen; popups scale it in.
Object* Card(World& w, Object* root, vec2 size, float y = 0) {
  Object* c = Rect(w, "content", root, vec2(0, y), size);
  // The card lets touches through to the backdrop behind it, which still stops them. Only the
  // buttons on the card respond.
  Fill(c, kPanelHex, 0.97f, 0.03f)->raycastTarget = false;
  // A thin strip just inside the top edge, 0.04 narrower than the card so that it clears the
  // rounded corners: a card 0.4 wide gets a strip of 0.36.
  Shape(w, "rim", c, vec2(0, size.y * 0.5f - 0.006f), vec2(size.x - 0.04f, 0.006f), kGold, 1, 0.003f);
  return c;
}

// A round face: eyes and a mouth that smiles or frowns.
Object* Face(World& w, Object* parent, const std::string& name, vec2 pos, float size, const char* hex, bool happy) {
  // Every offset and size is a fraction of the face's size, so the face can be drawn at any scale.
  // At 0.05 the eyes are 0.007 wide and sit 0.01 to either side.
  Object* f = Rect(w, name, parent, pos, vec2(size));
  Fill(f, hex, 1, 0, "circle")->raycastTarget = false;
  const float e = size * 0.14f;
  Shape(w, "eyeL", f, vec2(-size * 0.2f, size * 0.12f), vec2(e), kInkHex, 1, 0, "circle");
  Shape(w, "eyeR", f, vec2(size * 0.2f, size * 0.12f), vec2(e), kInkHex, 1, 0, "circle");
  if (happy) {
    // A smile: a short flat bottom with the corners turned up.
    const vec2 seg(size * 0.16f, size * 0.07f);
    Shape(w, "mouth", f, vec2(0, -size * 0.24f), vec2(size * 0.2f, size * 0.07f), kInkHex, 1, size * 0.035f);
    Object* l = Rect(w, "cornerL", f, vec2(-size * 0.15f, -size * 0.19f), seg);
    Fill(l, kInkHex, 1, size * 0.035f)->raycastTarget = false;
    // Clockwise on the left and counterclockwise on the right lifts the outer ends of the mouth.
    // With the signs swapped it would turn down.
    l->setLocalEulerAngles(vec3(0, 0, -40));
    Object* r = Rect(w, "cornerR", f, vec2(size * 0.15f, size * 0.19f * -1), seg);
    Fill(r, kInkHex, 1, size * 0.035f)->raycastTarget = false;
    r->setLocalEulerAngles(vec3(0, 0, 40));
  } else {
    // Angry brows and a flat, tight mouth.
    Object* bl = Rect(w, "browL", f, vec2(-size * 0.2f, size * 0.27f), vec2(size * 0.26f, size * 0.06f));
    Fill(bl, kInkHex, 1, size * 0.03f)->raycastTarget = false;
    // The same idea with the brows: the left one turns clockwise and the right one
    // counterclockwise, so their inner ends drop and the face looks angry.
    bl->setLocalEulerAngles(vec3(0, 0, -20));
    Object* br = Rect(w, "browR", f, vec2(size * 0.2f, size * 0.27f), vec2(size * 0.26f, size * 0.06f));
    Fill(br, kInkHex, 1, size * 0.03f)->raycastTarget = false;
    br->setLocalEulerAngles(vec3(0, 0, 20));
    Shape(w, "mouth", f, vec2(0, -size * 0.22f), vec2(size * 0.42f, size * 0.08f), kInkHex, 1, size * 0.04f);
  }
  return f;
}

// --- the survivor's question ---

// One morale bar: a face at the outer end and a fill growing towards the middle.
eng::Image* MoraleBar(World& w, Object* topBar, const char* name, float x, const char* hex, bool kind) {
  // The kind flag mirrors the bar: it picks the side the fill starts from, the side and colour of
  // the face, its expression and the caption. It has to agree with the sign of x. The kind bar at
  // x 0.097 fills from its right end and has its face at 0.187, while the harsh bar is the
  // reverse.
  Object* bar = w.create(name, topBar);
  bar->setLocalPosition(vec3(x, 0, 0));
  Shape(w, "track", bar, vec2(0), vec2(0.15f, 0.03f), kInkHex, 0.85f, 0.015f);
  eng::Image* fill = Shape(w, "fill", bar, vec2(0), vec2(0.142f, 0.022f), hex, 1, 0.011f);
  fill->fillMethod = eng::FillMethod::Horizontal;
  fill->fillOrigin = static_cast<int>(kind ? eng::FillOrigin::Right : eng::FillOrigin::Left);
  // Both bars start empty; SaveQuestion gets the returned image and sets the amount.
  fill->fillAmount = 0;
  Face(w, bar, "face", vec2(kind ? 0.09f : -0.09f, 0), 0.05f, kind ? kGold : "FF8A5A", kind);
  Label(w, "caption", bar, vec2(0, -0.03f), vec2(0.15f, 0.02f), 0.016f, kind ? "KINDNESS" : "TOUGHNESS", hex);
  return fill;
}

SaveQuestion* BuildSaveQuestion(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "SaveQuestion");
  auto* q = root->add<SaveQuestion>();
  Object* top = w.create("topBar", root);
  top->setLocalPosition(vec3(0, 0.4472f, 0));
  q->topBar = top;
  // The kind icons fly to the right bar, the harsh ones to the left.
  q->goodFill = MoraleBar(w, top, "goodBar", 0.097f, kKind, true);
  q->badFill = MoraleBar(w, top, "badBar", -0.097f, kHarsh, false);

  Object* bubble = Rect(w, "speechBubble", root, vec2(0.02f, 0.16f), vec2(0.36f, 0.1f));
  Fill(bubble, "FFFFFF", 0.97f, 0.03f)->raycastTarget = false;
  Object* tail = Rect(w, "tail", bubble, vec2(-0.09f, -0.05f), vec2(0.03f));
  tail->setLocalEulerAngles(vec3(0, 0, 45));
  Fill(tail, "FFFFFF", 0.97f)->raycastTarget = false;
  eng::Text* qt = Label(w, "questionTxt", bubble, vec2(0), vec2(0.33f, 0.08f), 0.03f, "", kInkHex);
  qt->outline = false;
  q->speechBubble = bubble;
  q->questionTxt = qt;

  // This group has no offset of its own, so its children are placed in panel coordinates, and
  // SaveQuestion can move the prompt and both answers together.
  Object* bottom = w.create("bottomContent", root);
  q->bottomContent = bottom;
  Label(w, "prompt", bottom, vec2(0, -0.13f), vec2(0.4f, 0.03f), 0.022f, "How do you answer?");
  eng::Text* t0 = nullptr;
  eng::Text* t1 = nullptr;
  // Where the bursts start: the kind answer at -547, the harsh one at -790 on the canvas.
  q->answer0 = Answer(w, "answer0", bottom, -547.0f / kPanel, "saveQuestion0", "1E9BE0", "heart", t0);
  q->answer1 = Answer(w, "answer1", bottom, -790.0f / kPanel, "saveQuestion1", "D8323C", "cross", t1);
  q->answer0Txt = t0;
  q->answer1Txt = t1;
  q->happyResponses = {"Thank you so much!", "You're the best!", "I feel safe now :)", "You're my hero!",
                       "I won't forget this!", "Let's go save more people!"};
  q->sadResponses = {"Oh... okay then.", "That was mean...", "I'll keep quiet.", "Why so grumpy?",
                     "Fine, be that way.", "I thought you were nice..."};
  root->setActive(false);
  return q;
}

// --- flying icons ---
SpawnOverlay* BuildSpawnOverlay(World& w, Object* canvas) {
  // In canvas units: the bursts are placed in pixels of the 1280-wide canvas.
  Object* root = w.create("SpawnOverlay", canvas);
  // The root is not a kit Panel and has no panel scale, so the sizes below are whole pixels, such
  // as 86 for the disc, and not fractions of the screen.
  auto* overlay = root->add<SpawnOverlay>();
  Object* icon = Rect(w, "moralSender", root, vec2(0), vec2(86));
  auto* s = icon->add<SpawnSender>();
  s->bkgdImage = Shape(w, "bkgd", icon, vec2(0), vec2(86), "FFFFFF", 0.95f, 0, "circle");
  s->mainImage = Shape(w, "main", icon, vec2(0, -2), vec2(54), "FFFFFF", 1, 0, "heart");
  // Built by hand and not with Label, because the font size and the box are given directly in
  // canvas pixels here.
  Object* num = w.create("numberSpawn", icon);
  num->add<eng::UiRect>()->sizeDelta = vec2(140, 70);
  auto* t = num->add<eng::Text>();
  t->text = "+1";
  t->fontSize = 64;
  t->outline = true;
  t->color = Util::GetColor("FFFFFF");
  s->numberSpawn = t;
  // Switched off separately from the icon, so an active icon shows no "+1" until the number is
  // activated as well. The icon itself is the pattern that the overlay is given through
  // moralSender.
  num->setActive(false);
  icon->setActive(false);
  overlay->moralSender = s;
  return overlay;
}

// --- settings ---
Object* Toggle(World& w, Object* parent, const char* name, vec2 pos, const char* command, const char* caption,
               eng::Image*& icon, bool speaker) {
  // The button is the white square, and icon returns the one part of the drawing that shows
  // whether the setting is on. The other marks keep their colour in both states.
  Object* b = Rect(w, name, parent, pos, vec2(0.14f, 0.14f));
  Fill(b, "FFFFFF", 1, 0.03f);
  b->add<ButtonCore>()->buttonID = command;
  if (speaker) {
    // A speaker: a box and a cone; the cone is the icon the setting greys out.
    Object* cone = Rect(w, "note", b, vec2(0.005f, 0.01f), vec2(0.07f));
    cone->setLocalEulerAngles(vec3(0, 0, 90));
    icon = Fill(cone, "000000", 1, 0, "triangle");
    icon->raycastTarget = false;
    Shape(w, "box", b, vec2(-0.03f, 0.01f), vec2(0.03f, 0.035f), "000000", 0.85f, 0.004f);
  } else {
    // A phone that shakes: the body is the icon, with wave marks beside it.
    icon = Shape(w, "haptics", b, vec2(0, 0.01f), vec2(0.045f, 0.075f), "000000", 1, 0.01f);
    // The screen is a child of the phone's body, so its position is relative to the body and it
    // follows when the body moves.
    Shape(w, "screen", icon->object(), vec2(0, 0.004f), vec2(0.035f, 0.052f), "FFFFFF", 1, 0.004f);
    Shape(w, "waveL", b, vec2(-0.038f, 0.01f), vec2(0.006f, 0.04f), "000000", 0.6f, 0.003f);
    Shape(w, "waveR", b, vec2(0.038f, 0.01f), vec2(0.006f, 0.04f), "000000", 0.6f, 0.003f);
  }
  Label(w, "caption", b, vec2(0, -0.05f), vec2(0.13f, 0.02f), 0.016f, caption, kInkHex)->outline = false;
  return b;
}

SettingsPopup* BuildSettings(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "SettingsPopup");
  auto* s = root->add<SettingsPopup>();
  Backdrop(w, root);
  Object* card = Card(w, root, vec2(0.4f, 0.4f));
  Label(w, "title", card, vec2(0, 0.15f), vec2(0.36f, 0.05f), 0.04f, "SETTINGS", kGold);
  // Toggle fills these by reference, so they are copied to the component only after both calls.
  eng::Image* note = nullptr;
  eng::Image* haptics = nullptr;
  Toggle(w, card, "sfxBtn", vec2(-0.085f, 0.03f), "sfx", "SOUND", note, true);
  Toggle(w, card, "hapticsBtn", vec2(0.085f, 0.03f), "haptics", "VIBRATION", haptics, false);
  Button(w, "languageBtn", card, vec2(0, -0.09f), vec2(0.24f, 0.045f), "language", "English", kMuted);
  Button(w, "closeBtn", card, vec2(0, -0.155f), vec2(0.2f, 0.05f), "closeSettings", "DONE", kGo);
  s->note = note;
  s->haptics = haptics;
  root->setActive(false);
  return s;
}

// The gear on the home screen that opens the settings.
void SettingsButton(World& w, Object* parent) {
  // Parented to the home screen, so it appears and disappears with it and needs no switching of
  // its own.
  Object* b = Rect(w, "settingsBtn", parent, vec2(-0.19f, 0.44f), vec2(0.06f));
  Fill(b, kPanelHex, 0.9f, 0, "circle");
  b->add<ButtonCore>()->buttonID = "settings";
  // A star with a small disc of the button's colour in its middle passes for a gear wheel.
  Shape(w, "teeth", b, vec2(0), vec2(0.042f), "FFFFFF", 1, 0, "star");
  Shape(w, "hub", b, vec2(0), vec2(0.016f), kPanelHex, 1, 0, "circle");
}

// --- rating ---
RatePopupChecker* BuildRatePopup(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "RatePopup");
  auto* r = root->add<RatePopupChecker>();
  Backdrop(w, root);
  Object* card = Card(w, root, vec2(0.4f, 0.34f));
  Label(w, "title", card, vec2(0, 0.11f), vec2(0.36f, 0.05f), 0.036f, "Enjoying Street Rescue?", kGold);
  // The stars are decoration and carry no command; the answer is given with the two buttons below.
  // They run from x -0.1 to 0.1 in steps of 0.05.
  for (int i = 0; i < 5; ++i)
    Shape(w, "star" + std::to_string(i), card, vec2(-0.1f + 0.05f * static_cast<float>(i), 0.045f), vec2(0.042f),
          kGold, 1, 0, "star");
  Label(w, "sub", card, vec2(0, -0.005f), vec2(0.36f, 0.03f), 0.02f, "Tell us with a quick rating!");
  Button(w, "yesBtn", card, vec2(0, -0.065f), vec2(0.26f, 0.055f), "rateYes", "I love it!", kGo);
  Button(w, "noBtn", card, vec2(0, -0.13f), vec2(0.2f, 0.04f), "rateNo", "Not really", kMuted);
  root->setActive(false);
  return r;
}

// --- survey ---
SurveyPopup* BuildSurvey(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "SurveyPopup");
  auto* s = root->add<SurveyPopup>();
  Backdrop(w, root);
  Object* card = Card(w, root, vec2(0.42f, 0.5f));
  Label(w, "title", card, vec2(0, 0.2f), vec2(0.38f, 0.04f), 0.03f, "Quick question!", kGold);
  Label(w, "sub", card, vec2(0, 0.16f), vec2(0.38f, 0.03f), 0.021f, "How did you find Street Rescue?");
  // These three arrays belong together by index: answer, command and colour number i make up one
  // button. Adding an answer means extending all three and the loop's limit.
  static const char* kAnswers[] = {"A friend told me", "An ad", "Browsing the store", "Social media",
                                   "Something else"};
  static const char* kCommands[] = {"survey0", "survey1", "survey2", "survey3", "survey4"};
  static const char* kColours[] = {"3FA7D6", "6BD66B", "FFB347", "B07CFF", kMuted};
  // The rows start at y 0.1 and step down by 0.067, so the fifth is at -0.168 and ends at -0.194,
  // inside the card's lower edge at -0.25. They are appended in order, so btns[i] is the button
  // with command "survey" plus i.
  for (int i = 0; i < 5; ++i)
    s->btns.emplace_back(Button(w, std::string("btn") + std::to_string(i), card,
                                vec2(0, 0.1f - 0.067f * static_cast<float>(i)), vec2(0.34f, 0.052f), kCommands[i],
                                kAnswers[i], kColours[i]));
  root->setActive(false);
  return s;
}

// --- no rewarded action ready ---
NoRewardAvailablePopup* BuildNoRewards(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "NoRewardAvailablePopup");
  auto* p = root->add<NoRewardAvailablePopup>();
  Backdrop(w, root);
  Object* card = Card(w, root, vec2(0.38f, 0.28f));
  // A video badge with a pause mark.
  Shape(w, "badge", card, vec2(0, 0.07f), vec2(0.07f), "3FA7D6", 1, 0, "circle");
  Shape(w, "barL", card, vec2(-0.01f, 0.07f), vec2(0.01f, 0.032f), "FFFFFF", 1, 0.003f);
  Shape(w, "barR", card, vec2(0.01f, 0.07f), vec2(0.01f, 0.032f), "FFFFFF", 1, 0.003f);
  Label(w, "title", card, vec2(0, 0.0f), vec2(0.34f, 0.04f), 0.03f, "No videos right now", kGold);
  Label(w, "sub", card, vec2(0, -0.04f), vec2(0.34f, 0.03f), 0.019f, "Check back in a little while!");
  Button(w, "okBtn", card, vec2(0, -0.095f), vec2(0.18f, 0.05f), "okNoAds", "OK", kGo);
  // Only the card is handed over, so the popup can scale it while the backdrop keeps covering the
  // whole screen.
  p->content = card;
  root->setActive(false);
  return p;
}

// --- first-level hints ---
Object* Finger(World& w, Object* parent, vec2 pos) {
  Object* f = w.create("finger", parent);
  f->setLocalPosition(vec3(pos, 0));
  // The ripple comes first so that it lies behind the fingertip, which it surrounds at nearly the
  // same height.
  Shape(w, "ripple", f, vec2(0, 0.045f), vec2(0.07f), "FFFFFF", 0.5f, 0, "ring");
  Shape(w, "tip", f, vec2(0, 0.04f), vec2(0.03f, 0.05f), "FFE0C4", 1, 0.015f);
  Shape(w, "hand", f, vec2(0.006f, -0.01f), vec2(0.05f, 0.07f), "FFE0C4", 1, 0.02f);
  return f;
}

TutorialManager* BuildTutorial(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "TutorialManager");
  auto* t = root->add<TutorialManager>();
  // Touches pass through every part of a hint to the street below.
  Object* start = w.create("TutorialStart", root);
  start->setLocalPosition(vec3(0, -0.12f, 0));
  Shape(w, "band", start, vec2(0, 0.1f), vec2(0.42f, 0.07f), kPanelHex, 0.8f, 0.035f);
  Label(w, "hold", start, vec2(0, 0.1f), vec2(0.4f, 0.05f), 0.036f, "HOLD TO SHOOT", kGold);
  Finger(w, start, vec2(0, -0.02f));
  // The arrow sprite points right when unrotated, so the left arrow needs half a turn.
  Shape(w, "left", start, vec2(-0.08f, -0.02f), vec2(0.035f), "FFFFFF", 0.9f, 0, "arrow")
      ->object()->setLocalEulerAngles(vec3(0, 0, 180));
  Shape(w, "right", start, vec2(0.08f, -0.02f), vec2(0.035f), "FFFFFF", 0.9f, 0, "arrow")
      ->object()->setLocalEulerAngles(vec3(0, 0, 0));
  Label(w, "drag", start, vec2(0, -0.1f), vec2(0.4f, 0.03f), 0.024f, "drag to aim");
  // Each hint is hidden on its own as well as through the root. To show one, both the root and
  // that hint must be active, and the other hint stays hidden.
  start->setActive(false);
  t->TutorialStart = start;
  Object* bomb = w.create("TutorialBomb", root);
  // Off to the lower right, and not centred like the first hint.
  bomb->setLocalPosition(vec3(0.12f, -0.2f, 0));
  Shape(w, "band", bomb, vec2(0, 0.09f), vec2(0.24f, 0.06f), kPanelHex, 0.8f, 0.03f);
  Label(w, "tap", bomb, vec2(0, 0.09f), vec2(0.22f, 0.04f), 0.028f, "THROW IT!", kGold);
  Finger(w, bomb, vec2(0.04f, -0.03f));
  bomb->setActive(false);
  t->TutorialBomb = bomb;
  root->setActive(false);
  return t;
}

// --- debug menu ---
struct DebugRow {
  // The id is copied to DebugBtn::myID and is independent of the row's place in the table. Rows
  // can be reordered freely, but the ids must stay unique and keep their meaning for the code that
  // reads them.
  int id;
  const char* label;
  // The choices offered by the row; empty for a row that has none.
  std::vector<std::string> options;
};

DebugMenu* BuildDebugMenu(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "DebugMenu");
  auto* d = root->add<DebugMenu>();
  Backdrop(w, root, 0.75f);
  Label(w, "title", root, vec2(0, 0.4f), vec2(0.4f, 0.05f), 0.04f, "DEBUG", "FF7AB8");
  Object* holder = w.create("btnsHolder", root);
  const DebugRow rows[] = {
      {5, "+$5000", {}},
      {0, "Unlock all guns", {}},
      {2, "Restart level", {}},
      {3, "HUD", {"Shown", "Hidden"}},
      {4, "Buildings", {"Shown", "Hidden"}},
      {6, "Fog", {"Pink", "Sky", "Ice", "Night", "Rose", "Black", "Candy", "Violet"}},
      {7, "Zombie", {"Basic", "Stick", "Among", "Ghoul", "Bomb", "Level's own"}},
  };
  // The rows step down by 0.075, from 0.3 to -0.15 for the seven here. The loop leaves y one step
  // further, at -0.225, which puts the close button at -0.245; another row pushes it down by
  // itself.
  float y = 0.3f;
  for (const DebugRow& r : rows) {
    eng::Text* txt = nullptr;
    // All rows send the same command, "debugBtn", so what tells them apart is the id on the
    // DebugBtn component added next.
    Object* b = Button(w, std::string("debugBtn") + std::to_string(r.id), holder, vec2(0, y), vec2(0.34f, 0.055f),
                       "debugBtn", r.label, "4A4E69", &txt);
    auto* db = b->add<DebugBtn>();
    db->myID = r.id;
    // The caption is kept apart from the text object, so the button can rewrite its text and still
    // know its plain label.
    db->mainLabel = r.label;
    db->optionsStr = r.options;
    db->txt = txt;
    y -= 0.075f;
  }
  d->btnsHolder = holder;
  d->pulser = Button(w, "closeBtn", root, vec2(0, y - 0.02f), vec2(0.22f, 0.06f), "closeDebug", "CLOSE", kGo);
  root->setActive(false);
  return d;
}

// The invisible button in the top right corner; five presses open the menu.
Object* InvisibleDebugButton(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "InvisDebug");
  Object* b = Rect(w, "invisDebugBtn", root, vec2(0.2f, 0.46f), vec2(0.06f));
  // Transparent, but still there to be touched. This panel is left active, since the button has to
  // work while the menu is closed.
  Fill(b, "000000", 0);
  b->add<ButtonCore>()->buttonID = "invisDebug";
  return b;
}

}  // namespace

void BuildServiceScreens(World& w, Core& core, Object* canvas) {
  // Our layers go below the black overlays at the end of the canvas.
  Object* blackness = canvas->find("Blackness");
  // Read before anything is added. New children go to the end of the canvas, so this index is
  // still correct when the layers are moved.
  const int firstOverlay = blackness ? blackness->siblingIndex() : 1 << 30;
  // The number of children so far; everything from this index on was added by the builders below.
  const size_t before = canvas->children().size();

  core.saveQuestion = BuildSaveQuestion(w, canvas);
  core.spawn = BuildSpawnOverlay(w, canvas);
  core.tutorialManager = BuildTutorial(w, canvas);
  // With no home screen the settings button is left out. It becomes a child of the home screen and
  // not of the canvas, so the reordering below doesn't touch it.
  if (core.home) SettingsButton(w, core.home->object());
  core.settingsPopup = BuildSettings(w, canvas);
  core.ratePopup = BuildRatePopup(w, canvas);
  core.survey = BuildSurvey(w, canvas);
  core.noRewards = BuildNoRewards(w, canvas);
  Object* invis = InvisibleDebugButton(w, canvas);
  DebugMenu* debug = BuildDebugMenu(w, canvas);
  debug->invisDebugBtn = invis;
  // Looked up by name, so renaming the HUD object would break this link without a compile error.
  debug->hud = canvas->find("HUD");
  core.debugMenu = debug;

  // Move what was just added (in order) in front of the overlays.
  std::vector<Object*> added;
  // The new layers are copied to a list first, because setSiblingIndex rearranges children() and a
  // loop running over it directly would skip or repeat some.
  for (size_t i = before; i < canvas->children().size(); ++i) added.push_back(canvas->children()[i]);
  int at = firstOverlay;
  // Each layer takes the next index, which keeps their order. With Blackness at 10, the nine new
  // layers take 10 to 18 and Blackness ends up at 19, still drawn over them.
  for (Object* o : added) o->setSiblingIndex(at++);

  // Parented to Core's own object, as it has nothing to draw on the canvas.
  core.goog = w.create("Review", core.object())->add<GoogReview>();
}

}  // namespace sr
