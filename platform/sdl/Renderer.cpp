/*
 * Draws a world's meshes and particles with OpenGL, and keeps the GPU copies of the meshes between
 * frames. A view is handled in phases: beginView sets the camera, culling planes and shadow box,
 * collect walks the object tree and queues instances, and the passes then draw shadow map, opaque,
 * transparent and particles in that order. The phases talk through member lists and flags such as
 * opaque_, batches_ and shadowOn_, so a phase run out of turn would read what the previous view
 * left there. Instances are queued in tree order, sorted, and uploaded once, and a run of equal
 * items becomes a single instanced draw. RenderTarget and readPixels at the end let a picture be
 * drawn offscreen and copied back to memory. Everything that touches GL needs the context to be
 * current.
 */
#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "platform/sdl/GlUtil.h"

namespace sr::platform {

using eng::mat3;
using eng::mat4;
using eng::vec3;
using eng::vec4;

namespace {

// Light is worked out per vertex, and the sun's part travels apart from the rest so that the
// fragment shader can darken it alone. iEmission.w carries two flags as a float: 1 for receiving
// shadows and 2 for unlit, so 3.0 means both, and adding 0.5 before the cast guards against
// rounding down. vShadow.w is 0 for vertices turned away from the sun, which have no sunlight to
// lose.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform vec4 uViewZ;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uNormalOffset;
out vec3 vBase;
out vec3 vSun;
out vec4 vShadow;
out float vDepth;
out float vAlpha;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 wp = m * vec4(aPos, 1.0);
  mat3 m3 = mat3(m);
  // The cofactor maps normals right under any scale, mirrored or flattened ones included.
  mat3 cof = mat3(cross(m3[1], m3[2]), cross(m3[2], m3[0]), cross(m3[0], m3[1]));
  float det = dot(m3[0], cof[0]);
  vec3 n = cof * aNormal * (det < 0.0 ? -1.0 : 1.0);
  float len = length(n);
  n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
  vec4 albedo = aColor * iColor;
  int flags = int(iEmission.w + 0.5);
  float ndl = max(dot(n, uSunDir), 0.0);
  if ((flags & 2) != 0) {
    vBase = albedo.rgb + iEmission.rgb;
    vSun = vec3(0.0);
  } else {
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vBase = albedo.rgb * amb + iEmission.rgb;
    vSun = albedo.rgb * uSunColor * ndl;
  }
  vAlpha = albedo.a;
  vec4 lc = uLightVP * vec4(wp.xyz + n * uNormalOffset, 1.0);
  vShadow = vec4(lc.xyz * 0.5 + 0.5, ((flags & 1) != 0 && ndl > 0.0) ? 1.0 : 0.0);
  vDepth = dot(uViewZ, wp);
  gl_Position = uViewProj * wp;
}
)";

// A shadow takes away sunlight but leaves ambient and emission alone. Points outside the map stay
// lit, and the shadow fades out towards its end distance: with the fade running from 85 to 100,
// depth 92.5 gives 0.5, so a strength of 0.8 in full shadow leaves lit at 1 - 0.8 * 0.5 = 0.6. Fog
// changes the colour and keeps the alpha.
const char* kMeshFs = R"(#version 330 core
in vec3 vBase;
in vec3 vSun;
in vec4 vShadow;
in float vDepth;
in float vAlpha;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;  // strength, texel, on, fade start
uniform float uShadowFadeEnd;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), on
out vec4 fragColor;
void main() {
  float lit = 1.0;
  if (uShadow.z > 0.5 && vShadow.w > 0.5 && vDepth < uShadowFadeEnd) {
    vec3 c = vShadow.xyz;
    if (all(greaterThan(c, vec3(0.0))) && all(lessThan(c, vec3(1.0)))) {
      // One filtered lookup: the sampler compares the four nearest texels and blends them.
      float s = texture(uShadowMap, c);
      float fade = clamp((uShadowFadeEnd - vDepth) / max(uShadowFadeEnd - uShadow.w, 1e-3), 0.0, 1.0);
      lit = 1.0 - uShadow.x * (1.0 - s) * fade;
    }
  }
  vec3 col = vBase + vSun * lit;
  float f = uFog.z > 0.5 ? clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  fragColor = vec4(mix(col, uFogColor, f), vAlpha);
}
)";

// The model matrix sits at locations 4 to 7 as in the mesh shader, so bindInstances can feed both
// programs from one instance buffer.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// The body is empty because the pass has no colour buffer, and depth is written without the
// shader's help.
const char* kShadowFs = R"(#version 330 core
void main() {}
)";

// The quad needs no vertex buffer: gl_VertexID 0 to 3 gives the corners (-1,-1), (1,-1), (-1,1)
// and (1,1) in strip order. A streak of length 2 with half size 0.1 is centred 1 behind the
// particle and reaches 1.1 both ways, so it runs from 0.1 ahead to 2.1 behind. Look 3 squeezes the
// width by iLook.y, which reads as a piece turning over, and darkens its back when that value is
// negative.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iVel;
layout(location = 3) in vec4 iLook;
uniform mat4 uViewProj;
uniform vec4 uViewZ;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamFwd;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
flat out int vLook;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0);
  int look = int(iLook.x + 0.5);
  vec3 p = iPosSize.xyz;
  float s = iPosSize.w * 0.5;
  vec3 offs;
  if (look == 2) {
    // Sparks: a streak along the velocity as seen on screen, its head at the particle.
    vec3 v = iVel.xyz;
    vec3 vp = v - uCamFwd * dot(v, uCamFwd);
    float l = length(vp);
    vec3 ax = l > 1e-5 ? vp / l : uCamUp;
    vec3 side = normalize(cross(uCamFwd, ax));
    p -= vp * 0.5;
    offs = ax * c.y * (s + l * 0.5) + side * c.x * s;
  } else {
    float r = iVel.w;
    float cs = cos(r), sn = sin(r);
    vec2 rc = vec2(c.x * cs - c.y * sn, c.x * sn + c.y * cs);
    if (look == 3) rc.x *= iLook.y;
    offs = (uCamRight * rc.x + uCamUp * rc.y) * s;
  }
  vec4 wp = vec4(p + offs, 1.0);
  vUv = c;
  vColor = iColor;
  if (look == 3) vColor.rgb *= iLook.y < 0.0 ? 0.75 : 1.0;
  vLook = look;
  vDepth = dot(uViewZ, wp);
  gl_Position = uViewProj * wp;
}
)";

