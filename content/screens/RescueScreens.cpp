/*
 * Builds the survivors' overlays and the between-level screens, and wires each screen's component
 * to the objects it will animate or fill with text. BuildRescueScreens runs one builder per screen
 * and collects the components in a RescueScreens struct; AttachRescueScreens then copies those
 * pointers into Core and the HUD. Nothing here reacts to input: buttons only carry a command
 * string in ButtonCore, and texts such as "$0" are placeholders for the components to replace.
 * Attaching should come before BuildServiceScreens, which puts its settings button on core.home.
 */
#include "content/screens/RescueScreens.h"

#include <string>
#include <vector>

#include "content/common/ScreenKit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/ButtonCore.h"
#include "game/core/Core.h"
#include "game/core/MainUI.h"
#include "game/core/Util.h"
#include "game/screens/Home.h"
#include "game/screens/LevelComplete.h"
#include "game/screens/Retry.h"
#include "game/survivors/GrabMeter.h"
#include "game/survivors/HeadDynamic.h"
#include "game/survivors/Speech.h"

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

// UI palette.
constexpr const char* kPanelHex = "2B2440";
constexpr const char* kInkHex = "1E1A2E";
constexpr const char* kGold = "FFC94A";
constexpr const char* kGo = "6BD66B";
constexpr const char* kDanger = "FF5A5A";
constexpr const char* kInfo = "3FA7D6";

// The fill stays a raycast target and so forms the touch area. Corner radius and font both follow
// the height: a button 0.08 high gets corners of 0.024 and a label of 0.036.
Object* Button(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, const char* command,
               const std::string& label, const char* hex) {
  Object* o = Rect(w, name, parent, pos, size);
  Fill(o, hex, 1, size.y * 0.3f);
  o->add<ButtonCore>()->buttonID = command;
  Label(w, "Label", o, vec2(0), size, size.y * 0.45f, label);
  return o;
}

// A rounded speech bubble with a tail; the text is dark on white.
Object* Bubble(World& w, const std::string& name, Object* parent, vec2 pos, vec2 size, eng::Text*& txt,
               float tailX = 0) {
  // The text object goes back through txt, which is overwritten on every call, so a caller that
  // reuses one variable must store the pointer before building the next bubble. tailX shifts the
  // tail from the bubble's middle towards whoever is speaking.
  Object* o = Rect(w, name, parent, pos, size);
  Fill(o, "FFFFFF", 0.97f, size.y * 0.3f)->raycastTarget = false;
  Object* tail = Rect(w, "tail", o, vec2(tailX, -size.y * 0.5f), vec2(size.y * 0.3f));
  tail->setLocalEulerAngles(vec3(0, 0, 45));
  Fill(tail, "FFFFFF", 0.97f)->raycastTarget = false;
  // The text starts empty; the screen's component writes the line when the bubble is used.
  txt = Label(w, "txt", o, vec2(0), size * vec2(0.92f, 0.8f), size.y * 0.32f, "", kInkHex);
  txt->outline = false;
  txt->shadow = false;
  return o;
}

