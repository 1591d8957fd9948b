/*
 * Checks that writing through material() changes one slot of one renderer only, that clones and
 * replaced lists start out owning nothing, and how slots map to submeshes. The last test covers
 * colour properties of Material itself, without a renderer.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"

namespace eng {
namespace {

MeshPtr twoPartMesh() {
  MeshBuilder b;
  b.slot(0).box({1, 1, 1});
  b.slot(1).at(vec3(0, 1, 0)).box({0.5f, 0.5f, 0.5f});
  return b.build();
}

TEST(MeshRenderer, EmissionWritesAreCopyOnWritePerRenderer) {
  World w;
  MaterialPtr skin = makeMaterial("Skin", rgb(0x7fb069));
  // The same pointer sits in both slots of both renderers, so a write that leaked to any neighbour
  // would show.
  auto* a = w.create("A")->add<MeshRenderer>(twoPartMesh(), std::vector<MaterialPtr>{skin, skin});
  auto* b = w.create("B")->add<MeshRenderer>(twoPartMesh(), std::vector<MaterialPtr>{skin, skin});

  Material* mine = a->material(0);
  ASSERT_NE(mine, nullptr);
  mine->setColor("_EmissionColor", vec4(1));
  EXPECT_EQ(a->material(0), mine) << "the copy is made once";
  EXPECT_EQ(a->sharedMaterials()[0]->emission, vec4(1));
  EXPECT_EQ(skin->emission, vec4(0)) << "the shared asset is untouched";
  EXPECT_EQ(b->sharedMaterials()[0]->emission, vec4(0)) << "other renderers are untouched";
  EXPECT_EQ(a->sharedMaterials()[1], skin) << "other slots stay shared";
  EXPECT_TRUE(a->ownsMaterial(0));
  EXPECT_FALSE(a->ownsMaterial(1));

  // A copy of the flashing object shares the flash until it writes its own.
  Object* c = w.clone(*a->object());
  auto* cr = c->get<MeshRenderer>();
  EXPECT_EQ(cr->sharedMaterials()[0]->emission, vec4(1));
  EXPECT_FALSE(cr->ownsMaterial(0));
  // The clone's owned_ flags start false, so this call makes a second copy even though the source
  // was already a's own; mine therefore keeps its value.
  cr->material(0)->emission = vec4(0.25f);
  EXPECT_EQ(mine->emission, vec4(1));

  // Replacing the list drops the copies.
  a->setSharedMaterials({skin});
  EXPECT_FALSE(a->ownsMaterial(0));
  EXPECT_EQ(a->slotCount(), 1);
  EXPECT_EQ(a->material(3), nullptr);
}

TEST(MeshRenderer, SlotsMapToSubmeshesWithExtrasOnTheLast) {
  MaterialPtr m = makeMaterial("M");
  // Four slots over two submeshes: 0 and 1 map directly, 3 falls back to submesh 1, and 4 is past
  // the list.
  MeshRenderer r(twoPartMesh(), std::vector<MaterialPtr>{m, m, m, m});
  EXPECT_EQ(r.submeshForSlot(0), 0);
  EXPECT_EQ(r.submeshForSlot(1), 1);
  EXPECT_EQ(r.submeshForSlot(3), 1);
  EXPECT_EQ(r.submeshForSlot(4), -1);
  r.setSharedMaterials({m});
  EXPECT_EQ(r.submeshForSlot(1), -1) << "submesh 1 has no slot and is not drawn";
}

TEST(Material, ColourPropertiesByName) {
  Material m("M", vec4(1, 0, 0, 1));
  m.setColor("_EmissionColor", vec4(0.5f));
  m.setColor("_Color", vec4(0, 1, 0, 0.5f));
  m.setColor("_RimColor", vec4(0.1f));
  EXPECT_EQ(m.emission, vec4(0.5f));
  EXPECT_EQ(m.getColor("_Color"), vec4(0, 1, 0, 0.5f));
  EXPECT_TRUE(m.transparent()) << "alpha below 1 blends";
  EXPECT_EQ(m.getColor("_RimColor"), vec4(0.1f));
  EXPECT_FALSE(m.hasProperty("_Missing"));
  // A missing name reads as zero, so hasProperty is what tells it from a stored zero.
  EXPECT_EQ(m.getColor("_Missing"), vec4(0));
}

}  // namespace
}  // namespace eng
