/*
 * Builds the hiring scene in two halves: a 3D room made as the template "SafeHouse3D", and two
 * canvas screens, one for giving an arrival a job and one offering more room when the house is
 * full. The builders lay out objects and store pointers to them in the SafeHouse3D, SafeHouseUI
 * and FullSafePopup components. Buttons carry command strings such as pickJob0 and fullSafeYes.
 * RegisterHiringTemplates has to run before the room can be made by name, while the screens are
 * built directly under the canvas passed in.
 */
#include "content/safehouse/Hiring.h"

#include <string>

#include "content/common/Build.h"
#include "content/safehouse/InterludeUi.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/safehouse/SafeHouse3D.h"
#include "game/safehouse/SafeHouseUI.h"
#include "game/screens/FullSafePopup.h"

namespace sr::content {

using eng::MeshBuilder;
using eng::Object;
using eng::vec2;
using eng::vec3;
using eng::World;

namespace {

// The people stand at about (0, 2.5, -12) of the room and walk from the door on the left to
// the one on the right; the street camera looks in from (0, 6.5, -16.8).
constexpr float kFloor = 2.5f;
// The camera sees about 2.6 m across where the person stands and 4.5 m at the back wall.
constexpr float kBack = -8.6f;
// Centre of each side wall. The walls are 0.2 thick, so their inner faces stand at x 2.6 and -2.6.
constexpr float kSide = 2.7f;

eng::MeshPtr RoomMesh() {
  MeshBuilder b("HiringRoom");
  // Plank floor.
  for (int i = 0; i < 8; ++i)
    b.color(i % 2 ? 0x8A5A3C : 0x7A4E34).at({-3.5f + static_cast<float>(i), kFloor - 0.05f, -12.0f}).box({0.98f, 0.1f, 7.0f});
  // Back wall with a wainscot and skirting.
  b.color(0xD8C9A8).at({0, kFloor + 3.0f, kBack}).box({8.0f, 6.0f, 0.2f});
  // Lower z is nearer the camera, so each layer steps forward to stay visible: wall face at -8.7,
  // wainscot at -8.75, rail at -8.8.
  b.color(0x6E7F5A).at({0, kFloor + 0.6f, kBack - 0.12f}).box({8.0f, 1.2f, 0.06f});
  b.color(pal::kWood).at({0, kFloor + 1.22f, kBack - 0.16f}).box({8.0f, 0.08f, 0.08f});
  // Side walls with the doorways people use: in on the left, out on the right.
  for (float s : {-1.0f, 1.0f}) {
    // Three boxes leave the doorway open: this one ends at z -11.2 and the last begins at -13.0,
    // while the middle one starts 2.8 above the floor as a lintel. Moving one means moving its
    // neighbours and the wooden trim.
    b.color(0xC8B998).at({s * kSide, kFloor + 3.0f, -9.9f}).box({0.2f, 6.0f, 2.6f});
    b.color(0xC8B998).at({s * kSide, kFloor + 4.4f, -12.1f}).box({0.2f, 3.2f, 1.8f});
    b.color(0xC8B998).at({s * kSide, kFloor + 3.0f, -14.5f}).box({0.2f, 6.0f, 3.0f});
    b.color(pal::kWood).at({s * (kSide - 0.05f), kFloor + 2.85f, -12.1f}).box({0.3f, 0.15f, 2.0f});
    for (float z : {-11.1f, -13.1f}) b.color(pal::kWood).at({s * (kSide - 0.05f), kFloor + 1.4f, z}).box({0.3f, 2.8f, 0.15f});
  }
  // A job board on the back wall.
  b.color(0x7A5A3A).at({-1.0f, kFloor + 2.4f, kBack - 0.14f}).box({2.2f, 1.4f, 0.08f});
  const uint32_t notes[] = {0xFFF2B0, 0xFFFFFF, 0xB8E0FF, 0xFFC8C8, 0xC8FFC8};
  // The tilt runs -14, -7, 0, 7, 14 degrees and the height alternates, so the notes look pinned by
  // hand. The count must match the notes array.
  for (int i = 0; i < 5; ++i)
    b.color(notes[i]).at({-1.8f + 0.4f * static_cast<float>(i), kFloor + 2.4f + (i % 2 ? 0.25f : -0.22f), kBack - 0.2f},
                         {0, 0, static_cast<float>(i * 7 - 14)})
        .box({0.32f, 0.4f, 0.02f});
  // A bunk bed on the right.
  for (float y : {0.5f, 1.8f}) {
    // Offsets stack from the frame: its top is at y + 0.06, exactly where the mattress begins, and
    // the pillow sinks 0.02 into the mattress.
    b.color(pal::kMetal).at({1.5f, kFloor + y, kBack - 0.6f}).box({2.0f, 0.12f, 0.9f});
    b.color(0xB24B4B).at({1.5f, kFloor + y + 0.14f, kBack - 0.6f}).box({1.9f, 0.16f, 0.8f});
    b.color(0xF0DCC0).at({0.75f, kFloor + y + 0.26f, kBack - 0.6f}).bevelBox({0.4f, 0.12f, 0.6f}, 0.04f);
  }
  for (float x : {0.55f, 2.45f}) b.color(pal::kMetalDark).at({x, kFloor + 1.2f, kBack - 0.6f}).box({0.08f, 2.4f, 0.08f});
  // Supplies stacked on the left: crates and cans.
  b.color(0xC89A5A).at({-2.0f, kFloor + 0.4f, kBack - 0.7f}).box({0.8f, 0.8f, 0.8f});
  // The lower crate's top is 0.8 above the floor, and so is this one's underside: 1.05 less half
  // of 0.5.
  b.color(0xB08450).at({-2.0f, kFloor + 1.05f, kBack - 0.7f}, {0, 15, 0}).box({0.6f, 0.5f, 0.6f});
  for (int i = 0; i < 3; ++i)
    b.color(0xC8664A).at({-1.2f + 0.25f * static_cast<float>(i), kFloor + 0.15f, kBack - 0.5f}).cylinder(0.1f, 0.3f, 6);
  // A rug where each person stops.
  b.color(0xB0553E).at({0, kFloor + 0.01f, -12.1f}).cylinder(1.1f, 0.02f, 12);
  // Raised 0.01 above the larger disc, because tops at the same height would flicker against each
  // other.
  b.color(0xF2D07A).at({0, kFloor + 0.02f, -12.1f}).cylinder(0.8f, 0.02f, 12);
  return b.build();
}

Object* BuildRoom(World& w) {
  // Must stay a named local: it then lasts until the function returns and spans the whole build,
  // where a temporary would end on this line.
  eng::World::BuildScope scope(w);
  Object* root = Node(w, "SafeHouse3D", nullptr);
  auto* room = root->add<SafeHouse3D>();
  MeshNode(w, "room", root, Cached([] { return RoomMesh(); }), SharedVertexLit());
  auto glow = Tinted("hiringLamp", 0xFFE3A0);
  glow->emission = eng::rgb(0xFFE3A0) * 0.9f;
  MeshNode(w, "lamp", root, Cached([] {
             MeshBuilder b("HiringLamp");
             b.color(0xFFFFFF).sphere(0.16f, 6, 4);
             return b.build();
           }),
           glow, {0.2f, kFloor + 4.6f, -11.0f});
  // Shares the lamp's position so that the bulb sits in the mouth of the shade; move both
  // together.
  MeshNode(w, "shade", root, Cached([] {
             MeshBuilder b("HiringShade");
             b.color(0x3E8A8A).at({0, 0.1f, 0}).frustum(0.5f, 0.12f, 0.3f, 8);
             b.color(0x2E2A36).at({0, 1.0f, 0}).box({0.04f, 1.6f, 0.04f});
             return b.build();
           }),
           SharedVertexLit(), {0.2f, kFloor + 4.6f, -11.0f});
  // The welcome banner over the rug pulses.
  Object* pulser = MeshNode(w, "pulser", root, Cached([] {
                              // Five sides make a flat pentagon lying on its back; the 90 degree
                              // turn about x stands its face towards the camera. It is a node of
                              // its own so it can move apart from the room mesh.
                              MeshBuilder b("WelcomeStar");
                              b.color(0xFFC94A).cylinder(0.22f, 0.05f, 5);
                              return b.build();
                            }),
                            SharedVertexLit(), {0.05f, kFloor + 3.05f, kBack - 0.22f}, {90, 0, 0});
  room->pulser = pulser;
  Object* fx = Node(w, "confetti", root, {0, kFloor + 2.5f, -12.0f});
  auto* ps = fx->add<eng::ParticleSystem>(eng::ParticlePreset::Confetti);
  // Without this the confetti would start by itself as soon as the room becomes active.
  ps->playOnAwake = false;
  room->confetti = ps;
  root->setActive(false);
  return root;
}

// A job button: title, pay, and the rewarded badge on the well-paid one.
Object* JobButton(World& w, Object* parent, const char* name, vec2 pos, const char* command, const char* hex,
                  eng::Ref<eng::Text>& title, eng::Ref<eng::Text>& pay, bool rewarded) {
  // The button's own caption stays empty, since the three labels below share its face.
  Object* b = ui::Button(w, name, parent, pos, vec2(0.21f, 0.15f), command, "", hex);
  ui::Label(w, "kind", b, vec2(0, 0.052f), vec2(0.19f, 0.025f), 0.018f, rewarded ? "TOP JOB" : "BASIC JOB", "E0D8F0");
  // Title and pay start blank and go back through the reference parameters, so the caller's fields
  // point at the labels whose text is set later.
  title = ui::Label(w, "title", b, vec2(0, 0.008f), vec2(0.19f, 0.06f), 0.024f, "");
  pay = ui::Label(w, "pay", b, vec2(0, -0.047f), vec2(0.19f, 0.04f), 0.026f, "", rewarded ? "FFE27A" : "E8FFE0");
  if (rewarded) ui::VideoBadge(w, b, vec2(-0.09f, 0.065f), 0.04f);
  return b;
}

}  // namespace

void RegisterHiringTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::registerTemplate("SafeHouse3D", [](World& w) { return BuildRoom(w); });
}