// --- grab meter ---
GrabMeter* BuildGrabMeter(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "GrabMeter");
  auto* m = root->add<GrabMeter>();
  // The whole screen is the tap target, so the tap can land anywhere.
  Object* btn = Rect(w, "grabBtn", root, vec2(0), vec2(2, 2));
  // Alpha 0 makes the area invisible, yet the fill remains a raycast target, which is what lets it
  // receive the tap.
  Fill(btn, "000000", 0);
  btn->add<ButtonCore>()->buttonID = "grabMeter";
  m->grabBtn = btn;
  Object* bar = Rect(w, "bar", root, vec2(0, -0.22f), vec2(0.44f, 0.07f));
  // The bar lies over the full-screen button, so it must let touches through or a tap on the bar
  // would miss the button.
  Fill(bar, kPanelHex, 0.82f, 0.025f)->raycastTarget = false;
  Shape(w, "miss", bar, vec2(0), vec2(0.41f, 0.035f), kDanger, 1, 0.012f);
  // The green zone reaches kWindow to each side of the centre, so its width is twice that: a
  // kWindow of 0.05 would give 0.1. Using the constant keeps the picture in step with the
  // component's value.
  Shape(w, "window", bar, vec2(0), vec2(2 * GrabMeter::kWindow, 0.035f), kGo, 1, 0.006f);
  Shape(w, "centre", bar, vec2(0), vec2(0.004f, 0.035f), "FFFFFF", 0.8f);
  // Both triangles hang under one empty object, so the meter moves them together by moving that
  // object. They sit 0.035 above and below the bar's middle and are 0.025 high, which leaves a gap
  // of 0.005 to the coloured strip.
  Object* arrows = w.create("arrows", bar);
  Shape(w, "down", arrows, vec2(0, 0.035f), vec2(0.03f, 0.025f), "FFFFFF", 1, 0, "triangle")
      ->object()
      ->setLocalEulerAngles(vec3(0, 0, 180));
  Shape(w, "up", arrows, vec2(0, -0.035f), vec2(0.03f, 0.025f), "FFFFFF", 1, 0, "triangle");
  m->arrows = arrows;
  m->reloadingTxt = Label(w, "prompt", root, vec2(0, -0.15f), vec2(0.44f, 0.06f), 0.04f, "TAP TO GRAB");
  // Created last, so the flash covers the rest of the meter. It starts transparent, and it has to
  // ignore touches because it lies over the tap button too.
  Object* flash = Rect(w, "flash", root, vec2(0), vec2(2, 2));
  m->grabFlash = Fill(flash, "FFFFFF", 0);
  m->grabFlash->raycastTarget = false;
  root->setActive(false);
  return m;
}

// --- rescue call and floating praise ---
EndSpeech* BuildEndSpeech(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "EndSpeech");
  auto* es = root->add<EndSpeech>();
  eng::Text* txt = nullptr;
  // Bubble fills txt by reference, so speechTxt can only be set after this call.
  es->speechBub = Bubble(w, "speechBub", root, vec2(-0.04f, 0.2f), vec2(0.36f, 0.085f), txt, -0.1f);
  es->speechTxt = txt;
  root->setActive(false);
  return es;
}

MessageManager* BuildMessages(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "Messages");
  auto* mm = root->add<MessageManager>();
  mm->encourageStrings = {"AWESOME!", "BOOM!", "GREAT AIM!", "KEEP IT UP!", "UNSTOPPABLE!",
                          "SHARPSHOOTER!", "TOO EASY!", "WHAT A SHOT!", "ON FIRE!"};
  mm->container = w.create("container", root);
  // This label is the pattern for the floating messages and not a message itself, which is why it
  // is switched off below. The root of this screen stays active.
  eng::Text* t = Label(w, "textRef", mm->container.get(), vec2(0, 0.12f), vec2(0.5f, 0.08f), 0.055f,
                       "HEAD SHOT!", "FFFFFF", 0.01000001f);
  auto* spawn = t->object()->add<MessageSpawn>();
  spawn->_txt = t;
  for (const char* hex : {kGold, kGo, kInfo, kDanger, "FFFFFF", "FF9A3C"}) spawn->_colors.push_back(Util::GetColor(hex));
  t->object()->setActive(false);
  mm->textRef = spawn;
  return mm;
}

