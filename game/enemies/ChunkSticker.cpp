/*
 * Attaches remains to the street chunk they touch, so they move with it. ChunkSticker and
 * ZombieRag react to triggers, while ExplodeFragment learns of a chunk from a collision or from
 * Debris and removes itself after a short life.
 */
#include "game/enemies/ChunkSticker.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Zombie.h"
#include "game/level/Runner_SceneManager.h"

namespace sr {

void ChunkSticker::SetPrePosition(const eng::vec3& _prePosition) {
  savedPreChunkPos = _prePosition;
  prePositionSet = true;
  postPositionSetCount = 0;
}

void ChunkSticker::fixedUpdate(float) {
  if (!prePositionSet || postPositionSetCount >= 5) return;
  object()->setPosition(savedPreChunkPos);
  ++postPositionSetCount;
}

void ChunkSticker::StickTo(eng::Collider& other, bool staying) {
  eng::Object* chunk = other.object();
  // An object already under this chunk is left alone, which keeps the call from onTriggerStay
  // cheap. A different chunk takes it over, even after chunked is set.
  if (!chunk->get<Runner_Chunk>() || object()->parent() == chunk) return;
  // A tween still running would drag the body away from the chunk.
  eng::tweens(world()).cancel(*object());
  object()->setParent(chunk, true);
  chunked = true;
  if (staying) transformSet = true;
  if (Zombie* z = object()->get<Zombie>()) z->Chunked();
}

void ChunkSticker::onTriggerEnter(eng::Collider& other) {
  if (chunked) return;
  StickTo(other, false);
}

void ChunkSticker::onTriggerStay(eng::Collider& other) { StickTo(other, true); }

// With the shrink in SendToLevel, a fragment lives 2.2 to 2.7 seconds.
void ExplodeFragment::start() { invoke("SendToLevel", eng::random().range(2.0f, 2.5f)); }

void ExplodeFragment::SendToLevel() {
  eng::tweens(world()).scale(*object(), eng::vec3(0), 0.2f);
  invoke("DestroyMe", 0.2f);
}

void ExplodeFragment::DestroyMe() { world().destroy(object()); }

void ExplodeFragment::onCollisionEnter(const eng::Collision& c) {
  if (!c.collider) return;
  OnChunkContact(*c.collider->object());
}

void ExplodeFragment::OnChunkContact(eng::Object& chunk) {
  // The first chunk wins; later contacts don't move the fragment.
  if (parentSet || !chunk.get<Runner_Chunk>()) return;
  object()->setParent(&chunk, true);
  parentSet = true;
}

void ZombieRag::onTriggerEnter(eng::Collider& other) {
  if (other.object()->get<Runner_Chunk>()) object()->setParent(other.object(), true);
  if (auto* rb = object()->get<eng::Rigidbody>())
    if (explosionPosition) rb->addExplosionForce(5000.0f, explosionPosition->position(), 10000.0f, 0.0f);
}

}  // namespace sr
