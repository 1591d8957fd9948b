#pragma once
// Builds flat-shaded low-poly meshes from primitives. Shapes are centred on the current
// placement and go into the current material slot with the current vertex colour:
//
//   MeshBuilder b("Zombie");
//   b.slot(0).color(skin).at(placement({0, 1.6f, 0})).sphere(0.2f);
//   b.slot(1).color(shirt).at(placement({0, 1.1f, 0})).bevelBox({0.5f, 0.6f, 0.3f}, 0.05f);
//   MeshPtr m = b.build();
//
// Every face is oriented outwards, also under a mirroring placement (negative scale).
#include <span>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

// Translation * rotation (Euler degrees, our z-x-y order) * scale.
mat4 placement(const vec3& position, const vec3& eulerDegrees = vec3(0), const vec3& scale = vec3(1));

// 0xRRGGBB to a colour with the given alpha.
vec4 rgb(uint32_t hex, float alpha = 1.0f);

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = {});

  // --- state for the following shapes ---
  MeshBuilder& slot(int submesh);
  MeshBuilder& color(const vec4& c);
  MeshBuilder& color(uint32_t hex) { return color(rgb(hex)); }
  MeshBuilder& at(const mat4& m);
  MeshBuilder& at(const vec3& position, const vec3& eulerDegrees = vec3(0), const vec3& scale = vec3(1)) {
    return at(placement(position, eulerDegrees, scale));
  }

  // --- raw faces (points in placement space, oriented so their normal points towards hint) ---
  MeshBuilder& triangle(const vec3& a, const vec3& b, const vec3& c, const vec3& outwardHint);
  MeshBuilder& quad(const vec3& a, const vec3& b, const vec3& c, const vec3& d, const vec3& outwardHint);

  // --- primitives; Y is the long axis of round shapes ---
  MeshBuilder& box(const vec3& size);
  // A box with its edges and corners chamfered by bevel (clamped to half the smallest side).
  MeshBuilder& bevelBox(const vec3& size, float bevel);
  MeshBuilder& cylinder(float radius, float height, int segments = 8);
  // Radii at the bottom and top; either may be 0.
  MeshBuilder& frustum(float bottomRadius, float topRadius, float height, int segments = 8);
  MeshBuilder& cone(float radius, float height, int segments = 8) {
    return frustum(radius, 0.0f, height, segments);
  }
  MeshBuilder& sphere(float radius, int segments = 8, int rings = 6);
  // Total height including the round ends.
  MeshBuilder& capsule(float radius, float height, int segments = 8, int capRings = 2);
  // A ramp: full height at the back (-Z), falling to nothing at the front (+Z).
  MeshBuilder& wedge(const vec3& size);
  // A quad in XZ facing +Y.
  MeshBuilder& plane(const vec2& size);
  // A closed outline in XY (either winding, may be concave, not self-crossing), extruded along
  // Z by depth, centred.
  MeshBuilder& extrude(std::span<const vec2> outline, float depth);
  // A surface of revolution about Y: profile points (radius, y) from bottom to top; ends with
  // a radius above 0 get flat caps.
  MeshBuilder& lathe(std::span<const vec2> profile, int segments = 8);
  // Another mesh under the placement; its submesh i goes to slot firstSlot + i.
  MeshBuilder& append(const Mesh& m, int firstSlot = 0);

  uint32_t vertexCount() const;
  Mesh buildMesh() const;
  MeshPtr build() const;

 private:
  struct Vertex {
    vec3 p, n;
    vec4 c;
    vec2 uv;
  };
  void emit(const vec3& a, const vec3& b, const vec3& c, const vec2& ua, const vec2& ub,
            const vec2& uc, const vec3& hint);
  std::vector<Vertex>& cur();

  std::string name_;
  std::vector<std::vector<Vertex>> slots_;
  int slot_ = 0;
  vec4 color_{1};
  mat4 m_{1};
  bool mirrored_ = false;
};

}  // namespace eng
