/*
 * Gives each constructed mesh, copies included, its own id, and fills in vertex data and bounds
 * derived from the positions.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<uint64_t> gNextMeshId{1};
}

Mesh::Mesh() : id_(gNextMeshId++) {}

// A copy is a different mesh to the GPU: it gets its own id.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      positions(o.positions),
      normals(o.normals),
      colors(o.colors),
      uvs(o.uvs),
      submeshes(o.submeshes),
      min_(o.min_),
      max_(o.max_),
      id_(gNextMeshId++) {}

void Mesh::recalculateBounds() {
  if (positions.empty()) {
    min_ = max_ = vec3(0);
    return;
  }
  min_ = max_ = positions[0];
  for (const vec3& p : positions) {
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
  }
}

void Mesh::complete() {
  const size_t n = positions.size();
  // A wrong length counts as missing, so a partly filled array is replaced whole.
  if (normals.size() != n) {
    normals.assign(n, vec3(0, 1, 0));
    for (size_t i = 0; i + 2 < n; i += 3) {
      const vec3 c = glm::cross(positions[i + 1] - positions[i], positions[i + 2] - positions[i]);
      const float len = glm::length(c);
      // A triangle without area has no direction, and dividing by its zero length would give NaN.
      const vec3 nn = len > 1e-12f ? c / len : vec3(0, 1, 0);
      normals[i] = normals[i + 1] = normals[i + 2] = nn;
    }
  }
  if (colors.size() != n) colors.assign(n, vec4(1));
  if (uvs.size() != n) uvs.assign(n, vec2(0));
  if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(n)});
  recalculateBounds();
  markChanged();
}

}  // namespace eng
