#include "engine/ui/UiInput.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {

// Ancestors from the root down, into a fixed buffer; returns the depth.
constexpr int kMaxDepth = 128;
int chain(const Object* o, std::array<const Object*, kMaxDepth>& out) {
  int n = 0;
  for (const Object* p = o; p; p = p->parent()) ++n;
  n = std::min(n, kMaxDepth);
  int i = n;
  for (const Object* p = o; p && i > 0; p = p->parent()) out[static_cast<size_t>(--i)] = p;
  return n;
}

int indexIn(const std::vector<Object*>& list, const Object* o) {
  auto it = std::find(list.begin(), list.end(), o);
  return static_cast<int>(it - list.begin());
}

// True when a comes before b in a depth-first walk of the scene (so is drawn before it).
bool hierarchyBefore(const World& w, const Object* a, const Object* b) {
  std::array<const Object*, kMaxDepth> ca, cb;
  const int na = chain(a, ca), nb = chain(b, cb);
  int i = 0;
  while (i < na && i < nb && ca[static_cast<size_t>(i)] == cb[static_cast<size_t>(i)]) ++i;
  if (i == na || i == nb) return na < nb;  // an ancestor comes first
  const Object* x = ca[static_cast<size_t>(i)];
  const Object* y = cb[static_cast<size_t>(i)];
  const auto& siblings = i == 0 ? w.roots() : ca[static_cast<size_t>(i - 1)]->children();
  return indexIn(siblings, x) < indexIn(siblings, y);
}

bool drawnBefore(const World& w, const Canvas& a, const Canvas& b) {
  if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
  return hierarchyBefore(w, a.object(), b.object());
}

vec2 centerPixel(const Object& o) {
  const Canvas* c = Canvas::of(o);
  const UiRect* r = o.get<UiRect>();
  const vec3 world = r ? r->worldCenter() : o.position();
  if (c) return vec2(c->worldToScreen(world));
  return vec2(Canvas::screenPoint(o));
}

}  // namespace

UiInput::UiInput(World& w) : world_(&w) {
  canvases_.reserve(32);
  queue_.reserve(256);
  work_.reserve(256);
}

void UiInput::addCanvas(Canvas& c) {
  layoutDirty_ = true;
  for (const auto& r : canvases_)
    if (r.get() == &c) return;
  canvases_.emplace_back(&c);
}

const std::vector<Ref<Canvas>>& UiInput::canvases() {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [](const Ref<Canvas>& r) { return !r; }),
                  canvases_.end());
  // Insertion sort: the list is short and nearly always in order already.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && drawnBefore(*world_, *canvases_[j], *canvases_[j - 1]); --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  return canvases_;
}

void UiInput::layout() {
  layoutDirty_ = true;
  layoutIfNeeded();
}

void UiInput::layoutIfNeeded() {
  for (const auto& r : canvases()) {
    Canvas& c = *r;
    c.refresh();
    const vec2 size = c.size();
    if (layoutDirty_ || size != c.laidOutSize_) {
      c.layoutTree();
      c.laidOutSize_ = size;
    }
  }
  layoutDirty_ = false;
}

// --- queue ---

void UiInput::pointerDown(int id, const vec2& px) { queue_.push_back(Raw{RawKind::Down, id, px, {}, {}}); }
void UiInput::pointerMove(int id, const vec2& px) { queue_.push_back(Raw{RawKind::Move, id, px, {}, {}}); }
void UiInput::pointerUp(int id, const vec2& px) { queue_.push_back(Raw{RawKind::Up, id, px, {}, {}}); }

void UiInput::queueEvent(PointerHandler& target, PointerEventType type) {
  queue_.push_back(Raw{RawKind::Synthetic, kSyntheticPointer, vec2(0), Ref<PointerHandler>(&target), type});
}

bool UiInput::sendEvent(PointerHandler& target, PointerEventType type) {
  if (!target.isActiveAndEnabled()) return false;
  Object& o = *target.object();
  PointerEvent e;
  e.type = type;
  e.pointerId = kSyntheticPointer;
  e.position = e.pressPosition = centerPixel(o);
  deliver(o, e);
  return true;
}

int UiInput::pointersDown() const {
  int n = 0;
  for (const Pointer& p : pointers_) n += p.down ? 1 : 0;
  return n;
}

const UiInput::Pointer* UiInput::findPointer(int id) const {
  for (const Pointer& p : pointers_)
    if (p.down && p.id == id) return &p;
  return nullptr;
}

UiInput::Pointer* UiInput::findPointer(int id) {
  return const_cast<Pointer*>(static_cast<const UiInput*>(this)->findPointer(id));
}

// --- hit-testing ---

