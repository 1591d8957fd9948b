#pragma once
// The zombie body: a skeleton of bones under `rig` with one mesh per bone, all painted with the
// material of the body mesh under `geom`, so a colour change or a hit flash on the body shows
// on every part.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

namespace sr::content {

// On `geom`: keeps every part's material the same as the body's.
class SkinBinder : public eng::ComponentT<SkinBinder> {
 public:
  static constexpr const char* kTypeName = "SkinBinder";
  std::vector<eng::Ref<eng::MeshRenderer>> parts;

  void update(float dt) override;
  void describe(eng::Describer& d) override { d.field("parts", parts); }

 private:
  const eng::Material* bound_ = nullptr;
};

// Bones of a built zombie, by role.
struct ZombieBones {
  eng::Object* root = nullptr;
  eng::Object* geom = nullptr;
  eng::Object* rig = nullptr;
  eng::Object* hips = nullptr;
  eng::Object* spine = nullptr;
  eng::Object* chest = nullptr;
  eng::Object* head = nullptr;
  eng::Object* armL = nullptr;
  eng::Object* armR = nullptr;
  eng::Object* foreL = nullptr;
  eng::Object* foreR = nullptr;
  eng::Object* thighL = nullptr;
  eng::Object* thighR = nullptr;
  eng::Object* shinL = nullptr;
  eng::Object* shinR = nullptr;
  eng::Object* wingL = nullptr;  // bats only
  eng::Object* wingR = nullptr;
};

// Builds the template of one zombie kind by name ("basic" ... "exploder", "mini", "king").
eng::Object* BuildZombie(eng::World& w, const std::string& kind);

void RegisterZombieTemplates();

}  // namespace sr::content
