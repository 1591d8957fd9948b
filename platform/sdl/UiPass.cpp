/*
 * Draws the canvases of a world by walking their object trees and handing images and texts to the
 * UI renderer. draw() stores the renderers, the viewport and the current canvas in members, which
 * walk() and transformOf() then rely on. Each tree is visited depth first, an object before its
 * children, so later items are submitted after earlier ones. Models on a panel canvas go through
 * the mesh renderer in the midst of that walk, which is why the queued UI is flushed first.
 */
#include "platform/sdl/UiPass.h"

#include <array>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInput.h"

namespace sr::platform {

using eng::vec2;
using eng::vec3;
using eng::vec4;

// The match is exact and case-sensitive. The pointer refers to a static table, so it stays valid;
// an unknown name gives null.
const IconShape* shapeForSprite(std::string_view s) {
  static const std::array<std::pair<std::string_view, IconShape>, 10> kShapes = {{
      {"circle", IconShape::Circle},
      {"ring", IconShape::Ring},
      {"triangle", IconShape::Triangle},
      {"star", IconShape::Star},
      {"heart", IconShape::Heart},
      {"cross", IconShape::Cross},
      {"plus", IconShape::Plus},
      {"check", IconShape::Check},
      {"diamond", IconShape::Diamond},
      {"arrow", IconShape::Arrow},
  }};
  for (const auto& [name, shape] : kShapes)
    if (name == s) return &shape;
  return nullptr;
}

UiPass::UiPass() { runs_.reserve(64); }

bool UiPass::isCanvas(const eng::Object& o) { return eng::uiParts(o).canvas != nullptr; }

// Maps a point (x, y, 1) in the object's plane to pixels. Local z is always 0 there, so the
// matrix's third column is dropped. Needs canvas_ set and, for a panel, panelViewProj_ of that
// canvas.
UiXform UiPass::transformOf(const eng::Object& o) const {
  const glm::mat4& m = o.localToWorld();
  if (canvas_->mode == eng::CanvasMode::Overlay) {
    // World space is screen pixels already.
    return UiXform(glm::mat3(vec3(m[0].x, m[0].y, 0), vec3(m[1].x, m[1].y, 0), vec3(m[3].x, m[3].y, 1)));
  }
  // The rect's plane through the camera: clip = P V M (x, y, 0, 1), then to pixels.
  const glm::mat4 c = panelViewProj_ * m;
  // Pixel x is width / 2 * (x / w + 1); multiplied by w it becomes linear and can be applied
  // column by column. With a width of 1000, x = 0 and w = 2 give 1000, and dividing by the w kept
  // in the third row gives 500, mid-screen.
  auto col = [&](const glm::vec4& v) {
    return vec3(0.5f * screen_.x * (v.x + v.w), 0.5f * screen_.y * (v.y + v.w), v.w);
  };
  return UiXform(glm::mat3(col(c[0]), col(c[1]), col(c[3])));
}

void UiPass::image(const eng::Image& img, const UiXform& xf) {
  const eng::UiRect* r = img.rect();
  if (!r || img.color.a <= 0) return;
  const vec2 mn = r->rectMin(), mx = r->rectMax();
  FillMethod method = FillMethod::None;
  switch (img.fillMethod) {
    case eng::FillMethod::None: break;
    case eng::FillMethod::Horizontal: method = FillMethod::Horizontal; break;
    case eng::FillMethod::Vertical: method = FillMethod::Vertical; break;
    case eng::FillMethod::Radial: method = FillMethod::Radial360; break;
  }
  // An empty sprite and an unknown name both end as a plain rectangle with the image's own corner
  // radius.
  const IconShape* shape = img.sprite.empty() ? nullptr : shapeForSprite(img.sprite);
  if (shape && *shape == IconShape::Circle) {
    // A circle is a rect rounded all the way, so every fill works on it.
    const vec2 half = glm::abs(mx - mn) * 0.5f;
    ui_->filledRect(xf, mn, mx, img.color, std::min(half.x, half.y), method, img.fillAmount, img.fillOrigin,
                    img.fillClockwise);
  } else if (shape) {
    // Icons are drawn whole; the fill settings are not passed on.
    ui_->icon(*shape, xf, mn, mx, img.color);
  } else {
    ui_->filledRect(xf, mn, mx, img.color, img.cornerRadius, method, img.fillAmount, img.fillOrigin,
                    img.fillClockwise);
  }
  ++drawn_;
}

void UiPass::label(const eng::Text& txt, const UiXform& xf) {
  const eng::UiRect* r = txt.rect();
  if (!r || txt.text.empty()) return;
  const eng::RichText& rt = txt.runs();
  // clear() keeps the capacity, so the buffer is reused from label to label.
  runs_.clear();
  for (const eng::TextRun& run : rt.runs) runs_.push_back({rt.runText(run), run.color, true});
  TextStyle st;
  st.size = txt.fontSize;
  st.color = txt.color;
  st.wrap = true;
  // Relies on the enum running row by row from top left, three to a row: 5 gives 5 % 3 = 2, right,
  // and 5 / 3 = 1, middle.
  const int a = static_cast<int>(txt.alignment);
  st.h = a % 3 == 0 ? HAlign::Left : (a % 3 == 1 ? HAlign::Center : HAlign::Right);
  st.v = a / 3 == 0 ? VAlign::Top : (a / 3 == 1 ? VAlign::Middle : VAlign::Bottom);
  if (txt.outline) {
    st.outline = 0.08f;
    st.outlineColor = vec4(0.118f, 0.102f, 0.18f, 0.95f);
  }
  if (txt.shadow) {
    st.shadowOffset = vec2(0.03f, -0.06f) * txt.fontSize;
    st.shadowColor = vec4(0, 0, 0, 0.45f);
  }
  ui_->text(std::span<const RunView>(runs_), xf, r->rectMin(), r->rectMax(), st);
  ++drawn_;
}

// inModel is true below an object whose models were already handled, so they are not drawn again;
// images and texts there still are. An inactive object hides its whole subtree.
void UiPass::walk(eng::Object& o, bool inModel) {
  if (!o.activeSelf()) return;
  bool model = inModel;
  for (const auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    const eng::Component& ref = *c;
    // typeid matches the exact class, so a component of a derived class is passed over.
    if (typeid(ref) == typeid(eng::Image)) {
      image(static_cast<const eng::Image&>(ref), transformOf(o));
    } else if (typeid(ref) == typeid(eng::Text)) {
      label(static_cast<const eng::Text&>(ref), transformOf(o));
    } else if (!model && canvas_->mode == eng::CanvasMode::Panel &&
               (typeid(ref) == typeid(eng::MeshRenderer) || typeid(ref) == typeid(eng::ParticleSystem))) {
      // A model on the panel: what came before is behind it, what follows on top.
      if (const eng::Camera* cam = canvas_->camera()) {
        ui_->flush();
        renderer_->renderModels(*world_, o, *cam, vp_);
      }
      // Set for the rest of this object's components too, so a second mesh or particle system on
      // it starts no second render.
      model = true;
    }
  }
  const auto& kids = o.children();
  // A nested canvas is not entered here, as it may have another mode and camera; draw() takes
  // canvases from the input system's list.
  for (size_t i = 0; i < kids.size(); ++i)
    if (!isCanvas(*kids[i])) walk(*kids[i], model);
}

// Without a UiInput system nothing is drawn and the count stays 0. Canvases are drawn in list
// order.
void UiPass::draw(eng::World& world, Renderer& renderer, UiRenderer& ui, const Viewport& vp) {
  drawn_ = 0;
  auto* input = world.findSystem<eng::UiInput>();
  if (!input) return;
  world_ = &world;
  renderer_ = &renderer;
  ui_ = &ui;
  vp_ = vp;
  screen_ = eng::Camera::screenSize();
  ui.begin(vp, screen_);
  for (const auto& ref : input->canvases()) {
    const eng::Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    canvas_ = c;
    if (c->mode == eng::CanvasMode::Panel) {
      const eng::Camera* cam = c->camera();
      if (!cam) continue;
      // Computed once per panel canvas, before its walk, because transformOf() reads it for each
      // image and text.
      panelViewProj_ = cam->projectionMatrix() * cam->viewMatrix();
    }
    walk(*c->object(), false);
  }
  ui.end();
  canvas_ = nullptr;
}

}  // namespace sr::platform