SafeHouseUI* BuildHiringScreen(World& w, Object* canvas) {
  Object* root = ui::Screen(w, canvas, "SafeHouseUI");
  auto* ui_ = root->add<SafeHouseUI>();
  ui_->bkgd = ui::Cover(w, root);
  ui_->bkgd->raycastTarget = false;
  ui::Label(w, "title", root, vec2(0.03f, 0.39f), vec2(0.36f, 0.05f), 0.042f, "NEW ARRIVALS", ui::kGold);
  ui_->subTitleTxt = ui::Label(w, "subTitle", root, vec2(0, 0.345f), vec2(0.3f, 0.04f), 0.032f, "1/1", "D0C8E8");
  ui_->nameTxt = ui::Label(w, "name", root, vec2(0, 0.1f), vec2(0.4f, 0.07f), 0.055f, "");
  // Centred on the root, so children use the same coordinates as the screen, and the prompt and
  // both buttons can be shown or hidden as one.
  Object* holder = ui::Rect(w, "btnHolder", root, vec2(0, 0), vec2(0.46f, 1.0f));
  ui::Label(w, "prompt", holder, vec2(0, -0.28f), vec2(0.44f, 0.04f), 0.03f, "GIVE THEM A JOB", "FFFFFF");
  // The number in the command pairs with the text fields: job 0 is the rewarded one, job 1 the
  // basic one. Before scaling, the buttons are 0.21 wide at x -0.113 and 0.113, leaving a gap of
  // 0.016.
  ui_->rewardBtn = JobButton(w, holder, "rewardBtn", vec2(-0.113f, -0.385f), "pickJob0", ui::kReward, ui_->btn0Txt,
                             ui_->btn0Txt2, true);
  ui_->rewardBtn->setLocalScale(SafeHouseUI::kRewardRest);
  JobButton(w, holder, "basicBtn", vec2(0.113f, -0.385f), "pickJob1", "3E8A8A", ui_->btn1Txt, ui_->btn1Txt2, false)
      ->setLocalScale(SafeHouseUI::kRewardRest);
  ui_->btnHolder = holder;
  return ui_;
}