// Look 0 is a disc with a soft rim, look 2 fades across its width, and other looks fill the quad.
// Additive particles lose alpha in fog instead of taking on its colour, since adding the fog
// colour to the picture would make distant ones glow.
const char* kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
flat in int vLook;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
out vec4 fragColor;
void main() {
  float a = vColor.a;
  if (vLook == 0) {
    float d = length(vUv);
    if (d > 1.0) discard;
    a *= 1.0 - smoothstep(0.55, 1.0, d);
  } else if (vLook == 2) {
    a *= 1.0 - smoothstep(0.3, 1.0, abs(vUv.x));
  }
  float f = uFog.z > 0.5 ? clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  vec3 col = uAdditive > 0.5 ? vColor.rgb : mix(vColor.rgb, uFogColor, f);
  if (uAdditive > 0.5) a *= 1.0 - f;
  fragColor = vec4(col, a);
}
)";

// The fields add up to 36 bytes with no padding between them. gpuMesh compares vertices by their
// raw bytes, so a change that brings in padding would let stray bytes keep equal vertices apart.
struct GpuVertex {
  float p[3];
  float n[3];
  uint8_t c[4];
  float uv[2];
};

// Clamps first, so values outside 0 to 1 don't wrap around in the byte. 0.5 becomes 127.5 and
// rounds to 128.
uint8_t unorm8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Reads the six clip planes straight out of a view-projection matrix. A point is inside when -w <=
// x <= w, and the same for y and z, so each plane is the fourth row plus or minus another row. glm
// stores columns first, which is why the row index comes second. The near plane r3 + r2 fits a
// depth range of -1 to 1. out must have room for six.
void planesOf(const mat4& m, glm::vec4* out) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  out[0] = r3 + r0;
  out[1] = r3 - r0;
  out[2] = r3 + r1;
  out[3] = r3 - r1;
  out[4] = r3 + r2;
  out[5] = r3 - r2;
  // With unit normals the plane equation gives a distance in world units, which sphereInside
  // compares with a radius.
  for (int i = 0; i < 6; ++i) out[i] /= glm::length(glm::vec3(out[i]));
}

// Rejects a sphere that lies wholly behind one plane. The normals point inwards, so a distance of
// -2 with radius 3 still passes. A sphere near a corner can pass although it is outside, which
// costs a draw but loses nothing visible.
bool sphereInside(const glm::vec4* planes, const vec3& c, float r) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
  return true;
}

}  // namespace

Renderer::Renderer() = default;
// The GL context must still be current here, unless shutdown() has already run; then the names are
// zero and no GL call is made.
Renderer::~Renderer() { shutdown(); }

// Must succeed before anything is drawn. The programs are built in a chain in which a failure
// skips the rest, so testing the last one covers all three and the log still holds the failed
// step. What was made before a failure stays until shutdown().
bool Renderer::init(std::string* error) {
  std::string log;
  meshProgram_ = gl::program(kMeshVs, kMeshFs, &log);
  if (meshProgram_) shadowProgram_ = gl::program(kShadowVs, kShadowFs, &log);
  if (shadowProgram_) particleProgram_ = gl::program(kParticleVs, kParticleFs, &log);
  if (!particleProgram_) {
    if (error) *error = "shader: " + log;
    return false;
  }
  const GLuint p = meshProgram_;
  // The locations fill the struct by position, so this list and the field order in the header have
  // to change together.
  mu_ = {gl::uniform(p, "uViewProj"), gl::uniform(p, "uLightVP"),     gl::uniform(p, "uViewZ"),
         gl::uniform(p, "uSunDir"),   gl::uniform(p, "uSunColor"),    gl::uniform(p, "uAmbSky"),
         gl::uniform(p, "uAmbGround"), gl::uniform(p, "uNormalOffset"), gl::uniform(p, "uShadowMap"),
         gl::uniform(p, "uShadow"),   gl::uniform(p, "uShadowFadeEnd"), gl::uniform(p, "uFogColor"),
         gl::uniform(p, "uFog")};
  su_ = {gl::uniform(shadowProgram_, "uLightVP")};
  const GLuint q = particleProgram_;
  pu_ = {gl::uniform(q, "uViewProj"), gl::uniform(q, "uViewZ"),    gl::uniform(q, "uCamRight"),
         gl::uniform(q, "uCamUp"),    gl::uniform(q, "uCamFwd"),   gl::uniform(q, "uFogColor"),
         gl::uniform(q, "uFog"),      gl::uniform(q, "uAdditive")};

  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &particleVbo_);
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Four vec4 lie back to back, attribute 3 at byte 48. The divisor of 1 moves them on once per
  // particle, so the four corners of a quad share the same values.
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(a * 16)));
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  // Has to come after the programs are built: without meshProgram_ the call would store the size
  // and make no texture.
  setShadowMapSize(shadowSize_);

  // Room taken in advance, so the first frames don't keep growing the lists. Clearing them later
  // keeps their capacity.
  staging_.reserve(4096);
  upload_.reserve(4096);
  opaque_.reserve(4096);
  batches_.reserve(1024);
  transparent_.reserve(256);
  particlesAlpha_.reserve(4096);
  particlesAdd_.reserve(4096);
  particleUpload_.reserve(4096);
  stack_.reserve(1024);
  // An incomplete shadow framebuffer is not reported by a status check here; it clears
  // shadowValid_, and views are then drawn without shadows.
  const std::string e = gl::error();
  if (!e.empty()) {
    if (error) *error = "GL set-up: " + e;
    return false;
  }
  return true;
}

