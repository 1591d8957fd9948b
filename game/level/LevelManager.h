/*
 * Keeps at most one level alive: InitLevel clears the old instance before making the next and
 * hands its LevelRunner to Core, ButtonDown passes taps to that runner, and the release and drag
 * handlers do nothing.
 */
#pragma once
// Creates and destroys the street level instance.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Markers.h"

namespace sr {

class LevelManager : public eng::ComponentT<LevelManager> {
 public:
  static constexpr const char* kTypeName = "LevelManager";

  eng::Ref<Level> currentLevel;
  bool isFinalLevel = false;

  void InitLevel(bool _isBoss = false);
  void ClearLevel();
  void ButtonDown();
  void ButtonUp() {}
  void OnBeginDrag() {}
  void OnEndDrag() {}
  void OnDrag(float _amt) { (void)_amt; }
  void FinishLevel();
  eng::Object* GetFinalCandy() { return nullptr; }

  void describe(eng::Describer& d) override {
    d.field("currentLevel", currentLevel);
    d.field("isFinalLevel", isFinalLevel);
  }
};

}  // namespace sr