// --- home ---
ChoiceButton* BuildCard(World& w, Object* parent, const char* name, float x, const char* command, bool rewarded,
                        eng::Text*& reward) {
  // The whole card is one button. The rewarded flag changes the look only: background, rim, the
  // BONUS or FREE tag and the video badge; what a press does depends on the command. The reward
  // label is returned through the last parameter.
  Object* card = Rect(w, name, parent, vec2(x, 0), vec2(0.2f, 0.25f));
  Fill(card, rewarded ? "3A2E5C" : kPanelHex, 0.92f, 0.025f);
  card->add<ButtonCore>()->buttonID = command;
  auto* cb = card->add<ChoiceButton>();
  Shape(w, "rim", card, vec2(0, 0.1f), vec2(0.19f, 0.04f), rewarded ? kGold : kGo, 1, 0.012f);
  Label(w, "tag", card, vec2(0, 0.1f), vec2(0.18f, 0.04f), 0.024f, rewarded ? "BONUS" : "FREE", kInkHex)->outline =
      false;
  cb->nameTxt = Label(w, "name", card, vec2(0, 0.045f), vec2(0.19f, 0.05f), 0.032f, "");
  cb->iconHolder = w.create("icons", card);
  for (int i = 0; i < 3; ++i)
    Shape(w, "heart" + std::to_string(i), cb->iconHolder.get(), vec2(-0.04f + 0.04f * i, -0.01f), vec2(0.03f),
          kDanger, 1, 0, "heart");
  // MakeIcons takes no arguments, so whatever it needs must already be on the component: the
  // holder is set and its three hearts, at x -0.04, 0 and 0.04, are in place by now.
  cb->MakeIcons();
  reward = Label(w, "reward", card, vec2(0, -0.07f), vec2(0.19f, 0.05f), 0.04f, "$0", kGold);
  if (rewarded) {
    // The badge sits over the card's lower right corner and ignores touches, so a tap on it still
    // reaches the card.
    Object* badge = Rect(w, "video", card, vec2(0.085f, -0.115f), vec2(0.05f));
    Fill(badge, kInfo, 1, 0, "circle")->raycastTarget = false;
    Shape(w, "play", badge, vec2(0.003f, 0), vec2(0.022f), "FFFFFF", 1, 0, "triangle")
        ->object()
        ->setLocalEulerAngles(vec3(0, 0, -90));
  }
  return cb;
}

Home* BuildHome(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "Home");
  auto* h = root->add<Home>();
  h->pickTxt = Label(w, "pickTxt", root, vec2(0, 0.36f), vec2(0.44f, 0.07f), 0.04f, "WHO WILL YOU SAVE?", kGold);
  // One variable serves both bubbles and both cards below. Each call overwrites it, so every
  // pointer is stored before the next call; swapping those lines would give two fields the same
  // text.
  eng::Text* txt = nullptr;
  h->speechBubLeft = Bubble(w, "speechBubLeft", root, vec2(-0.11f, 0.12f), vec2(0.21f, 0.075f), txt, 0.03f);
  h->speechTxtLeft = txt;
  h->speechBubRight = Bubble(w, "speechBubRight", root, vec2(0.11f, 0.12f), vec2(0.21f, 0.075f), txt, -0.03f);
  h->speechTxtRight = txt;
  h->bottomContent = w.create("bottomContent", root);
  // The cards are placed relative to this holder, at y 0. With a height of 0.25 they cover -0.425
  // to -0.175 on the panel, and moving the holder moves both.
  h->bottomContent->setLocalPosition(vec3(0, -0.3f, 0));
  // At x -0.11 and 0.11 with a width of 0.2, the two cards leave a gap of 0.02 between them.
  h->choice0Btn = BuildCard(w, h->bottomContent.get(), "choice0", -0.11f, "homeChoice0", false, txt);
  h->rewardTxt0 = txt;
  h->choice1Btn = BuildCard(w, h->bottomContent.get(), "choice1", 0.11f, "homeChoice1", true, txt);
  h->rewardTxt1 = txt;
  h->jokes = {"Fine, I'll outrun them myself!", "Was it my haircut?", "Save me a seat next time!",
              "I'll just... keep running then.", "Rude!", "Next time, right? RIGHT?",
              "I didn't want a ride anyway.", "Tell my cat I tried."};
  root->setActive(false);
  return h;
}