// Can be called before init(), which then uses the stored size, or later, when it replaces the
// texture and framebuffer. Sizes are held to 256 to 8192, so 100 becomes 256. Framebuffer 0 is
// bound afterwards, so a caller drawing to another target must bind that again.
void Renderer::setShadowMapSize(int size) {
  shadowSize_ = std::clamp(size, 256, 8192);
  if (!meshProgram_) return;
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shader's sampler2DShadow needs compare mode. The lookup gives 1 where the point is no
  // farther from the sun than the stored depth, which means lit, and linear filtering blends the
  // results of the comparisons instead of the depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // There is no colour attachment, so drawing to and reading from colour are switched off;
  // otherwise the framebuffer could count as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadowValid_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Frees the GL objects while the context is current. Meshes seen again afterwards would be
// uploaded anew, as their entries are gone.
void Renderer::shutdown() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.shadowVao);
    glDeleteBuffers(1, &m.shadowVbo);
    glDeleteBuffers(1, &m.shadowIbo);
  }
  meshes_.clear();
  if (meshProgram_) glDeleteProgram(meshProgram_);
  if (shadowProgram_) glDeleteProgram(shadowProgram_);
  if (particleProgram_) glDeleteProgram(particleProgram_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  // Zeroed names let shutdown() run twice, as happens when the destructor follows an explicit
  // call.
  meshProgram_ = shadowProgram_ = particleProgram_ = 0;
  instanceVbo_ = particleVbo_ = particleVao_ = shadowTex_ = shadowFbo_ = 0;
}

// Finds or makes the GPU copy of a mesh, keyed by its id, and uploads again only when the version
// has changed. Marking the frame keeps sweepMeshes from freeing a copy in use. Items hold on to
// the returned pointer while further meshes are added, so meshes_ must not move its entries. m
// must not be null.
Renderer::GpuMesh* Renderer::gpuMesh(const eng::MeshPtr& m) {
  auto [it, fresh] = meshes_.try_emplace(m->id());
  GpuMesh& g = it->second;
  g.lastFrame = frame_;
  if (!fresh && g.version == m->version()) return &g;
  // Buffers and attribute layouts are set up once. A later edit refills the same buffer names, so
  // the layouts recorded in the vertex arrays stay right.
  if (fresh) {
    g.owner = m;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glGenVertexArrays(1, &g.shadowVao);
    glGenBuffers(1, &g.shadowVbo);
    glGenBuffers(1, &g.shadowIbo);
    glBindVertexArray(g.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 3, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Instance attributes are only switched on here. Their pointers depend on where a run starts
    // in the shared buffer, so bindInstances sets them before a draw.
    for (GLuint a = 4; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, n)));
    glEnableVertexAttribArray(2);
    // GL_TRUE turns the bytes back into 0 to 1 for the shader, undoing unorm8.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, c)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Locations 4 to 7 are the matrix columns, 8 the colour, and 9 the emission with the flags.
    for (GLuint a = 4; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
  }
  // Uploads happen when a mesh is first seen or edited, not per frame. Vertices a face shares
  // (the corners of a quad) are merged and drawn indexed, which saves vertex work; each
  // submesh keeps its range, so index i of the list is vertex i of the mesh.
  const bool hasN = m->normals.size() == m->positions.size();
  const bool hasC = m->colors.size() == m->positions.size();
  const bool hasUv = m->uvs.size() == m->positions.size();
  std::vector<GpuVertex> v;
  std::vector<uint32_t> idx(m->vertexCount());
  v.reserve(m->vertexCount());
  std::unordered_map<std::string_view, uint32_t> seen;
  seen.reserve(m->vertexCount());
  // Filled completely before the merging starts and not resized after, because the keys in seen
  // point into its memory.
  std::vector<GpuVertex> all(m->vertexCount());
  for (size_t i = 0; i < all.size(); ++i) {
    const vec3 p = m->positions[i];
    // An array that is missing or whose length differs from the positions is ignored, and the
    // vertex gets an upward normal, white or a zero coordinate instead.
    const vec3 n = hasN ? m->normals[i] : vec3(0, 1, 0);
    const vec4 c = hasC ? m->colors[i] : vec4(1);
    const eng::vec2 uv = hasUv ? m->uvs[i] : eng::vec2(0);
    all[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {unorm8(c.r), unorm8(c.g), unorm8(c.b), unorm8(c.a)}, {uv.x, uv.y}};
  }
  for (size_t i = 0; i < all.size(); ++i) {
    // Vertices merge when their bytes are equal, so the smallest difference in a normal or colour
    // keeps them apart. Corners A B C A C D give four vertices and the indices 0 1 2 0 2 3.
    const std::string_view key(reinterpret_cast<const char*>(&all[i]), sizeof(GpuVertex));
    auto [it, added] = seen.try_emplace(key, static_cast<uint32_t>(v.size()));
    if (added) v.push_back(all[i]);
    idx[i] = it->second;
  }
  // The element buffer binding belongs to the bound vertex array, so the array is bound first;
  // otherwise the indices would be attached to some other one.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GpuVertex)), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  // The shadow map needs positions only, so corners shared by several faces merge too (a box
  // is 8 vertices there instead of 24).
  std::vector<vec3> sp;
  // One index per mesh vertex again, so a submesh's first and count fit both index lists and
  // drawBatches needs no second range for shadows.
  std::vector<uint32_t> sidx(m->vertexCount());
  sp.reserve(v.size());
  std::unordered_map<std::string_view, uint32_t> seenPos;
  seenPos.reserve(v.size());
  for (size_t i = 0; i < m->positions.size(); ++i) {
    // These keys point into the mesh's own positions, which must stay unchanged during the loop.
    const std::string_view key(reinterpret_cast<const char*>(&m->positions[i]), sizeof(vec3));
    auto [it, added] = seenPos.try_emplace(key, static_cast<uint32_t>(sp.size()));
    if (added) sp.push_back(m->positions[i]);
    sidx[i] = it->second;
  }
  glBindVertexArray(g.shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.shadowVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sp.size() * sizeof(vec3)), sp.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.shadowIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sidx.size() * sizeof(uint32_t)), sidx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.version = m->version();
  return &g;
}