FullSafePopup* BuildFullSafePopup(World& w, Object* canvas) {
  Object* root = ui::Screen(w, canvas, "FullSafePopup");
  auto* popup = root->add<FullSafePopup>();
  ui::Fill(ui::Rect(w, "dim", root, vec2(0), vec2(2, 2)), "000000", 0.6f);
  Object* panel = ui::Rect(w, "panel", root, vec2(0, 0.02f), vec2(0.4f, 0.36f));
  // The panel does not take pointer hits itself, so it cannot get in the way of the buttons on it.
  ui::Fill(panel, ui::kPanel, 0.97f, 0.04f)->raycastTarget = false;
  ui::Label(w, "title", panel, vec2(0, 0.135f), vec2(0.38f, 0.05f), 0.034f, "SAFE HOUSE FULL!", ui::kGold);
  // Little houses: three full, five more on offer.
  for (int i = 0; i < 8; ++i) {
    // Houses 0 to 2 are full and 3 to 7 are the five on offer. That five is also written in the
    // text and the button caption, so change them together.
    const bool extra = i >= 3;
    Object* house = ui::Rect(w, "house", panel, vec2(-0.14f + 0.04f * static_cast<float>(i), 0.06f), vec2(0.032f));
    ui::Fill(house, extra ? ui::kGo : "9A90B8", extra ? 0.9f : 1.0f, 0.004f)->raycastTarget = false;
    ui::Shape(w, "roof", house, vec2(0, 0.022f), vec2(0.036f, 0.02f), extra ? "3E8A4A" : "6A6088", 1, 0, "triangle");
  }
  ui::Label(w, "text", panel, vec2(0, 0.0f), vec2(0.36f, 0.05f), 0.026f, "Make room for 5 more people?", "E8E0F8");
  // The leading spaces push the caption right, clear of the video badge on the left.
  Object* yes = ui::Button(w, "pulser", panel, vec2(0, -0.075f), vec2(0.28f, 0.08f), "fullSafeYes", "  +5 ROOM", ui::kGo);
  ui::VideoBadge(w, yes, vec2(-0.09f, 0), 0.045f);
  popup->pulser = yes;
  popup->noThanksBtn = ui::Button(w, "noThanks", panel, vec2(0, -0.145f), vec2(0.16f, 0.04f), "fullSafeNo", "No thanks",
                                  ui::kMuted);
  return popup;
}

}  // namespace sr::content
