#pragma once
// The street moves, the vehicle stands still: a row of chunks scrolls towards the camera and a
// chunk that has passed behind it is moved to the far end of the row. The row is built once and
// recycled, so the street allocates nothing while it runs.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace sr {

class Runner_Chunk;

class Runner_SceneManager : public eng::ComponentT<Runner_SceneManager> {
 public:
  static constexpr const char* kTypeName = "Runner_SceneManager";

  inline static eng::Ref<Runner_SceneManager> get;
  inline static float chunkSize = 60.0f;
  inline static eng::vec3 moveVector{0, 0, -1};
  inline static eng::Ref<eng::Object> lastChunk;
  // The statics back to their launch values (a fresh boot in the same process).
  static void RestoreDefaults();

  float speed = 1.0f;
  // Chunk resource templates, laid out in this order.
  std::vector<std::string> chunks;

  void awake() override;
  void onDestroy() override;

  void TweenSpeed(float _target, float _spd);
  void OnSides();
  void ClearSides();
  void ClearSidesAll();
  void ToggleSky(bool _on);
  void ToggleAllBuildings(bool _on);
  void DestroyChunk(Runner_Chunk& moveElement);
  // Camera-driven transitions of an older street; kept as no-ops because the level still calls them.
  void TransitionRandom() {}
  void CancelTransitions() {}
  void TweenDown() {}
  void TweenFlat() {}
  void TweenZero(float spd = 1) { (void)spd; }

  void describe(eng::Describer& d) override;

 private:
  template <class F>
  void forEachChunk(F&& f);
};

class Runner_Chunk : public eng::ComponentT<Runner_Chunk> {
 public:
  static constexpr const char* kTypeName = "Runner_Chunk";

  bool buildingsOff = false;
  eng::Ref<eng::Object> skyBkgd;

  void update(float dt) override;
  void fixedUpdate(float dt) override;

  void ToggleSky(bool _on);
  void ToggleBuilding(bool _on);
  void ClearSide();
  void ClearSideAll();
  void OnSide();
  void ToggleInterior() {}

  void describe(eng::Describer& d) override {
    d.field("buildingsOff", buildingsOff);
    d.field("skyBkgd", skyBkgd);
  }
};

// Distant mountains drift a fixed amount per frame, whatever the frame rate or time scale.
class SlowMountainMover : public eng::ComponentT<SlowMountainMover> {
 public:
  static constexpr const char* kTypeName = "SlowMountainMover";
  void update(float dt) override;
};

// Gives its object a mesh collider made from the object's own mesh when it is first enabled.
class MeshAdder : public eng::ComponentT<MeshAdder> {
 public:
  static constexpr const char* kTypeName = "MeshAdder";
  bool hasPhysicsMaterial = false;
  eng::PhysicsMaterial physicsMaterial;
  bool isConvex = false;
  bool isTrigger = false;

  void start() override;
  void describe(eng::Describer& d) override {
    d.field("hasPhysicsMaterial", hasPhysicsMaterial);
    d.field("isConvex", isConvex);
    d.field("isTrigger", isTrigger);
  }
};

// Street-level counter kept by older scenes; it has no behaviour of its own.
class World : public eng::ComponentT<World> {
 public:
  static constexpr const char* kTypeName = "World";
  int stepCount = 0;
  void BeginWorld() {}
  void LoadLevel() {}
  void WorldComplete() {}
  void ClearLevel() {}
  void MoveCamera(const std::string& _target, float _spd = 0.5f) { (void)_target, (void)_spd; }
  void describe(eng::Describer& d) override { d.field("stepCount", stepCount); }
};

}  // namespace sr
