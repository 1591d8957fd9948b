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
constexpr float kBack = -9.6f;

eng::MeshPtr RoomMesh() {
  MeshBuilder b("HiringRoom");
  // Plank floor.
  for (int i = 0; i < 10; ++i)
    b.color(i % 2 ? 0x8A5A3C : 0x7A4E34).at({-4.5f + static_cast<float>(i), kFloor - 0.05f, -12.5f}).box({0.98f, 0.1f, 7.0f});
  // Back wall with a wainscot, side walls with door openings.
  b.color(0xD8C9A8).at({0, kFloor + 2.5f, kBack}).box({10.0f, 5.0f, 0.2f});
  b.color(0x6E7F5A).at({0, kFloor + 0.6f, kBack + 0.12f}).box({10.0f, 1.2f, 0.06f});
  for (float s : {-1.0f, 1.0f}) {
    b.color(0xC8B998).at({s * 4.6f, kFloor + 2.5f, -10.6f}).box({0.2f, 5.0f, 2.0f});
    b.color(0xC8B998).at({s * 4.6f, kFloor + 3.9f, -12.4f}).box({0.2f, 2.2f, 1.8f});
    b.color(0xC8B998).at({s * 4.6f, kFloor + 2.5f, -14.3f}).box({0.2f, 5.0f, 2.0f});
    b.color(pal::kWood).at({s * 4.55f, kFloor + 2.85f, -12.4f}).box({0.3f, 0.15f, 2.0f});
  }
  // A notice board of jobs, a bunk bed, a table with a lamp and supplies.
  b.color(0x7A5A3A).at({-1.6f, kFloor + 2.6f, kBack + 0.15f}).box({2.6f, 1.6f, 0.08f});
  const uint32_t notes[] = {0xFFF2B0, 0xFFFFFF, 0xB8E0FF, 0xFFC8C8, 0xC8FFC8};
  for (int i = 0; i < 5; ++i)
    b.color(notes[i]).at({-2.5f + 0.45f * static_cast<float>(i), kFloor + 2.6f + (i % 2 ? 0.3f : -0.25f), kBack + 0.22f},
                         {0, 0, static_cast<float>(i * 7 - 14)})
        .box({0.36f, 0.44f, 0.02f});
  for (float y : {0.5f, 1.9f}) {
    b.color(pal::kMetal).at({2.6f, kFloor + y, kBack + 0.7f}).box({2.2f, 0.12f, 1.0f});
    b.color(0xB24B4B).at({2.6f, kFloor + y + 0.14f, kBack + 0.7f}).box({2.0f, 0.16f, 0.9f});
    b.color(0xF0DCC0).at({1.75f, kFloor + y + 0.26f, kBack + 0.7f}).bevelBox({0.4f, 0.12f, 0.7f}, 0.04f);
  }
  for (float x : {1.5f, 3.7f}) b.color(pal::kMetalDark).at({x, kFloor + 1.2f, kBack + 0.7f}).box({0.08f, 2.4f, 0.08f});
  b.color(pal::kWood).at({-3.2f, kFloor + 0.9f, -10.6f}).box({1.6f, 0.1f, 0.9f});
  for (float x : {-3.85f, -2.55f}) b.color(pal::kWood).at({x, kFloor + 0.45f, -10.6f}).box({0.1f, 0.9f, 0.7f});
  for (int i = 0; i < 3; ++i)
    b.color(0xC8664A).at({-3.6f + 0.3f * static_cast<float>(i), kFloor + 1.1f, -10.5f}).cylinder(0.11f, 0.28f, 6);
  b.color(pal::kMetalDark).at({-2.8f, kFloor + 1.2f, -10.7f}).cylinder(0.05f, 0.5f, 4);
  // A rug where each person stops.
  b.color(0xB0553E).at({0, kFloor + 0.01f, -12.1f}).cylinder(1.2f, 0.02f, 12);
  b.color(0xF2D07A).at({0, kFloor + 0.02f, -12.1f}).cylinder(0.9f, 0.02f, 12);
  return b.build();
}

Object* BuildRoom(World& w) {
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
           glow, {-2.8f, kFloor + 1.55f, -10.7f});
  // The welcome banner over the rug pulses.
  Object* pulser = MeshNode(w, "pulser", root, Cached([] {
                              MeshBuilder b("WelcomeStar");
                              b.color(0xFFC94A).cylinder(0.35f, 0.06f, 5);
                              return b.build();
                            }),
                            SharedVertexLit(), {1.2f, kFloor + 3.6f, kBack + 0.2f}, {90, 0, 0});
  room->pulser = pulser;
  Object* fx = Node(w, "confetti", root, {0, kFloor + 2.5f, -12.0f});
  auto* ps = fx->add<eng::ParticleSystem>(eng::ParticlePreset::Confetti);
  ps->playOnAwake = false;
  room->confetti = ps;
  root->setActive(false);
  return root;
}