// Frees copies whose mesh no longer exists and that have gone unused for more than two frames: at
// frame 600 one last used in 597 goes, and one from 598 stays. render() calls it after drawing,
// when the queued items that point at these entries are done with.
void Renderer::sweepMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired() && it->second.lastFrame + 2 < frame_) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      glDeleteVertexArrays(1, &it->second.shadowVao);
      glDeleteBuffers(1, &it->second.shadowVbo);
      glDeleteBuffers(1, &it->second.shadowIbo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Fits an orthographic box, seen along the light, around the part of the camera's view from the
// near plane to the shadow distance or the far plane, whichever is nearer. Returns false and
// leaves lightVP alone when that part is empty.
bool Renderer::computeShadow(eng::World&, const eng::Camera& cam, const vec3& lightDir, float distance,
                             mat4& lightVP) {
  const float nearD = cam.nearClip;
  const float farD = std::min(distance, cam.farClip);
  if (farD <= nearD) return false;
  const eng::Object* co = cam.object();
  const eng::quat rot = co->rotation();
  const vec3 pos = co->position();
  const float tanHalf = std::tan(cam.fieldOfView * eng::kDegToRad * 0.5f);
  const float aspect = static_cast<float>(cam.aspect());
  vec3 f = glm::normalize(lightDir);
  // With a light almost straight up or down, a vertical hint would be nearly parallel to it and
  // the cross product too short to normalise, so another axis is used.
  vec3 upHint = std::abs(f.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
  const vec3 r = glm::normalize(glm::cross(upHint, f));
  const vec3 u = glm::cross(f, r);
  vec3 lo(1e30f), hi(-1e30f);
  // The bits of i choose a corner: 1 for right, 2 for top, 4 for far. i = 5 is the far, right,
  // bottom one. Each corner is measured along the light's three axes to find the extent.
  for (int i = 0; i < 8; ++i) {
    const float d = (i & 4) ? farD : nearD;
    const float hy = d * tanHalf, hx = hy * aspect;
    const vec3 local((i & 1) ? hx : -hx, (i & 2) ? hy : -hy, d);
    const vec3 w = pos + rot * local;
    const vec3 l(glm::dot(r, w), glm::dot(u, w), glm::dot(f, w));
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
  }
  // A square, its size in whole metres and its centre on the texel grid, so shadows stay
  // put while the camera moves.
  const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f);
  const float texel = size / static_cast<float>(shadowSize_);
  // Rounding down moves the centre by less than a texel. With 100 m over 2048 texels that is under
  // 0.049 m, well within the half metre or more the size leaves on either side.
  const float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
  const float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
  // Holds the light's axes as rows and has no translation; the bounds passed to the projection
  // place the box instead. That keeps the texel grid fixed in the world.
  mat4 view(1);
  view[0] = vec4(r.x, u.x, f.x, 0);
  view[1] = vec4(r.y, u.y, f.y, 0);
  view[2] = vec4(r.z, u.z, f.z, 0);
  const float h = size * 0.5f;
  // Casters up to 80 m towards the sun still throw shadows into view.
  lightVP = glm::orthoLH_NO(cx - h, cx + h, cy - h, cy + h, lo.z - 80.0f, hi.z + 1.0f) * view;
  return true;
}

// Tests the mesh's bounds against the view and the shadow box separately, then queues one item and
// one instance for each material slot that draws something. A renderer without a mesh, vertices or
// slots is passed over without being counted as culled.
void Renderer::addRenderer(eng::MeshRenderer& r, const mat4& m) {
  const eng::MeshPtr& mesh = r.mesh;
  if (!mesh || mesh->vertexCount() == 0) return;
  const auto& slots = r.sharedMaterials();
  if (slots.empty()) return;
  // Bounding sphere for culling.
  const vec3 bc = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
  const float br = glm::length(mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
  // The longest matrix column is the largest axis scale. A radius of 0.5 scaled by (1, 3, 2)
  // becomes 1.5, so the sphere still covers the mesh under uneven scaling.
  const float scale = std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
  const vec3 wc = vec3(m * vec4(bc, 1));
  const float wr = br * scale + 1e-3f;
  const float depth = glm::dot(viewZ_, vec4(wc, 1));
  // depth - wr is the nearest point of the sphere, so an object is dropped for distance once the
  // whole of it lies past the limit.
  const bool inView = depth - wr < viewLimit_ && sphereInside(frustum_, wc, wr);
  // Parts too small to darken a texel and a half of the map throw no visible shadow.
  const bool cast = r.castShadows && shadowOn_ && wr > minCasterRadius_ && sphereInside(shadowFrustum_, wc, wr);
  // An object out of view is kept if it casts, since its shadow may fall on something that is in
  // view.
  if (!inView && !cast) {
    ++stats_.culled;
    return;
  }
  // A negative determinant means the matrix mirrors the mesh, which reverses its winding; the
  // drawing code then swaps the front face.
  const float det = glm::determinant(mat3(m));
  GpuMesh* g = nullptr;
  for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
    const eng::Material* mat = slots[static_cast<size_t>(s)].get();
    const int sub = r.submeshForSlot(s);
    if (!mat || sub < 0) continue;
    const eng::Submesh& sm = mesh->submeshes[static_cast<size_t>(sub)];
    if (sm.count == 0) continue;
    const bool transparent = mat->transparent();
    // Transparent parts cast no shadow, so out of view there is nothing left to draw.
    if (transparent && !inView) continue;
    // Fetched at the first slot that really draws, so a culled mesh is not uploaded.
    if (!g) g = gpuMesh(mesh);
    MeshInstance inst;
    std::memcpy(inst.model, glm::value_ptr(m), sizeof(inst.model));
    std::memcpy(inst.color, glm::value_ptr(mat->color), sizeof(inst.color));
    inst.emission[0] = mat->emission.r;
    inst.emission[1] = mat->emission.g;
    inst.emission[2] = mat->emission.b;
    // The flags the mesh shader unpacks: 1 for receiving shadows, 2 for unlit.
    inst.emission[3] = static_cast<float>((r.receiveShadows ? 1 : 0) | (mat->unlit ? 2 : 0));
    // Filled by position in the header's field order. The instance index is read before the push
    // below and so names the entry about to be added. Blend is 0 for opaque, 1 for alpha and 2 for
    // additive.
    Item it{g,
            sm.first,
            sm.count,
            static_cast<uint32_t>(staging_.size()),
            depth,
            static_cast<uint8_t>(det < 0),
            static_cast<uint8_t>(cast && !transparent),
            static_cast<uint8_t>(mat->doubleSided),
            static_cast<uint8_t>(transparent ? (mat->blend == eng::BlendMode::Additive ? 2 : 1) : 0),
            static_cast<uint8_t>(inView),
            mesh->id()};
    staging_.push_back(inst);
    (transparent ? transparent_ : opaque_).push_back(it);
  }
}

// Turns particles into world-space instances, split by blending because the two lists are drawn
// with different blend functions.
void Renderer::addParticles(const eng::ParticleSystem& ps, const mat4& m, const vec3& scale) {
  const auto parts = ps.particles();
  if (parts.empty()) return;
  const bool local = ps.space == eng::SimulationSpace::Local;
  const float sizeScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  auto& out = ps.additive ? particlesAdd_ : particlesAlpha_;
  const float look = static_cast<float>(static_cast<int>(ps.look));
  for (const eng::Particle& p : parts) {
    const vec3 wp = local ? vec3(m * vec4(p.position, 1)) : p.position;
    const float size = ps.sizeOf(p) * sizeScale;
    // A corner of the quad lies about 0.707 of the size from its centre, so the full size as
    // radius covers the quad at any rotation, with 0.5 to spare.
    if (!sphereInside(frustum_, wp, size + 0.5f)) continue;
    const vec4 c = ps.colorOf(p);
    // The zero w turns and scales the velocity without moving it. After the stretch its length is
    // the streak's length: speed 4 with stretch 0.1 draws 0.4.
    const vec3 v = (local ? vec3(m * vec4(p.velocity, 0)) : p.velocity) * ps.stretch;
    const float rot = p.rotation * eng::kDegToRad;
    // A cosine from -1 to 1 that the shader uses as the width for look 3. The lifetime shifts the
    // phase, so particles with different lifetimes don't turn in step.
    const float flip = std::cos(rot * 1.3f + p.lifetime * 17.0f);
    out.push_back({{wp.x, wp.y, wp.z, size}, {c.r, c.g, c.b, c.a}, {v.x, v.y, v.z, rot}, {look, flip, 0, 0}});
  }
}

// Walks the tree depth first with its own stack instead of recursion. Roots and children are
// pushed in reverse, so they come off in their listed order: A, B goes in as B, A and A is handled
// first.
void Renderer::collect(eng::World& world, eng::Object* subtree) {
  stack_.clear();
  if (subtree) {
    stack_.push_back(subtree);
  } else {
    const auto& roots = world.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack_.push_back(*it);
  }
  while (!stack_.empty()) {
    eng::Object* o = stack_.back();
    stack_.pop_back();
    // Dropping an object here drops its whole branch, as its children are never pushed. That is
    // why looking at the object's own active flag is enough during the walk.
    if (!o->activeSelf() || o->destroyed()) continue;
    // The skip filter applies to world views; a subtree asked for by name is drawn whatever the
    // filter says.
    if (!subtree && skip_ && skip_(*o)) continue;
    for (const auto& c : o->components()) {
      if (!c->enabled() || !c->alive()) continue;
      if (auto* r = dynamic_cast<eng::MeshRenderer*>(c.get())) {
        addRenderer(*r, o->localToWorld());
      } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c.get())) {
        addParticles(*ps, o->localToWorld(), o->lossyScale());
      }
    }
    const auto& ch = o->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack_.push_back(*it);
  }
}