// --- level complete ---
LevelComplete* BuildLevelComplete(World& w, Object* canvas, Object* rig) {
  Object* root = Panel(w, canvas, "LevelComplete");
  auto* lc = root->add<LevelComplete>();
  lc->successTxt = Label(w, "successTxt", root, vec2(0, 0.3f), vec2(0.44f, 0.1f), 0.075f, "STREET CLEARED!", kGold);
  Object* bar = w.create("roadBarContainer", root);
  bar->setLocalPosition(vec3(0, 0.19f, 0));
  lc->roadBarContainer = bar;
  Shape(w, "track", bar, vec2(0), vec2(0.34f, 0.03f), kPanelHex, 0.82f, 0.015f);
  // Slightly smaller than the track, so a dark rim of 0.005 stays visible around the fill. It
  // starts empty.
  eng::Image* fill = Shape(w, "fill", bar, vec2(0), vec2(0.33f, 0.02f), kGold, 1, 0.01f);
  fill->fillMethod = eng::FillMethod::Horizontal;
  fill->fillAmount = 0;
  lc->fillBar = fill;
  Shape(w, "start", bar, vec2(-0.17f, 0), vec2(0.04f), kGo, 1, 0, "circle");
  lc->gunIcon = Shape(w, "gunIcon", bar, vec2(0.09f, 0.045f), vec2(0.035f), "FFFFFF", 1, 0, "star")->object();
  // The circle, the skull and the question mark share one spot, x 0.17, which is the right end of
  // the 0.34 wide track. The circle is created first so that the two icons draw on top of it.
  lc->fillBarCircle = Shape(w, "fillBarCircle", bar, vec2(0.17f, 0), vec2(0.06f), "040522", 1, 0, "circle");
  lc->skull = Shape(w, "skull", bar, vec2(0.17f, 0), vec2(0.035f), "FFFFFF", 1, 0, "cross");
  lc->question = Shape(w, "question", bar, vec2(0.17f, 0), vec2(0.035f), "FFFFFF", 1, 0, "diamond");
  eng::Text* txt = nullptr;
  lc->speechBubble = Bubble(w, "speechBubble", root, vec2(0.05f, 0.05f), vec2(0.3f, 0.08f), txt, -0.08f);
  lc->speechTxt = txt;
  lc->speechStrings = {"You saved me!", "I owe you one!", "Best. Ride. Ever.", "I thought I was zombie food!",
                       "Got any snacks in here?", "Drive! Drive! DRIVE!", "My hero!", "Is this the safe house?"};
  Object* bottom = w.create("bottomContent", root);
  bottom->setLocalPosition(vec3(0, -0.3f, 0));
  lc->bottomContent = bottom;
  Label(w, "hint", bottom, vec2(0, 0), vec2(0.44f, 0.05f), 0.03f, "Survivor on board!");
  lc->collectContainer = w.create("collectContainer", bottom);
  // No flow of the game reaches this button, so it carries no command: only its look.
  lc->collectBtn = Rect(w, "collectBtn", lc->collectContainer.get(), vec2(0, -0.07f), vec2(0.2f, 0.06f));
  // The factors 0.3 and 0.45 are the ones Button uses, so this look-alike matches the real
  // buttons.
  Fill(lc->collectBtn.get(), kGo, 1, 0.06f * 0.3f);
  Label(w, "Label", lc->collectBtn.get(), vec2(0), vec2(0.2f, 0.06f), 0.06f * 0.45f, "COLLECT");
  lc->collectContainer->setActive(false);  // nothing in the game leads there
  // The celebration rides in front of the camera (the rig looks along its -X).
  Object* fx = w.create("LevelCompleteFx", rig);
  Object* confetti = w.create("confetti", fx);
  confetti->setLocalPosition(vec3(-5, 2.5f, 0));
  confetti->setLocalEulerAngles(vec3(0, 0, 180));  // rains down
  auto* c = confetti->add<eng::ParticleSystem>(eng::ParticlePreset::Confetti);
  // The effects hang on the camera rig and not on the panel, so hiding the panel doesn't stop
  // them. Without this flag they would start as soon as they are active, before any level is
  // complete.
  c->playOnAwake = false;
  c->palette = {Util::GetColor(kGold), Util::GetColor(kGo), Util::GetColor(kInfo), Util::GetColor(kDanger),
                Util::GetColor("FFFFFF")};
  lc->confetti = c;
  Object* fireworks = w.create("fireworks", fx);
  // Sixteen units ahead and one below the rig's origin: much farther off than the confetti, which
  // falls from five units ahead.
  fireworks->setLocalPosition(vec3(-16, -1, 0));
  auto* f = fireworks->add<eng::ParticleSystem>(eng::ParticlePreset::Fireworks);
  f->playOnAwake = false;
  f->palette = {Util::GetColor(kGold), Util::GetColor("FF7AB8"), Util::GetColor(kInfo)};
  lc->fireworks = f;
  root->setActive(false);
  return lc;
}

// --- retry and second chance ---
eng::Image* Backdrop(World& w, Object* root) {
  // Two panel units each way is more than the screen, which is 1 high, so the edges never show. It
  // starts transparent, and the image is returned so that the screen's component can fade it in.
  // Callers create it first, which puts it behind the rest of their screen.
  eng::Image* img = Fill(Rect(w, "bkgd", root, vec2(0), vec2(2, 2)), "000000", 0);
  return img;  // a raycast target: the street behind takes no touches
}

