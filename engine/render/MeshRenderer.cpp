/*
 * Holds the material slots of a renderer, shared at first and copied slot by slot when someone
 * asks to write. slots_ and owned_ keep the same length, so one index serves both.
 */
#include "engine/render/MeshRenderer.h"

namespace eng {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : ComponentT<MeshRenderer>(o),
      mesh(o.mesh),
      castShadows(o.castShadows),
      receiveShadows(o.receiveShadows),
      slots_(o.slots_),
      owned_(o.slots_.size(), false) {}

void MeshRenderer::setSharedMaterials(std::vector<MaterialPtr> slots) {
  slots_ = std::move(slots);
  owned_.assign(slots_.size(), false);
}

Material* MeshRenderer::material(int slot) {
  if (slot < 0 || slot >= slotCount()) return nullptr;
  const size_t i = static_cast<size_t>(slot);
  if (!slots_[i]) return nullptr;
  if (!owned_[i]) {
    // Other holders of the old pointer keep the unchanged material, and owned_ makes later calls
    // return this same copy.
    slots_[i] = std::make_shared<Material>(*slots_[i]);
    owned_[i] = true;
  }
  return slots_[i].get();
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
  for (int i = 0; i < slotCount(); ++i) material(i);
  return slots_;
}

bool MeshRenderer::ownsMaterial(int slot) const {
  return slot >= 0 && slot < slotCount() && owned_[static_cast<size_t>(slot)];
}

int MeshRenderer::submeshForSlot(int slot) const {
  if (!mesh || slot < 0 || slot >= slotCount() || mesh->submeshCount() == 0) return -1;
  // With 2 submeshes, slot 3 paints submesh 1.
  return slot < mesh->submeshCount() ? slot : mesh->submeshCount() - 1;
}

}  // namespace eng