// Points the instance attributes at the run starting with instance first, which stands in for a
// base-instance draw. It changes the bound vertex array, so that must be bound beforehand.
// Attribute 8 lies 64 bytes into an instance. The shadow arrays leave 8 and 9 switched off, so
// setting them there does no harm.
void Renderer::bindInstances(GLuint first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
  for (GLuint a = 0; a < 6; ++a)
    glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(base + a * 16)));
}

// Cuts the sorted opaque items into runs that one instanced draw can cover. Items A A A B give the
// ranges 0 to 3 and 3 to 4, with the end not included. These positions are also positions in the
// uploaded buffer.
void Renderer::buildBatches() {
  batches_.clear();
  const size_t n = opaque_.size();
  for (size_t i = 0; i < n;) {
    const Item& a = opaque_[i];
    size_t j = i + 1;
    float nearest = a.depth;
    while (j < n && opaque_[j].meshId == a.meshId && opaque_[j].first == a.first && opaque_[j].flip == a.flip &&
           opaque_[j].twoSided == a.twoSided && opaque_[j].cast == a.cast && opaque_[j].inView == a.inView) {
      // The run's nearest depth decides its place when opaquePass orders the batches from near to
      // far.
      nearest = std::min(nearest, opaque_[j].depth);
      ++j;
    }
    batches_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(j), nearest});
    i = j;
  }
}