Retry* BuildRetry(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "Retry");
  auto* r = root->add<Retry>();
  r->bkgd = Backdrop(w, root);
  r->titleTxt = Label(w, "titleTxt", root, vec2(0, 0.18f), vec2(0.44f, 0.1f), 0.07f, "THEY GOT YOU!", kDanger);
  Label(w, "sub", root, vec2(0, 0.1f), vec2(0.44f, 0.05f), 0.03f, "The street isn't safe yet.");
  r->btn = Button(w, "btn", root, vec2(0, -0.12f), vec2(0.26f, 0.08f), "retry", "TRY AGAIN", kGo);
  root->setActive(false);
  return r;
}

// Drawn back to front: the ears first so the face overlaps them, then the snout, nose and eyes.
// Positions are relative to the returned object, so the whole picture moves as one.
Object* DogPicture(World& w, Object* parent) {
  Object* dog = w.create("dogRef", parent);
  Shape(w, "earL", dog, vec2(-0.045f, 0.02f), vec2(0.03f, 0.06f), "8A5A3C", 1, 0.012f);
  Shape(w, "earR", dog, vec2(0.045f, 0.02f), vec2(0.03f, 0.06f), "8A5A3C", 1, 0.012f);
  Shape(w, "face", dog, vec2(0), vec2(0.09f), "C98B4E", 1, 0, "circle");
  Shape(w, "snout", dog, vec2(0, -0.02f), vec2(0.045f, 0.035f), "F2E6C9", 1, 0.015f);
  Shape(w, "nose", dog, vec2(0, -0.01f), vec2(0.018f, 0.012f), kInkHex, 1, 0.005f);
  Shape(w, "eyeL", dog, vec2(-0.02f, 0.015f), vec2(0.012f), kInkHex, 1, 0, "circle");
  Shape(w, "eyeR", dog, vec2(0.02f, 0.015f), vec2(0.012f), kInkHex, 1, 0, "circle");
  return dog;
}

RetryReward* BuildRetryReward(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "RetryReward");
  auto* r = root->add<RetryReward>();
  r->bkgd = Backdrop(w, root);
  r->titleTxt = Label(w, "titleTxt", root, vec2(0, 0.3f), vec2(0.44f, 0.1f), 0.065f, "SO CLOSE!", kGold);
  Label(w, "sub", root, vec2(0, 0.24f), vec2(0.44f, 0.05f), 0.028f, "Reach out one more time?");
  Object* ringHolder = w.create("ring", root);
  ringHolder->setLocalPosition(vec3(0, 0.08f, 0));
  // The countdown: a disc that sweeps away behind a smaller one, so a ring is left.
  Shape(w, "ringBack", ringHolder, vec2(0), vec2(0.2f), kPanelHex, 0.82f, 0, "circle");
  eng::Image* fill = Shape(w, "fill", ringHolder, vec2(0), vec2(0.2f), kGo, 1, 0, "circle");
  // The sweep starts at the top of the disc. The inner disc, 0.165 across against 0.2, leaves a
  // ring 0.0175 thick.
  fill->fillMethod = eng::FillMethod::Radial;
  fill->fillOrigin = static_cast<int>(eng::RadialOrigin::Top);
  r->fill = fill;
  // Same colour as ringBack but fully opaque, since it has to hide the middle of the sweeping
  // disc.
  Shape(w, "inner", ringHolder, vec2(0), vec2(0.165f), "2B2440", 1, 0, "circle");
  r->headHolder = w.create("headHolder", ringHolder);
  // Where the survivor's head copy sits: facing the player, a third of the ring high.
  Object* headRef = w.create("headRef", r->headHolder.get());
  headRef->setLocalPosition(vec3(0, -0.045f, -0.05f));
  headRef->setLocalEulerAngles(vec3(0, 180, 0));
  headRef->setLocalScale(0.28f);
  r->headRef = headRef->add<HeadDynamic>();
  // The dog shares the holder with the survivor's head, so either can appear inside the ring. Both
  // are built here, and RetryReward has a pointer to each.
  r->dogRef = DogPicture(w, r->headHolder.get());
  r->btn = Button(w, "btn", root, vec2(0, -0.12f), vec2(0.28f, 0.08f), "retryRewardYes", "GRAB AGAIN", kGo);
  Object* badge = Rect(w, "video", r->btn.get(), vec2(0.13f, 0.035f), vec2(0.045f));
  Fill(badge, kInfo, 1, 0, "circle")->raycastTarget = false;
  Shape(w, "play", badge, vec2(0.003f, 0), vec2(0.02f), "FFFFFF", 1, 0, "triangle")
      ->object()
      ->setLocalEulerAngles(vec3(0, 0, -90));
  Object* no = Rect(w, "noThanksBtn", root, vec2(0, -0.23f), vec2(0.24f, 0.06f));
  // A transparent fill gives the two lines of text below one common touch area.
  Fill(no, "000000", 0);
  no->add<ButtonCore>()->buttonID = "retryRewardNoThanks";
  r->noThanksTxt2 = Label(w, "noThanksTxt2", no, vec2(0, 0.01f), vec2(0.24f, 0.035f), 0.028f, "No thanks");
  // The amount is a placeholder; this line is a label of its own so that it can change without
  // touching "No thanks".
  r->noThanksTxt = Label(w, "noThanksTxt", no, vec2(0, -0.02f), vec2(0.24f, 0.03f), 0.022f, "(Lose $0)", kDanger);
  r->noThanksBtn = no;
  root->setActive(false);
  return r;
}

