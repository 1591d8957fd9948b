#pragma once
// The 3D renderer: OpenGL 3.3 core. Meshes are drawn instanced, one draw per run of renderers
// that share a mesh part; a shadow map from the sun covers the view out to the shadow
// distance; fog is linear along the view axis; particles are camera-facing instanced quads.
//
// Camera maths is the engine's left-handed one: clip = projection (left-handed) * view, with
// no axis flip, so our meshes (clockwise seen from the front) use glFrontFace(GL_CW), and
// mirrored objects (negative determinant) GL_CCW.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {
class World;
class Object;
class Camera;
class MeshRenderer;
class ParticleSystem;
class Material;
class Light;
class RenderSettings;
}  // namespace eng

namespace sr::platform {

// A rectangle of the framebuffer in GL pixels (origin bottom left).
struct Viewport {
  int x = 0, y = 0, w = 1, h = 1;
};

struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int instances = 0;
  int culled = 0;
  int particles = 0;
  int64_t triangles = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL 3.3 core context. False with a message on failure.
  bool init(std::string* error);
  void shutdown();
  void setShadowMapSize(int size);
  int shadowMapSize() const { return shadowSize_; }

  // Draws the world through its main camera into the bound framebuffer, inside vp (cleared to
  // the camera background first). Nothing in here allocates once the scene's meshes are known.
  void render(eng::World& world, const Viewport& vp);
  // Draws the meshes under root (models on a UI panel) through cam over what is drawn, with
  // depth of their own, sun and ambient light, no fog and no shadows.
  void renderModels(eng::World& world, eng::Object& root, const eng::Camera& cam, const Viewport& vp);
  const RenderStats& stats() const { return stats_; }

  // Objects whose subtree the 3D pass must skip (drawn by another pass, e.g. UI canvases).
  void setSkip(bool (*skip)(const eng::Object&)) { skip_ = skip; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint shadowVao = 0, shadowVbo = 0, shadowIbo = 0;  // positions only
    uint32_t version = 0;
    std::weak_ptr<const eng::Mesh> owner;
    uint64_t lastFrame = 0;
  };
  struct MeshInstance {
    float model[16];
    float color[4];
    float emission[4];  // rgb added light, w flags: 1 receives shadows, 2 unlit
  };
  struct ParticleInstance {
    float posSize[4];
    float color[4];
    float vel[4];   // stretched velocity, rotation (radians)
    float look[4];  // look, confetti flip
  };
  struct Item {
    GpuMesh* mesh;
    uint32_t first, count;
    uint32_t instance;  // into staging_
    float depth;
    uint8_t flip, cast, twoSided, blend, inView;
    uint64_t meshId;
  };

  GpuMesh* gpuMesh(const eng::MeshPtr& m);
  void renderView(eng::World& world, const eng::Camera& cam, const Viewport& vp, eng::Object* subtree);
  // The phases of renderView, in order.
  struct ViewSetup {
    glm::mat4 viewProj{1}, lightVP{1};
  };
  void beginView(eng::World& world, const eng::Camera& cam, const Viewport& vp, eng::Object* subtree,
                 const eng::Light* sun, const eng::RenderSettings& rs, ViewSetup& out);
  void gatherItems(eng::World& world, eng::Object* subtree);
  void uploadInstances();
  float shadowPass(const glm::mat4& lightVP, const Viewport& vp);
  void opaquePass(const eng::Camera& cam, const eng::RenderSettings& rs, const eng::Light* sun, const ViewSetup& view,
                  float normalOffset, bool onPanel);
  void transparentPass();
  void particlePass(const eng::RenderSettings& rs, const ViewSetup& view, bool onPanel);
  void collect(eng::World& world, eng::Object* subtree);
  void addRenderer(eng::MeshRenderer& r, const glm::mat4& m);
  void addParticles(const eng::ParticleSystem& ps, const glm::mat4& m, const eng::vec3& scale);
  struct Batch {
    uint32_t begin, end;  // a run of opaque_ sharing mesh part and state
    float depth;          // nearest centre along the view axis
  };
  void buildBatches();
  void drawBatches(bool shadowPass);
  void bindInstances(GLuint offsetInstances);
  void sweepMeshes();
  bool computeShadow(eng::World& world, const eng::Camera& cam, const eng::vec3& lightDir, float distance,
                     glm::mat4& lightVP);

  GLuint meshProgram_ = 0, shadowProgram_ = 0, particleProgram_ = 0;
  GLuint instanceVbo_ = 0, particleVbo_ = 0, particleVao_ = 0;
  size_t instanceCapacity_ = 0, particleCapacity_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 1024;
  bool shadowValid_ = false;

  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::vector<MeshInstance> staging_;
  std::vector<MeshInstance> upload_;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<Batch> batches_;
  std::vector<ParticleInstance> particlesAlpha_;
  std::vector<ParticleInstance> particlesAdd_;
  std::vector<ParticleInstance> particleUpload_;
  std::vector<eng::Object*> stack_;
  glm::vec4 frustum_[6];
  glm::vec4 shadowFrustum_[6];
  bool shadowOn_ = false;
  float minCasterRadius_ = 0;
  float viewLimit_ = 1e30f;
  GLint boundFbo_ = 0;
  glm::vec4 viewZ_{0};
  glm::vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0}, camFwd_{0, 0, 1};
  uint64_t frame_ = 0;
  RenderStats stats_;
  bool (*skip_)(const eng::Object&) = nullptr;

  struct MeshUniforms {
    GLint viewProj, lightVP, viewZ, sunDir, sunColor, ambSky, ambGround, normalOffset, shadowMap, shadow,
        shadowFadeEnd, fogColor, fog;
  } mu_{};
  struct ShadowUniforms {
    GLint lightVP;
  } su_{};
  struct ParticleUniforms {
    GLint viewProj, viewZ, camRight, camUp, camFwd, fogColor, fog, additive;
  } pu_{};
};

// An offscreen colour + depth target, optionally multisampled (resolved on read).
class RenderTarget {
 public:
  ~RenderTarget();
  bool create(int w, int h, int samples, std::string* error);
  void destroy();
  void bind() const;  // for drawing
  // Resolves if multisampled and reads RGBA8 rows bottom-up.
  void read(std::vector<uint8_t>& rgba) const;
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
  int w_ = 0, h_ = 0, samples_ = 0;
};

// Reads RGBA8 from the bound read framebuffer, rows bottom-up.
void readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba);

}  // namespace sr::platform
