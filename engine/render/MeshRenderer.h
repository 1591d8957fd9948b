#pragma once
// Draws a mesh with an ordered list of material slots. Slot i paints submesh i; slots beyond
// the last submesh paint the last submesh again, over it; submeshes without a slot are not
// drawn. The list is always replaced whole.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public ComponentT<MeshRenderer> {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";

  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, std::vector<MaterialPtr> slots) : mesh(std::move(m)) {
    setSharedMaterials(std::move(slots));
  }
  MeshRenderer(MeshPtr m, MaterialPtr slot0) : mesh(std::move(m)) { setSharedMaterials({std::move(slot0)}); }
  // A copy shares the original's materials, its own copies included, and owns none of them:
  // its first write makes a copy of its own.
  MeshRenderer(const MeshRenderer& o);

  MeshPtr mesh;
  bool castShadows = true;
  bool receiveShadows = true;

  const std::vector<MaterialPtr>& sharedMaterials() const { return slots_; }
  void setSharedMaterials(std::vector<MaterialPtr> slots);
  MaterialPtr sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0]; }
  int slotCount() const { return static_cast<int>(slots_.size()); }

  // This renderer's own copy of a slot, made on first call; null for a slot that does not
  // exist or holds no material.
  Material* material(int slot = 0);
  // Own copies of every slot.
  const std::vector<MaterialPtr>& materials();
  bool ownsMaterial(int slot) const;

  // Which submesh a slot paints, or -1.
  int submeshForSlot(int slot) const;

  void describe(Describer& d) override {
    d.field("castShadows", castShadows);
    d.field("receiveShadows", receiveShadows);
  }

 private:
  std::vector<MaterialPtr> slots_;
  std::vector<bool> owned_;
};

}  // namespace eng
