#pragma once
// Remains that stay in the world: a body glued to the street chunk it lies on, a fragment of a
// burst body, a thrown ragdoll.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sr {

class ChunkSticker : public eng::ComponentT<ChunkSticker> {
 public:
  static constexpr const char* kTypeName = "ChunkSticker";

  bool prePositionSet = false;
  bool transformSet = false;
  int postPositionSetCount = 0;
  eng::vec3 savedPreChunkPos{0};
  bool chunked = false;

  // Holds the body at a world position for the next five physics steps.
  void SetPrePosition(const eng::vec3& _prePosition);

  void fixedUpdate(float dt) override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerStay(eng::Collider& other) override;

  void describe(eng::Describer& d) override {
    d.field("prePositionSet", prePositionSet);
    d.field("transformSet", transformSet);
    d.field("postPositionSetCount", postPositionSetCount);
    d.field("savedPreChunkPos", savedPreChunkPos);
    d.field("chunked", chunked);
  }

 private:
  void StickTo(eng::Collider& other, bool staying);
};

class ExplodeFragment : public eng::ComponentT<ExplodeFragment> {
 public:
  static constexpr const char* kTypeName = "ExplodeFragment";
  bool parentSet = false;

  void start() override;
  void onCollisionEnter(const eng::Collision& c) override;
  // A fragment that landed on a chunk's road (as a light body) joins that chunk.
  void OnChunkContact(eng::Object& chunk);
  void SendToLevel();
  void DestroyMe();

  void describe(eng::Describer& d) override {
    d.field("parentSet", parentSet);
    d.op("SendToLevel", &ExplodeFragment::SendToLevel);
    d.op("DestroyMe", &ExplodeFragment::DestroyMe);
  }
};

class ZombieRag : public eng::ComponentT<ZombieRag> {
 public:
  static constexpr const char* kTypeName = "ZombieRag";
  eng::Ref<eng::Object> explosionPosition;

  void onTriggerEnter(eng::Collider& other) override;
  void describe(eng::Describer& d) override { d.field("explosionPosition", explosionPosition); }
};

}  // namespace sr
