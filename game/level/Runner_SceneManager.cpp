/*
 * Builds a row of street chunks as children of one manager object, scrolls them, and moves a
 * passed chunk to the far end. Each Runner_Chunk moves itself in update at the speed of the
 * manager found through the static get, and in fixedUpdate hands itself to DestroyChunk, which
 * takes lastChunk as the end of the row. The scenery switches go the other way, from the manager
 * to the chunks among its children. MeshAdder and SlowMountainMover work on their own objects
 * alone.
 */
#include "game/level/Runner_SceneManager.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/Layers.h"

namespace sr {

void Runner_SceneManager::awake() {
  get = this;
  for (size_t i = 0; i < chunks.size(); ++i) {
    eng::Object* c = world().instantiate(chunks[i], object());
    if (!c) continue;
    c->setLocalPosition({0, 0, chunkSize * static_cast<float>(i)});
    lastChunk = c;
  }
}

template <class F>
void Runner_SceneManager::forEachChunk(F&& f) {
  for (eng::Object* c : object()->children())
    if (auto* chunk = c->get<Runner_Chunk>()) f(*chunk);
}

void Runner_SceneManager::TweenSpeed(float _target, float _spd) {
  eng::Ref<Runner_SceneManager> self(this);
  // The tween runs on after this call, so the callback holds a Ref and looks the manager up for
  // each value instead of keeping a raw this.
  eng::tweens(world()).value(*object(), speed, _target, _spd, [self](float v) {
    if (Runner_SceneManager* m = self.get()) m->speed = v;
  });
}

void Runner_SceneManager::OnSides() {
  forEachChunk([](Runner_Chunk& c) { c.OnSide(); });
}

void Runner_SceneManager::ClearSides() {
  forEachChunk([](Runner_Chunk& c) { c.ClearSide(); });
}

void Runner_SceneManager::ClearSidesAll() {
  forEachChunk([](Runner_Chunk& c) { c.ClearSideAll(); });
}

void Runner_SceneManager::ToggleSky(bool _on) {
  forEachChunk([&](Runner_Chunk& c) { c.ToggleSky(_on); });
}

void Runner_SceneManager::ToggleAllBuildings(bool _on) {
  forEachChunk([&](Runner_Chunk& c) { c.ToggleBuilding(_on); });
}

// Nothing is destroyed: the chunk goes chunkSize beyond the current last one and becomes the last
// itself. The old position must be read before lastChunk changes. With the last chunk at z 20 it
// lands at 80; its own overshoot past -100 plays no part, so no gap opens.
void Runner_SceneManager::DestroyChunk(Runner_Chunk& moveElement) {
  if (!lastChunk) return;
  const eng::vec3 p = lastChunk->localPosition();
  lastChunk = moveElement.object();
  lastChunk->setLocalPosition({p.x, p.y, p.z + chunkSize});
}

void Runner_SceneManager::onDestroy() {
  // A newer manager may have taken over get in its awake, so only the one still registered clears
  // it.
  if (get.raw() == this) get.reset();
  lastChunk.reset();
}

void Runner_SceneManager::RestoreDefaults() {
  get.reset();
  // These repeat the initialisers in the header and have to change with them.
  chunkSize = 60.0f;
  moveVector = {0, 0, -1};
  lastChunk.reset();
}

void Runner_SceneManager::describe(eng::Describer& d) {
  d.field("speed", speed);
  d.field("chunks", chunks);
  d.field("chunkSize", chunkSize);
  d.field("moveVector", moveVector);
  d.field("lastChunk", lastChunk);
  d.op("TransitionRandom", &Runner_SceneManager::TransitionRandom);
  d.op("OnSides", &Runner_SceneManager::OnSides);
  d.op("ClearSides", &Runner_SceneManager::ClearSides);
  d.op("ClearSidesAll", &Runner_SceneManager::ClearSidesAll);
}

void Runner_Chunk::update(float dt) {
  const Runner_SceneManager* m = Runner_SceneManager::get.get();
  if (!m) return;
  object()->translate(Runner_SceneManager::moveVector * (m->speed * dt), eng::Space::Self);
}

void Runner_Chunk::fixedUpdate(float) {
  if (object()->localPosition().z < -100.0f)
    if (Runner_SceneManager* m = Runner_SceneManager::get.get()) m->DestroyChunk(*this);
}

void Runner_Chunk::ToggleSky(bool _on) {
  if (skyBkgd) skyBkgd->setActive(_on);
}

void Runner_Chunk::ToggleBuilding(bool _on) {
  // OnSide reads this flag, since a building can also carry a side tag and would otherwise be
  // shown again.
  buildingsOff = !_on;
  for (eng::Object* c : object()->children())
    if (c->layer == Layers::kBuilding) c->setActive(_on);
}

void Runner_Chunk::ClearSide() {
  for (eng::Object* c : object()->children())
    if (c->tag == "ClearSide") c->setActive(false);
}

void Runner_Chunk::ClearSideAll() {
  for (eng::Object* c : object()->children())
    if (c->tag == "ClearSide" || c->tag == "ClearSideRight") c->setActive(false);
}

void Runner_Chunk::OnSide() {
  if (buildingsOff) return;
  for (eng::Object* c : object()->children())
    if (c->tag == "ClearSide" || c->tag == "ClearSideRight") c->setActive(true);
}

void MeshAdder::start() {
  auto* col = object()->add<eng::MeshCollider>();
  if (auto* r = object()->get<eng::MeshRenderer>(); r && r->mesh) {
    auto cm = std::make_shared<eng::CollisionMesh>();
    cm->positions = r->mesh->positions;
    cm->indices.resize(cm->positions.size());
    // Index i names position i, so six positions give 0 to 5 and no corner is shared.
    for (uint32_t i = 0; i < cm->indices.size(); ++i) cm->indices[i] = i;
    col->mesh = std::move(cm);
  }
  if (hasPhysicsMaterial) col->material = physicsMaterial;
  col->convex = isConvex;
  col->isTrigger = isTrigger;
}

void SlowMountainMover::update(float) {
  eng::vec3 p = object()->localPosition();
  p.x -= 0.02f;
  object()->setLocalPosition(p);
}

}  // namespace sr
