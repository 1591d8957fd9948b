#pragma once
// Triangle meshes as plain data. Meshes are flat-shaded low-poly, so every triangle owns its
// three vertices and there is no index buffer. Each submesh (material slot) is a contiguous
// run of vertices. Triangles are wound so that (b - a) x (c - a) is the outward normal, which in
// our left-handed space reads clockwise from the front.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Submesh {
  uint32_t first = 0;  // first vertex
  uint32_t count = 0;  // vertex count, a multiple of 3
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<vec3> positions;
  std::vector<vec3> normals;
  std::vector<vec4> colors;  // multiplied with the material colour
  std::vector<vec2> uvs;
  std::vector<Submesh> submeshes;

  uint32_t vertexCount() const { return static_cast<uint32_t>(positions.size()); }
  int submeshCount() const { return static_cast<int>(submeshes.size()); }
  uint32_t triangleCount() const { return vertexCount() / 3; }

  vec3 boundsMin() const { return min_; }
  vec3 boundsMax() const { return max_; }
  void recalculateBounds();

  // Fills missing normals (from the faces), colours (white) and uvs (zero), and one submesh
  // covering everything when none is given.
  void complete();

  // A process-unique id and an edit counter, so a GPU copy knows when to re-upload.
  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }
  void markChanged() { ++version_; }

 private:
  vec3 min_{0};
  vec3 max_{0};
  uint64_t id_;
  uint32_t version_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace eng