// A job button: title, pay, and the rewarded badge on the well-paid one.
Object* JobButton(World& w, Object* parent, const char* name, vec2 pos, const char* command, const char* hex,
                  eng::Ref<eng::Text>& title, eng::Ref<eng::Text>& pay, bool rewarded) {
  Object* b = ui::Button(w, name, parent, pos, vec2(0.21f, 0.15f), command, "", hex);
  title = ui::Label(w, "title", b, vec2(0, 0.025f), vec2(0.19f, 0.06f), 0.024f, "");
  pay = ui::Label(w, "pay", b, vec2(0, -0.035f), vec2(0.19f, 0.04f), 0.026f, "", rewarded ? "FFE27A" : "E8FFE0");
  if (rewarded) ui::VideoBadge(w, b, vec2(-0.09f, 0.065f), 0.04f);
  ui::Label(w, "kind", b, vec2(0, 0.1f), vec2(0.2f, 0.03f), 0.02f, rewarded ? "TOP JOB" : "BASIC JOB", "D0C8E8");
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
  ui::Label(w, "title", root, vec2(0, 0.41f), vec2(0.44f, 0.06f), 0.05f, "NEW ARRIVALS", ui::kGold);
  ui_->subTitleTxt = ui::Label(w, "subTitle", root, vec2(0, 0.36f), vec2(0.3f, 0.04f), 0.032f, "1/1", "D0C8E8");
  ui_->nameTxt = ui::Label(w, "name", root, vec2(0, 0.06f), vec2(0.4f, 0.07f), 0.055f, "");
  Object* holder = ui::Rect(w, "btnHolder", root, vec2(0, 0), vec2(0.46f, 1.0f));
  ui::Label(w, "prompt", holder, vec2(0, -0.22f), vec2(0.44f, 0.04f), 0.03f, "GIVE THEM A JOB", "FFFFFF");
  ui_->rewardBtn = JobButton(w, holder, "rewardBtn", vec2(-0.113f, -0.33f), "pickJob0", ui::kReward, ui_->btn0Txt,
                             ui_->btn0Txt2, true);
  ui_->rewardBtn->setLocalScale(SafeHouseUI::kRewardRest);
  JobButton(w, holder, "basicBtn", vec2(0.113f, -0.33f), "pickJob1", "3E8A8A", ui_->btn1Txt, ui_->btn1Txt2, false)
      ->setLocalScale(SafeHouseUI::kRewardRest);
  ui_->btnHolder = holder;
  return ui_;
}

FullSafePopup* BuildFullSafePopup(World& w, Object* canvas) {
  Object* root = ui::Screen(w, canvas, "FullSafePopup");
  auto* popup = root->add<FullSafePopup>();
  ui::Fill(ui::Rect(w, "dim", root, vec2(0), vec2(2, 2)), "000000", 0.6f);
  Object* panel = ui::Rect(w, "panel", root, vec2(0, 0.02f), vec2(0.4f, 0.36f));
  ui::Fill(panel, ui::kPanel, 0.97f, 0.04f)->raycastTarget = false;
  ui::Label(w, "title", panel, vec2(0, 0.13f), vec2(0.38f, 0.06f), 0.045f, "SAFE HOUSE FULL!", ui::kGold);
  // Little houses: three full, five more on offer.
  for (int i = 0; i < 8; ++i) {
    const bool extra = i >= 3;
    Object* house = ui::Rect(w, "house", panel, vec2(-0.14f + 0.04f * static_cast<float>(i), 0.06f), vec2(0.032f));
    ui::Fill(house, extra ? ui::kGo : "9A90B8", extra ? 0.9f : 1.0f, 0.004f)->raycastTarget = false;
    ui::Shape(w, "roof", house, vec2(0, 0.022f), vec2(0.036f, 0.02f), extra ? "3E8A4A" : "6A6088", 1, 0, "triangle");
  }
  ui::Label(w, "text", panel, vec2(0, 0.0f), vec2(0.36f, 0.05f), 0.026f, "Make room for 5 more people?", "E8E0F8");
  Object* yes = ui::Button(w, "pulser", panel, vec2(0, -0.075f), vec2(0.28f, 0.08f), "fullSafeYes", "  +5 ROOM", ui::kGo);
  ui::VideoBadge(w, yes, vec2(-0.09f, 0), 0.045f);
  popup->pulser = yes;
  popup->noThanksBtn = ui::Button(w, "noThanks", panel, vec2(0, -0.145f), vec2(0.16f, 0.04f), "fullSafeNo", "No thanks",
                                  ui::kMuted);
  return popup;
}

}  // namespace sr::content