NextPopup* BuildNextPopup(World& w, Object* canvas) {
  Object* root = Panel(w, canvas, "NextPopup");
  auto* n = root->add<NextPopup>();
  n->bkgd = Backdrop(w, root);
  n->circle = Shape(w, "circle", root, vec2(0, 0.06f), vec2(0.22f), kGold, 1, 0, "ring")->object();
  n->titleTxt = Label(w, "titleTxt", root, vec2(0, 0.25f), vec2(0.44f, 0.08f), 0.06f, "NEXT STREET!");
  // A title at zero scale stays invisible even when the root is active, so opening the popup must
  // also scale it back up.
  n->titleTxt->object()->setLocalScale(0.0f);  // pops in when opened
  n->cashTxt = Label(w, "cashTxt", root, vec2(0, 0.06f), vec2(0.2f, 0.07f), 0.05f, "$0", kGold);
  n->hand = Shape(w, "hand", root, vec2(0.004f, 0.029f), vec2(0.05f, 0.07f), "FFFFFF", 1, 0, "arrow")->object();
  n->nextBtn = Button(w, "nextBtn", root, vec2(0, -0.14f), vec2(0.24f, 0.075f), "next", "NEXT", kGo);
  root->setActive(false);
  return n;
}

}  // namespace

// The order of the calls is the order on the canvas, and later children draw over earlier ones:
// the praise is at the bottom, the next popup on top. Only level complete needs the rig, for its
// particle effects.
RescueScreens BuildRescueScreens(World& w, Object* canvas, Object* rig) {
  RescueScreens s;
  s.messageManager = BuildMessages(w, canvas);
  s.endSpeech = BuildEndSpeech(w, canvas);
  s.grabMeter = BuildGrabMeter(w, canvas);
  s.home = BuildHome(w, canvas);
  s.levelComplete = BuildLevelComplete(w, canvas, rig);
  s.retry = BuildRetry(w, canvas);
  s.retryReward = BuildRetryReward(w, canvas);
  s.nextPopup = BuildNextPopup(w, canvas);
  return s;
}

// Copies pointers only; the objects stay where they were built. The grab meter belongs to the HUD,
// so core.mainUI must be set before this call: if it is null, the meter is skipped and nothing
// fills it in later. The other fields are overwritten in any case.
void AttachRescueScreens(Core& core, const RescueScreens& s) {
  if (core.mainUI) core.mainUI->grabMeter = s.grabMeter;
  core.endSpeech = s.endSpeech;
  core.messageManager = s.messageManager;
  core.home = s.home;
  core.levelComplete = s.levelComplete;
  core.retry = s.retry;
  core.retryReward = s.retryReward;
  core.nextPopup = s.nextPopup;
}

}  // namespace sr
