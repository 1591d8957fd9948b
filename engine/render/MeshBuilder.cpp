/*
 * Turns shapes into separate triangles, kept in one vertex list per material slot. Shape methods
 * work out corners in local space and pass them, with a rough outward hint, down to emit, which
 * fixes the winding, applies the placement and stores position, normal, colour and uv. Only append
 * writes vertices itself, because it carries over the source mesh's own attributes. Slot, colour
 * and placement are state read when a shape is added, so they must be set first and later changes
 * leave earlier shapes alone. buildMesh joins the lists in slot order and leaves the builder
 * usable.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace eng {

mat4 placement(const vec3& position, const vec3& eulerDegrees, const vec3& scale) {
  // Scaling the rotation's columns gives rotation * scale, so the scale acts along the shape's own
  // axes before it is turned.
  mat4 m = glm::mat4_cast(eulerToQuat(eulerDegrees));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = vec4(position, 1);
  return m;
}

vec4 rgb(uint32_t hex, float alpha) {
  return vec4(static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
              static_cast<float>(hex & 0xff) / 255.0f, alpha);
}

namespace {
constexpr float kPi = 3.14159265358979f;

// Cofactor matrix: maps normals correctly even for singular or mirroring placements.
mat3 cofactor(const mat3& m) {
  // For an invertible matrix this is determinant * inverse transpose, but it needs no division.
  // Scale (1, 0, 1) gives diag(0, 1, 0), which still maps an up normal to up.
  return mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
}
}  // namespace

// One slot exists from the start, so cur() is valid even if slot() is never called.
MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) { slots_.resize(1); }

// Negative numbers go to slot 0. Skipped slots are created empty: slot(2) on a new builder makes
// slots 0 to 2.
MeshBuilder& MeshBuilder::slot(int s) {
  slot_ = std::max(0, s);
  if (static_cast<size_t>(slot_) >= slots_.size()) slots_.resize(static_cast<size_t>(slot_) + 1);
  return *this;
}

MeshBuilder& MeshBuilder::color(const vec4& c) {
  color_ = c;
  return *this;
}

MeshBuilder& MeshBuilder::at(const mat4& m) {
  m_ = m;
  // Negative for an odd number of mirrored axes: scale (-1, 1, 1) gives -1, while (-1, -1, 1)
  // gives 1 and is just a half turn that keeps the winding.
  mirrored_ = glm::determinant(mat3(m)) < 0;
  return *this;
}

std::vector<MeshBuilder::Vertex>& MeshBuilder::cur() { return slots_[static_cast<size_t>(slot_)]; }

void MeshBuilder::emit(const vec3& a, const vec3& b0, const vec3& c0, const vec2& ua, const vec2& ub0,
                       const vec2& uc0, const vec3& hint) {
  vec3 b = b0, c = c0;
  vec2 ub = ub0, uc = uc0;
  // The hint only needs to lie on the outer side of the face; its length is irrelevant. The uvs
  // swap along with the points so each stays with its corner.
  if (glm::dot(glm::cross(b - a, c - a), hint) < 0) {
    std::swap(b, c);
    std::swap(ub, uc);
  }
  const vec3 localN = glm::cross(b - a, c - a);
  vec3 pa = vec3(m_ * vec4(a, 1)), pb = vec3(m_ * vec4(b, 1)), pc = vec3(m_ * vec4(c, 1));
  // Mirroring turns an outward winding inward, so the order flips once more, after the transform.
  if (mirrored_) {
    std::swap(pb, pc);
    std::swap(ub, uc);
  }
  vec3 n = glm::cross(pb - pa, pc - pa);
  float len = glm::length(n);
  if (len < 1e-12f) {
    // Flattened by a zero scale: still give the face a sensible normal.
    n = cofactor(mat3(m_)) * localN;
    if (mirrored_) n = -n;
    len = glm::length(n);
    // Under scale (1, 0, 1) a box's side faces end up here: their cofactor normal is zero as well,
    // so they get +Y.
    n = len > 1e-12f ? n / len : vec3(0, 1, 0);
  } else {
    n /= len;
  }
  auto& v = cur();
  v.push_back({pa, n, color_, ua});
  v.push_back({pb, n, color_, ub});
  v.push_back({pc, n, color_, uc});
}

MeshBuilder& MeshBuilder::triangle(const vec3& a, const vec3& b, const vec3& c, const vec3& hint) {
  emit(a, b, c, vec2(0, 0), vec2(1, 0), vec2(0, 1), hint);
  return *this;
}

// Corners must run around the perimeter, in either direction, since the split is along a-c; both
// halves are oriented by the same hint.
MeshBuilder& MeshBuilder::quad(const vec3& a, const vec3& b, const vec3& c, const vec3& d, const vec3& hint) {
  emit(a, b, c, vec2(0, 0), vec2(1, 0), vec2(1, 1), hint);
  emit(a, c, d, vec2(0, 0), vec2(1, 1), vec2(0, 1), hint);
  return *this;
}

MeshBuilder& MeshBuilder::box(const vec3& size) {
  const vec3 h = size * 0.5f;
  // Each face: its centre direction and two in-plane axes.
  static const vec3 kN[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  static const vec3 kS[6] = {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (int f = 0; f < 6; ++f) {
    // The signs and axes pick out half extents. For size (1, 2, 3) and the +X face, c is (0.5, 0,
    // 0), sh is (0, 1, 0) and th is (0, 0, 1.5), so the first corner is (0.5, -1, -1.5).
    const vec3 n = kN[f], s = kS[f], t = glm::cross(n, s);
    const vec3 c = n * h, sh = s * h, th = t * h;
    quad(c - sh - th, c + sh - th, c + sh + th, c - sh + th, n);
  }
  return *this;
}

MeshBuilder& MeshBuilder::bevelBox(const vec3& size, float bevel) {
  const vec3 h = size * 0.5f;
  // At the upper limit the smallest side has no flat part left: a unit cube with bevel 0.5 becomes
  // an octahedron.
  const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
  if (b <= 0) return box(size);
  // Half extents less the bevel. For a unit cube with bevel 0.1, h is 0.5 and e is 0.4, so pt(0,
  // (1, 1, 1)) is (0.5, 0.4, 0.4). Faces, edges and corners all take their points from pt, so
  // neighbours meet exactly and leave no cracks.
  const vec3 e = h - vec3(b);
  // The point of the face along axis `axis` at the corner with signs s.
  auto pt = [&](int axis, const vec3& s) {
    vec3 p = s * e;
    p[axis] = s[axis] * h[axis];
    return p;
  };
  // Faces.
  for (int axis = 0; axis < 3; ++axis)
    for (int sgn = -1; sgn <= 1; sgn += 2) {
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      vec3 s(0);
      s[axis] = static_cast<float>(sgn);
      vec3 q[4];
      // The sign pairs walk around the face, as quad needs: (-1, -1), (1, -1), (1, 1), (-1, 1).
      const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        vec3 c = s;
        c[u] = su[i];
        c[w] = sw[i];
        q[i] = pt(axis, c);
      }
      quad(q[0], q[1], q[2], q[3], s);
    }
  // Edges: along each axis, between the two faces that meet there.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (int su = -1; su <= 1; su += 2)
      for (int sw = -1; sw <= 1; sw += 2) {
        // lo and hi are the two ends of the edge. out stays 0 along the edge's axis, so it points
        // diagonally between the two faces.
        vec3 lo(0), hi(0), out(0);
        lo[axis] = -1;
        hi[axis] = 1;
        lo[u] = hi[u] = out[u] = static_cast<float>(su);
        lo[w] = hi[w] = out[w] = static_cast<float>(sw);
        // Runs along the border of face u and back along that of face w, which keeps the corners
        // in perimeter order.
        quad(pt(u, lo), pt(u, hi), pt(w, hi), pt(w, lo), out);
      }
  }
  // Corners.
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs of x, y and z: i = 5 gives (1, -1, 1).
    const vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
    triangle(pt(0, s), pt(1, s), pt(2, s), s);
  }
  return *this;
}

MeshBuilder& MeshBuilder::lathe(std::span<const vec2> profile, int segments) {
  segments = std::max(3, segments);
  if (profile.size() < 2) return *this;
  auto ring = [&](const vec2& rp, int j) {
    // Angle 0 is at +Z and grows towards +X. Step j = segments returns to the start only up to
    // rounding, so points on the seam may differ in their last bits.
    const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    return vec3(std::sin(a) * rp.x, rp.y, std::cos(a) * rp.x);
  };
  const float nseg = static_cast<float>(segments);
  const float nprof = static_cast<float>(profile.size() - 1);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const vec2 p0 = profile[i], p1 = profile[i + 1];
    // Outward normal of the profile edge in the (radius, y) plane.
    const vec2 pn(p1.y - p0.y, -(p1.x - p0.x));
    for (int j = 0; j < segments; ++j) {
      const float amid = 2.0f * kPi * (static_cast<float>(j) + 0.5f) / nseg;
      const vec3 radial(std::sin(amid), 0, std::cos(amid));
      // Taken at the middle of the segment. A straight side from (0.5, -1) to (0.5, 1) has pn (2,
      // 0), so the hint is purely radial. This relies on the profile running from bottom to top; a
      // descending one turns the hint inwards.
      const vec3 hint = radial * pn.x + vec3(0, pn.y, 0);
      const vec3 a = ring(p0, j), b = ring(p0, j + 1), c = ring(p1, j + 1), d = ring(p1, j);
      const float u0 = static_cast<float>(j) / nseg, u1 = static_cast<float>(j + 1) / nseg;
      const float v0 = static_cast<float>(i) / nprof, v1 = static_cast<float>(i + 1) / nprof;
      // An edge lying on the axis, or between two equal points, sweeps out no area.
      if ((p0.x <= 0 && p1.x <= 0) || p0 == p1) continue;
      // With one end on the axis, two of the four corners coincide, so a single triangle replaces
      // the quad: a and b merge at a lower pole, c and d at an upper one.
      if (p0.x <= 0) {
        emit(a, c, d, vec2(u0, v0), vec2(u1, v1), vec2(u0, v1), hint);
      } else if (p1.x <= 0) {
        emit(a, b, c, vec2(u0, v0), vec2(u1, v0), vec2(u1, v1), hint);
      } else {
        emit(a, b, c, vec2(u0, v0), vec2(u1, v0), vec2(u1, v1), hint);
        emit(a, c, d, vec2(u0, v0), vec2(u1, v1), vec2(u0, v1), hint);
      }
    }
  }
  // Flat caps as fans from the first rim point.
  auto cap = [&](const vec2& rp, const vec3& hint) {
    // An end on the axis is already closed by the triangles meeting there.
    if (rp.x <= 0) return;
    // A rim of n points needs n - 2 triangles, so 8 segments give 6.
    for (int j = 1; j + 1 < segments; ++j)
      emit(ring(rp, 0), ring(rp, j), ring(rp, j + 1), vec2(0.5f), vec2(0.5f), vec2(0.5f), hint);
  };
  cap(profile.front(), vec3(0, -1, 0));
  cap(profile.back(), vec3(0, 1, 0));
  return *this;
}

MeshBuilder& MeshBuilder::frustum(float r0, float r1, float height, int segments) {
  // Centred on the origin. A zero radius reaches lathe as a point on the axis, which makes a tip
  // without a cap.
  const vec2 prof[2] = {{r0, -height * 0.5f}, {r1, height * 0.5f}};
  return lathe(prof, segments);
}

MeshBuilder& MeshBuilder::cylinder(float radius, float height, int segments) {
  return frustum(radius, radius, height, segments);
}

MeshBuilder& MeshBuilder::sphere(float radius, int segments, int rings) {
  // The upper limit matches the array below: 64 rings need 65 profile points.
  rings = std::clamp(rings, 2, 64);
  vec2 prof[65];
  for (int i = 0; i <= rings; ++i) {
    // t goes from the bottom pole to the top, so 2 rings give (0, -r), (r, 0), (0, r).
    const float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
    prof[i] = vec2(radius * std::sin(t), -radius * std::cos(t));
  }
  // The sine of a rounded pi is not exactly 0. Exact zeros make lathe treat both ends as poles
  // instead of adding tiny caps.
  prof[0].x = prof[rings].x = 0;
  return lathe(std::span<const vec2>(prof, static_cast<size_t>(rings) + 1), segments);
}

MeshBuilder& MeshBuilder::capsule(float radius, float height, int segments, int capRings) {
  capRings = std::clamp(capRings, 1, 16);
  // Half the straight part: radius 0.5 and height 3 give 1. A height below two radii gives 0, so
  // the result is a sphere taller than asked.
  const float half = std::max(0.0f, height * 0.5f - radius);
  // Room for two arcs of up to 17 points each. The straight side is the profile edge joining the
  // end of the first arc to the start of the second.
  vec2 prof[34];
  int n = 0;
  for (int i = 0; i <= capRings; ++i) {
    const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
    prof[n++] = vec2(radius * std::sin(t), -half - radius * std::cos(t));
  }
  for (int i = 0; i <= capRings; ++i) {
    const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
    prof[n++] = vec2(radius * std::cos(t), half + radius * std::sin(t));
  }
  prof[0].x = prof[n - 1].x = 0;
  return lathe(std::span<const vec2>(prof, static_cast<size_t>(n)), segments);
}

MeshBuilder& MeshBuilder::wedge(const vec3& size) {
  const vec3 h = size * 0.5f;
  const vec3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
  const vec3 t0(-h.x, h.y, -h.z), t1(h.x, h.y, -h.z);
  // Centroid of the triangular cross-section, a point surely inside the solid to measure the
  // slope's outward direction from.
  const vec3 centre(0, -h.y / 3.0f, -h.z / 3.0f);
  quad(b0, b1, b2, b3, vec3(0, -1, 0));                       // bottom
  quad(b0, b1, t1, t0, vec3(0, 0, -1));                       // back
  // For size (2, 1, 3) the slope's middle is the origin and centre is (0, -1/6, -0.5), so the hint
  // (0, 1/6, 0.5) points up and forwards.
  quad(t0, t1, b2, b3, (t0 + t1 + b2 + b3) * 0.25f - centre);  // slope
  triangle(b0, b3, t0, vec3(-1, 0, 0));
  triangle(b1, b2, t1, vec3(1, 0, 0));
  return *this;
}

MeshBuilder& MeshBuilder::plane(const vec2& size) {
  // size.y is the extent along Z. Only the upper side gets triangles.
  const float x = size.x * 0.5f, z = size.y * 0.5f;
  emit(vec3(-x, 0, -z), vec3(-x, 0, z), vec3(x, 0, z), vec2(0, 0), vec2(0, 1), vec2(1, 1), vec3(0, 1, 0));
  emit(vec3(-x, 0, -z), vec3(x, 0, z), vec3(x, 0, -z), vec2(0, 0), vec2(1, 1), vec2(1, 0), vec3(0, 1, 0));
  return *this;
}

namespace {
float cross2(const vec2& a, const vec2& b) { return a.x * b.y - a.y * b.x; }

// Expects a, b, c counter-clockwise. Points on an edge count as inside.
bool inTriangle(const vec2& p, const vec2& a, const vec2& b, const vec2& c) {
  const float d1 = cross2(b - a, p - a), d2 = cross2(c - b, p - b), d3 = cross2(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}
}  // namespace

MeshBuilder& MeshBuilder::extrude(std::span<const vec2> outline, float depth) {
  const size_t n = outline.size();
  if (n < 3) return *this;
  float area = 0;
  // Shoelace sum, twice the signed area; only its sign is used, to tell the winding.
  for (size_t i = 0; i < n; ++i) area += cross2(outline[i], outline[(i + 1) % n]);
  const float ccw = area >= 0 ? 1.0f : -1.0f;
  const float z = depth * 0.5f;
  // Sides: the outward normal of a counter-clockwise edge is (dy, -dx).
  for (size_t i = 0; i < n; ++i) {
    const vec2 a = outline[i], b = outline[(i + 1) % n];
    // A counter-clockwise bottom edge from (0, 0) to (2, 0) gives (0, -2), pointing down and out;
    // ccw flips the result for clockwise outlines.
    const vec3 out = vec3(b.y - a.y, -(b.x - a.x), 0) * ccw;
    quad(vec3(a, -z), vec3(b, -z), vec3(b, z), vec3(a, z), out);
  }
  // Caps by ear clipping, done in counter-clockwise order.
  std::vector<int> idx(n);
  // A clockwise outline is read backwards, because the convexity and inTriangle tests below hold
  // only for counter-clockwise order.
  for (size_t i = 0; i < n; ++i) idx[i] = ccw > 0 ? static_cast<int>(i) : static_cast<int>(n - 1 - i);
  auto P = [&](int i) { return outline[static_cast<size_t>(i)]; };
  int guard = 0;
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    const size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      const vec2 a = P(ia), b = P(ib), c = P(ic);
      // Zero is skipped too, so a corner on a straight line is not an ear. At (1, 1) between (2,
      // 1) and (1, 3) the cross product is -2, a notch that must not be filled.
      if (cross2(b - a, c - b) <= 0) continue;  // reflex
      bool inside = false;
      for (int k : idx)
        if (k != ia && k != ib && k != ic && inTriangle(P(k), a, b, c)) {
          inside = true;
          break;
        }
      // Clipping this corner would cover another part of the outline.
      if (inside) continue;
      triangle(vec3(a, z), vec3(b, z), vec3(c, z), vec3(0, 0, 1));
      triangle(vec3(a, -z), vec3(b, -z), vec3(c, -z), vec3(0, 0, -1));
      // Removing the tip leaves a smaller polygon, so the search restarts with fresh neighbours.
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate outline: leave the rest open
  }
  if (idx.size() == 3) {
    const vec2 a = P(idx[0]), b = P(idx[1]), c = P(idx[2]);
    triangle(vec3(a, z), vec3(b, z), vec3(c, z), vec3(0, 0, 1));
    triangle(vec3(a, -z), vec3(b, -z), vec3(c, -z), vec3(0, 0, -1));
  }
  return *this;
}

MeshBuilder& MeshBuilder::append(const Mesh& mesh, int firstSlot) {
  const int keep = slot_;
  const vec4 keepColor = color_;
  // Source normals are carried over rather than rebuilt from the faces, so they need the cofactor
  // matrix to stay perpendicular under uneven scale.
  const mat3 nm = cofactor(mat3(m_));
  for (int s = 0; s < mesh.submeshCount(); ++s) {
    slot(firstSlot + s);
    const Submesh& sm = mesh.submeshes[static_cast<size_t>(s)];
    // Leftover vertices that do not fill a triangle are dropped. A mesh without submeshes adds
    // nothing.
    for (uint32_t i = sm.first; i + 2 < sm.first + sm.count; i += 3) {
      vec3 pa = mesh.positions[i], pb = mesh.positions[i + 1], pc = mesh.positions[i + 2];
      const bool hasC = mesh.colors.size() == mesh.positions.size();
      const bool hasUv = mesh.uvs.size() == mesh.positions.size();
      vec4 ca = hasC ? mesh.colors[i] : vec4(1), cb = hasC ? mesh.colors[i + 1] : vec4(1),
           cc = hasC ? mesh.colors[i + 2] : vec4(1);
      vec2 ua = hasUv ? mesh.uvs[i] : vec2(0), ub = hasUv ? mesh.uvs[i + 1] : vec2(0),
           uc = hasUv ? mesh.uvs[i + 2] : vec2(0);
      pa = vec3(m_ * vec4(pa, 1));
      pb = vec3(m_ * vec4(pb, 1));
      pc = vec3(m_ * vec4(pc, 1));
      if (mirrored_) {
        std::swap(pb, pc);
        std::swap(cb, cc);
        std::swap(ub, uc);
      }
      const bool hasN = mesh.normals.size() == mesh.positions.size();
      auto nrm = [&](uint32_t k) {
        vec3 n = hasN ? nm * mesh.normals[k] : glm::cross(pb - pa, pc - pa);
        // A mirroring cofactor matrix also flips the normal: under scale (-1, 1, 1) up becomes
        // down, and this turns it back. Normals taken from the faces need no flip, since pb and pc
        // are already swapped.
        if (hasN && mirrored_) n = -n;
        const float l = glm::length(n);
        return l > 1e-12f ? n / l : vec3(0, 1, 0);
      };
      auto& v = cur();
      v.push_back({pa, nrm(i), ca * keepColor, ua});
      // After the swap, pb holds source vertex i + 2, so its normal must come from there as well.
      v.push_back({pb, nrm(mirrored_ ? i + 2 : i + 1), cb * keepColor, ub});
      v.push_back({pc, nrm(mirrored_ ? i + 1 : i + 2), cc * keepColor, uc});
    }
  }
  slot(keep);
  return *this;
}

uint32_t MeshBuilder::vertexCount() const {
  size_t n = 0;
  for (auto& s : slots_) n += s.size();
  return static_cast<uint32_t>(n);
}

Mesh MeshBuilder::buildMesh() const {
  Mesh m;
  m.name = name_;
  const uint32_t n = vertexCount();
  m.positions.reserve(n);
  m.normals.reserve(n);
  m.colors.reserve(n);
  m.uvs.reserve(n);
  for (auto& s : slots_) {
    // An empty slot still gets a submesh with count 0, so submesh numbers keep matching slot
    // numbers.
    m.submeshes.push_back({m.vertexCount(), static_cast<uint32_t>(s.size())});
    for (const Vertex& v : s) {
      m.positions.push_back(v.p);
      m.normals.push_back(v.n);
      m.colors.push_back(v.c);
      m.uvs.push_back(v.uv);
    }
  }
  m.recalculateBounds();
  return m;
}

// The mesh goes through Mesh's copy constructor, so each call returns a separate mesh with its own
// id.
MeshPtr MeshBuilder::build() const { return std::make_shared<const Mesh>(buildMesh()); }

}  // namespace eng
