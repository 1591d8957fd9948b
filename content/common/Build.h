#pragma once
// Small helpers for building resource templates in code: named nodes with a pose, a mesh with
// its material, and the shared dusk palette.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace sr::content {

// Warm dusk: peach sky, terracotta and teal walls, plum shadows, lime zombies.
namespace pal {
inline constexpr uint32_t kSkyTop = 0xF6A37A;
inline constexpr uint32_t kSkyLow = 0xFFD29A;
inline constexpr uint32_t kRoad = 0x4A3F5C;
inline constexpr uint32_t kRoadLine = 0xF2D07A;
inline constexpr uint32_t kSidewalk = 0x9C7E86;
inline constexpr uint32_t kCurb = 0xC9A9A6;
inline constexpr uint32_t kTerracotta = 0xC8664A;
inline constexpr uint32_t kBrick = 0xA24E3E;
inline constexpr uint32_t kTeal = 0x3E8A8A;
inline constexpr uint32_t kMustard = 0xD9A441;
inline constexpr uint32_t kPlum = 0x6B4A6E;
inline constexpr uint32_t kCream = 0xF0DCC0;
inline constexpr uint32_t kWindowLit = 0xFFD77A;
inline constexpr uint32_t kWindowDark = 0x3A3450;
inline constexpr uint32_t kRoof = 0x5A3E4E;
inline constexpr uint32_t kMountain = 0x8E6A8C;
inline constexpr uint32_t kMountainFar = 0xB88AA0;
inline constexpr uint32_t kSnow = 0xFBE3D4;
inline constexpr uint32_t kTree = 0x4F7A4A;
inline constexpr uint32_t kTrunk = 0x6B4A3A;
inline constexpr uint32_t kMetal = 0x5A5D6A;
inline constexpr uint32_t kMetalDark = 0x33343D;
inline constexpr uint32_t kWood = 0x8A5A3C;
inline constexpr uint32_t kSkin = 0xF1C29B;
inline constexpr uint32_t kBlood = 0xB0233A;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x16131C;
}  // namespace pal

// A child node with a local pose (Euler degrees).
eng::Object* Node(eng::World& w, const std::string& name, eng::Object* parent,
                  const eng::vec3& pos = eng::vec3(0), const eng::vec3& rot = eng::vec3(0),
                  const eng::vec3& scale = eng::vec3(1));

// A node drawing mesh with one material.
eng::Object* MeshNode(eng::World& w, const std::string& name, eng::Object* parent, eng::MeshPtr mesh,
                      eng::MaterialPtr mat, const eng::vec3& pos = eng::vec3(0),
                      const eng::vec3& rot = eng::vec3(0), const eng::vec3& scale = eng::vec3(1));

// A lit material whose colour is white, so the mesh's vertex colours show as authored.
eng::MaterialPtr VertexLit(const std::string& name);
eng::MaterialPtr Tinted(const std::string& name, uint32_t hex, float alpha = 1.0f);
eng::MaterialPtr Unlit(const std::string& name, uint32_t hex, float alpha = 1.0f);
// Shared instances so identical looks batch.
eng::MaterialPtr SharedVertexLit();

// Meshes are built once per process and shared by every instance.
template <class F>
eng::MeshPtr Cached(F&& build) {
  static eng::MeshPtr m = build();
  return m;
}

}  // namespace sr::content