// Draws the batches for either pass. Cast and inView are part of the batching key, so the first
// item answers for the whole run. The caller picks the program and which face to cull.
void Renderer::drawBatches(bool shadowPass) {
  // -1 matches neither 0 nor 1, so the first batch drawn sets both states whatever the pass before
  // left behind.
  int cullState = -1, frontState = -1;
  for (const Batch& bt : batches_) {
    const Item& a = opaque_[bt.begin];
    if (!(shadowPass ? a.cast : a.inView)) continue;
    glBindVertexArray(shadowPass ? a.mesh->shadowVao : a.mesh->vao);
    bindInstances(bt.begin);
    if (cullState != !a.twoSided) {
      cullState = !a.twoSided;
      if (cullState) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    if (frontState != a.flip) {
      frontState = a.flip;
      // Clockwise is the normal front here, and a mirrored model turns it round.
      glFrontFace(a.flip ? GL_CCW : GL_CW);
    }
    const GLsizei count = static_cast<GLsizei>(bt.end - bt.begin);
    // The index offset is in bytes, four per index: a submesh starting at index 36 begins at byte
    // 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(a.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(a.first) * 4), count);
    if (shadowPass) {
      ++stats_.shadowDrawCalls;
    } else {
      ++stats_.drawCalls;
      stats_.instances += count;
      // 36 indices drawn 10 times count as 120 triangles.
      stats_.triangles += static_cast<int64_t>(a.count / 3) * count;
    }
  }
}

// Starts a new frame, resets the statistics and draws through the main camera. Without a camera
// the viewport is cleared to black.
void Renderer::render(eng::World& world, const Viewport& vp) {
  ++frame_;
  stats_ = {};
  eng::Camera* cam = eng::Camera::main(world);
  if (!cam) {
    glViewport(vp.x, vp.y, vp.w, vp.h);
    glScissor(vp.x, vp.y, vp.w, vp.h);
    // glClear ignores the viewport, so the scissor box keeps the rest of the window untouched.
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  renderView(world, *cam, vp, nullptr);
  if (frame_ % 600 == 0) sweepMeshes();
}

// Draws one branch of the tree with the given camera, without shadows or fog. It starts no new
// frame and doesn't reset the statistics, so its draw calls and triangles add to those of the last
// render().
void Renderer::renderModels(eng::World& world, eng::Object& root, const eng::Camera& cam, const Viewport& vp) {
  renderView(world, cam, vp, &root);
}

// A view is drawn in phases: the camera and shadow set-up, gathering and sorting what is
// drawn, one upload of the instances, then the shadow map, the opaque surfaces, the
// transparent ones and the particles.
void Renderer::renderView(eng::World& world, const eng::Camera& cam, const Viewport& vp, eng::Object* subtree) {
  const eng::RenderSettings& rs = world.system<eng::RenderSettings>();
  const eng::Light* sun = eng::Light::sun(world);
  ViewSetup view;
  // Comes before gathering, since culling reads the planes, depth row and limits set here. The
  // upload then has to come before the shadow pass, the first to draw from the instance buffer.
  beginView(world, cam, vp, subtree, sun, rs, view);
  gatherItems(world, subtree);
  uploadInstances();
  const float normalOffset = shadowOn_ ? shadowPass(view.lightVP, vp) : 0.0f;
  opaquePass(cam, rs, sun, view, normalOffset, subtree != nullptr);
  transparentPass();
  particlePass(rs, view, subtree != nullptr);
  // Leaves no vertex array bound, the scissor test off and GL's default winding, so drawing done
  // elsewhere doesn't inherit this view's settings.
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
}

void Renderer::beginView(eng::World& world, const eng::Camera& cam, const Viewport& vp, eng::Object* subtree,
                         const eng::Light* sun, const eng::RenderSettings& rs, ViewSetup& out) {
  // Remembers the target the caller bound, which may be an offscreen one, so shadowPass can return
  // to it.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundFbo_);
  glViewport(vp.x, vp.y, vp.w, vp.h);
  glScissor(vp.x, vp.y, vp.w, vp.h);
  glEnable(GL_SCISSOR_TEST);
  const mat4 view = cam.viewMatrix();
  out.viewProj = cam.projectionMatrix() * view;
  // The third row of the view matrix: its dot product with a world point gives the depth along the
  // view without a full matrix multiply. The shaders get the same row for fog and shadow fading.
  viewZ_ = vec4(view[0][2], view[1][2], view[2][2], view[3][2]);
  camRight_ = cam.object()->right();
  camUp_ = cam.object()->up();
  camFwd_ = cam.object()->forward();
  planesOf(out.viewProj, frustum_);

  out.lightVP = mat4(1);
  // computeShadow stands last so that it runs, and fills lightVP, only when the cheaper tests have
  // passed. The result steers culling, the shadow pass and the mesh shader alike.
  shadowOn_ = !subtree && sun && sun->shadows && rs.shadowDistance > 0 && shadowValid_ && sun->intensity > 0 &&
              computeShadow(world, cam, sun->direction(), rs.shadowDistance, out.lightVP);
  if (shadowOn_) {
    planesOf(out.lightVP, shadowFrustum_);
    minCasterRadius_ = 1.5f * 2.0f / out.lightVP[0][0] / static_cast<float>(shadowSize_);
  }
  // When fog and background are one colour, anything wholly past the fog's end is invisible.
  const vec4 bgc = cam.backgroundColor;
  // Half of 1/255 is less than one step of an 8-bit colour, so a closer match than that can't be
  // told apart on screen. Otherwise 1e30 stands for no limit, as it does for panels, which are
  // drawn without fog.
  viewLimit_ = !subtree && rs.fog && rs.fogEnd > rs.fogStart &&
                       glm::all(glm::lessThan(glm::abs(vec3(bgc) - vec3(rs.fogColor)), vec3(0.5f / 255)))
                   ? rs.fogEnd
                   : 1e30f;
}

// Starts from empty lists, collects, then sorts. buildBatches comes last because it looks for
// equal neighbours.
void Renderer::gatherItems(eng::World& world, eng::Object* subtree) {
  staging_.clear();
  opaque_.clear();
  transparent_.clear();
  particlesAlpha_.clear();
  particlesAdd_.clear();
  collect(world, subtree);

  // Compares the same fields as buildBatches. If one gains a field the other must too, or items
  // that belong together would end up in separate runs or unlike ones would share a draw.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.meshId != b.meshId) return a.meshId < b.meshId;
    if (a.first != b.first) return a.first < b.first;
    if (a.flip != b.flip) return a.flip < b.flip;
    if (a.twoSided != b.twoSided) return a.twoSided < b.twoSided;
    if (a.cast != b.cast) return a.cast < b.cast;
    return a.inView < b.inView;
  });
  // Farthest first, as blending needs. The depth is that of the bounding sphere's centre, so the
  // order is per submesh and not per triangle.
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  buildBatches();
}