namespace {

// Image and Text are the common graphics; a dynamic_cast only for anything else. Each of these
// types has a key function, so its type_info is unique and addresses compare exactly.
Graphic* asGraphic(Component& c) {
  const std::type_info* t = &typeid(c);
  if (t == &typeid(Image)) return static_cast<Image*>(&c);
  if (t == &typeid(Text)) return static_cast<Text*>(&c);
  if (t == &typeid(UiRect) || t == &typeid(Canvas)) return nullptr;
  return dynamic_cast<Graphic*>(&c);
}

bool hitSelf(Object& o, const UiRect& rect, const vec2& min, const vec2& size, const Ray& ray,
             bool line) {
  for (const auto& c : o.components()) {
    Graphic* g = asGraphic(*c);
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    // One rect per object: the first target decides.
    vec2 p;
    if (!rect.localHit(ray, line, p)) return false;
    const vec2 max = min + size;
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  return false;
}

}  // namespace

bool UiInput::hitTree(Object& o, const Ray& ray, bool line, const vec2& size, Object*& hit) {
  const auto& kids = o.children();
  for (size_t i = kids.size(); i-- > 0;) {
    Object* ch = kids[i];
    if (!ch->activeSelf()) continue;
    const UiParts parts = uiParts(*ch);
    if (parts.canvas) continue;  // a nested canvas is sorted on its own
    vec2 cmin(0), csize(0);
    if (parts.rect) {
      csize = parts.rect->sizeIn(size);
      cmin = -parts.rect->pivot * csize;
    }
    // Deeper and later first: they are drawn over this one.
    if (hitTree(*ch, ray, line, csize, hit)) return true;
    if (parts.rect && hitSelf(*ch, *parts.rect, cmin, csize, ray, line)) {
      hit = ch;
      return true;
    }
  }
  return false;
}

Object* UiInput::raycast(const vec2& px) {
  const auto& list = canvases();
  for (size_t i = list.size(); i-- > 0;) {
    Canvas* c = list[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Ray ray;
    if (!c->pixelRay(px, ray)) continue;
    Object* hit = nullptr;
    const vec2 size = c->size();
    if (hitTree(*c->object(), ray, c->mode == CanvasMode::Overlay, size, hit)) return hit;
  }
  return nullptr;
}

Object* UiInput::handlerObjectFor(Object* hit) {
  for (Object* o = hit; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled()) return o;
  return nullptr;
}

Object* UiInput::handlerObjectAt(const vec2& px) { return handlerObjectFor(raycast(px)); }

// --- delivery ---

void UiInput::deliver(Object& o, const PointerEvent& e) {
  // Gather first: a handler may add or remove components while it runs.
  constexpr size_t kMax = 8;
  std::array<Ref<PointerHandler>, kMax> hs;
  size_t n = 0;
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled() && n < kMax)
      hs[n++].reset(h);
  for (size_t i = 0; i < n; ++i)
    if (PointerHandler* h = hs[i].get(); h && h->isActiveAndEnabled()) h->dispatch(e);
}

PointerEvent UiInput::makeEvent(PointerEventType t, const Pointer& p, const vec2& pos) const {
  PointerEvent e;
  e.type = t;
  e.pointerId = p.id;
  e.position = pos;
  e.delta = pos - p.lastPos;
  e.pressPosition = p.pressPos;
  e.dragging = p.dragging;
  return e;
}

void UiInput::press(int id, const vec2& pos) {
  Pointer* p = nullptr;
  for (Pointer& q : pointers_)
    if (!q.down) {
      p = &q;
      break;
    }
  if (!p) {
    spdlog::warn("ui: more than {} pointers down; pointer {} ignored", kMaxPointers, id);
    return;
  }
  *p = Pointer{};
  p->id = id;
  p->down = true;
  p->pressPos = p->lastPos = pos;
  Object* target = handlerObjectAt(pos);
  p->target.reset(target);
  if (target) deliver(*target, makeEvent(PointerEventType::Down, *p, pos));
}

void UiInput::move(Pointer& p, const vec2& pos) {
  if (!p.dragging) {
    const vec2 d = pos - p.pressPos;
    if (glm::dot(d, d) < dragThreshold * dragThreshold) return;
    p.dragging = true;
    if (Object* t = p.target.get()) {
      PointerEvent e = makeEvent(PointerEventType::BeginDrag, p, pos);
      deliver(*t, e);
      e.type = PointerEventType::Drag;
      if ((t = p.target.get())) deliver(*t, e);
    }
  } else if (Object* t = p.target.get()) {
    deliver(*t, makeEvent(PointerEventType::Drag, p, pos));
  }
  p.lastPos = pos;
}

void UiInput::release(Pointer& p, const vec2& pos, bool canClick) {
  // What is under the finger is decided before any handler runs, as a frame's raycast is.
  Object* over = handlerObjectAt(pos);
  const PointerEvent up = makeEvent(PointerEventType::Up, p, pos);
  const bool wasDragging = p.dragging;
  const Ref<Object> target = p.target;
  // Free the slot first so a handler may press again with the same id.
  p.down = false;
  p.target.reset();
  if (Object* t = target.get()) deliver(*t, up);
  if (Object* t = target.get(); t && canClick && t == over) {
    PointerEvent e = up;
    e.type = PointerEventType::Click;
    deliver(*t, e);
  }
  if (Object* t = target.get(); t && wasDragging) {
    PointerEvent e = up;
    e.type = PointerEventType::EndDrag;
    deliver(*t, e);
  }
}

void UiInput::process(const Raw& r) {
  switch (r.kind) {
    case RawKind::Down:
      // A second down for a pointer still held: its up was lost, so end the press without a
      // click.
      if (Pointer* p = findPointer(r.id)) release(*p, r.pos, false);
      press(r.id, r.pos);
      break;
    case RawKind::Move:
      if (Pointer* p = findPointer(r.id)) move(*p, r.pos);
      break;
    case RawKind::Up:
      if (Pointer* p = findPointer(r.id)) release(*p, r.pos, true);
      break;
    case RawKind::Synthetic:
      if (PointerHandler* h = r.target.get()) sendEvent(*h, r.type);
      break;
  }
}

void UiInput::input(World&) {
  layoutIfNeeded();
  if (queue_.empty()) return;
  // Input queued by handlers while this runs waits for the next frame.
  std::swap(queue_, work_);
  for (const Raw& r : work_) process(r);
  work_.clear();
}

}  // namespace eng