// One upload: opaque runs first, then the transparent ones in drawing order.
void Renderer::uploadInstances() {
  // The staged instances are in tree order; copying them in sorted order puts instance i of the
  // buffer at opaque_[i], with the transparent ones starting at opaque_.size().
  upload_.clear();
  for (const Item& it : opaque_) upload_.push_back(staging_[it.instance]);
  for (const Item& it : transparent_) upload_.push_back(staging_[it.instance]);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Doubling leaves room to grow: 3000 instances reserve 6000, and later counts up to that need no
  // larger store.
  if (upload_.size() > instanceCapacity_) instanceCapacity_ = std::max<size_t>(1024, upload_.size() * 2);
  // A fresh store each frame (orphaning): no wait on last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
               GL_STREAM_DRAW);
  if (!upload_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(MeshInstance)), upload_.data());
}

// Returns how far surfaces are pushed along their normals when they look the map up.
float Renderer::shadowPass(const mat4& lightVP, const Viewport& vp) {
  // The scissor box belongs to the view's rectangle and would cut off part of the map, for the
  // clear as well as the draws.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);
  // A depth clear does nothing while depth writes are off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Only the sides facing away from the sun go into the map: lit faces then never shadow
  // themselves, and it is half the work.
  glCullFace(GL_FRONT);
  // Positive offsets push the stored depth away from the sun, so rounding in the map doesn't make
  // a surface shade itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(su_.lightVP, 1, GL_FALSE, glm::value_ptr(lightVP));
  drawBatches(true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The next passes expect the view's own target, viewport and scissor box again.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, boundFbo_);
  glViewport(vp.x, vp.y, vp.w, vp.h);
  glEnable(GL_SCISSOR_TEST);
  // World size of a shadow texel, from the light's projection scale.
  return 1.5f * 2.0f / lightVP[0][0] / static_cast<float>(shadowSize_);
}

// Models on a panel keep what is drawn and only get their own depth.
void Renderer::opaquePass(const eng::Camera& cam, const eng::RenderSettings& rs, const eng::Light* sun,
                          const ViewSetup& view, float normalOffset, bool onPanel) {
  const vec4 bg = cam.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(onPanel ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  const bool fogOn = rs.fog && !onPanel;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Undoes the front-face culling that the shadow pass may have left set.
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  glUseProgram(meshProgram_);
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniformMatrix4fv(mu_.lightVP, 1, GL_FALSE, glm::value_ptr(view.lightVP));
  glUniform4fv(mu_.viewZ, 1, glm::value_ptr(viewZ_));
  // The shader wants the direction towards the sun, hence the minus. Without a sun the light is
  // black and ambient remains.
  const vec3 toSun = sun ? -glm::normalize(sun->direction()) : vec3(0, 1, 0);
  const vec3 sunColor = sun ? sun->color * sun->intensity : vec3(0);
  glUniform3fv(mu_.sunDir, 1, glm::value_ptr(toSun));
  glUniform3fv(mu_.sunColor, 1, glm::value_ptr(sunColor));
  glUniform3fv(mu_.ambSky, 1, glm::value_ptr(rs.ambientSky));
  glUniform3fv(mu_.ambGround, 1, glm::value_ptr(rs.ambientGround));
  glUniform1f(mu_.normalOffset, normalOffset);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(mu_.shadowMap, 0);
  const float strength = sun ? sun->shadowStrength : 0.0f;
  const float texel = 1.0f / static_cast<float>(shadowSize_);
  // The last value is where the fade begins: a shadow distance of 100 starts it at 85. The third
  // switches the lookup off when this view has no shadow map.
  glUniform4f(mu_.shadow, strength, texel, shadowOn_ ? 1.0f : 0.0f, rs.shadowDistance * 0.85f);
  glUniform1f(mu_.shadowFadeEnd, rs.shadowDistance);
  glUniform3f(mu_.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  // The lower bound avoids a division by zero when start and end coincide. Fog from 20 to 120
  // gives 1/100, so depth 70 is half fogged.
  const float fogRange = std::max(1e-3f, rs.fogEnd - rs.fogStart);
  glUniform3f(mu_.fog, rs.fogStart, 1.0f / fogRange, fogOn ? 1.0f : 0.0f);
  // Near runs first, so hidden surfaces behind them fail the depth test before shading.
  std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
  // Sorting the batches moved whole runs and not the items inside them, so their positions still
  // match the instance buffer.
  drawBatches(false);
}

// Back to front, over the opaque surfaces' depth without writing it.
void Renderer::transparentPass() {
  if (transparent_.empty()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // The transparent instances were uploaded right behind the opaque ones.
  const GLuint base = static_cast<GLuint>(opaque_.size());
  for (size_t i = 0; i < transparent_.size(); ++i) {
    const Item& a = transparent_[i];
    // Additive blending keeps the full background and adds to it; alpha blending lets it through
    // by one minus alpha.
    glBlendFunc(GL_SRC_ALPHA, a.blend == 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    if (a.twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glFrontFace(a.flip ? GL_CCW : GL_CW);
    glBindVertexArray(a.mesh->vao);
    // Items are drawn one by one, because batching them by mesh would break the back-to-front
    // order.
    bindInstances(base + static_cast<GLuint>(i));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(a.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(a.first) * 4), 1);
    ++stats_.drawCalls;
    ++stats_.instances;
    stats_.triangles += a.count / 3;
  }
  // Depth writes must be on again, or the next depth clear would have no effect.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Puts both particle lists in one buffer, alpha first, and draws each with its own blending. Depth
// is tested against the opaque scene but not written, so particles don't hide one another.
void Renderer::particlePass(const eng::RenderSettings& rs, const ViewSetup& view, bool onPanel) {
  const size_t np = particlesAlpha_.size() + particlesAdd_.size();
  stats_.particles = static_cast<int>(np);
  if (!np) return;
  particleUpload_.clear();
  particleUpload_.insert(particleUpload_.end(), particlesAlpha_.begin(), particlesAlpha_.end());
  particleUpload_.insert(particleUpload_.end(), particlesAdd_.begin(), particlesAdd_.end());
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  if (np > particleCapacity_) particleCapacity_ = std::max<size_t>(1024, np * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleInstance)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(np * sizeof(ParticleInstance)), particleUpload_.data());
  const bool fogOn = rs.fog && !onPanel;
  const float fogRange = std::max(1e-3f, rs.fogEnd - rs.fogStart);
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniform4fv(pu_.viewZ, 1, glm::value_ptr(viewZ_));
  glUniform3fv(pu_.camRight, 1, glm::value_ptr(camRight_));
  glUniform3fv(pu_.camUp, 1, glm::value_ptr(camUp_));
  glUniform3fv(pu_.camFwd, 1, glm::value_ptr(camFwd_));
  glUniform3f(pu_.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  glUniform3f(pu_.fog, rs.fogStart, 1.0f / fogRange, fogOn ? 1.0f : 0.0f);
  // The quads of look 3 get a negative width when they turn over, which reverses their winding;
  // culling would make them vanish.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  // Shifts the attributes to the start of the list, as bindInstances does for meshes. It relies on
  // particleVao_ and particleVbo_ being bound, and an empty list makes no draw.
  auto draw = [&](size_t first, size_t count, bool additive) {
    if (!count) return;
    glUniform1f(pu_.additive, additive ? 1.0f : 0.0f);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    for (GLuint a = 0; a < 4; ++a)
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(first * sizeof(ParticleInstance) + a * 16)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
  };
  draw(0, particlesAlpha_.size(), false);
  draw(particlesAlpha_.size(), particlesAdd_.size(), true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// --- offscreen targets ---

RenderTarget::~RenderTarget() { destroy(); }

// Replaces what the target held before with new colour and depth storage, plus a second
// framebuffer when multisampled. Framebuffer 0 is bound on return, so bind() must follow before
// drawing. If it returns false, the partial objects stay until destroy() or the next create().
bool RenderTarget::create(int w, int h, int samples, std::string* error) {
  destroy();
  w_ = w;
  h_ = h;
  // 0 and 1 both mean no multisampling. Zero samples gives plain storage, so the same calls below
  // serve both cases.
  samples_ = samples > 1 ? samples : 0;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // glReadPixels can't read a multisampled framebuffer, so read() first resolves into this one. It
  // needs colour only.
  if (ok && samples_) {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok && error) *error = "incomplete framebuffer";
  return ok;
}

// Zeroed names make a second call harmless, which create() and the destructor rely on.
void RenderTarget::destroy() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  fbo_ = resolveFbo_ = color_ = depth_ = resolveColor_ = 0;
}

// Leaves the viewport alone. A view drawn next sets its own and returns to this target after its
// shadow pass.
void RenderTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

// Copies the whole picture into rgba, resolving the samples first if there are any, and leaves
// this target bound for both reading and drawing.
void RenderTarget::read(std::vector<uint8_t>& rgba) const {
  if (samples_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A resolve needs source and destination rectangles of the same size. The scissor test also
    // limits a blit, so it should be off, as renderView leaves it.
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  }
  readPixels(0, 0, w_, h_, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Reads from whichever framebuffer is bound for reading, with x and y counted from the lower left,
// so the bottom row comes first in the result.
void readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  // Widening before the multiplication keeps large sizes from overflowing int. 640 by 480 takes
  // 1,228,800 bytes.
  rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Rows are packed without gaps, which matches the size reserved above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace sr::platform
