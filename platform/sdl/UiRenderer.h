#pragma once
// Draws the 2D overlay in canvas units (origin bottom left): solid and rounded panels, filled
// images (horizontal, vertical, radial), icons made from distance-field shapes and text with
// outline and shadow. Everything between begin() and end() goes out in one draw call, in the
// order it was given (later on top).
#include <epoxy/gl.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/Renderer.h"

namespace sr::platform {

// Local -> canvas: p' = o + x * p.x + y * p.y.
struct Affine2 {
  eng::vec2 x{1, 0}, y{0, 1}, o{0, 0};
  eng::vec2 apply(const eng::vec2& p) const { return o + x * p.x + y * p.y; }
  Affine2 operator*(const Affine2& b) const { return {x * b.x.x + y * b.x.y, x * b.y.x + y * b.y.y, apply(b.o)}; }
  static Affine2 at(const eng::vec2& pos, float degrees = 0, const eng::vec2& scale = eng::vec2(1));
};

// Local -> canvas through a plane projection: p' = (h * (p, 1)).xy / z. Affine maps have a last
// row of (0, 0, 1); panels seen through a perspective camera do not, and still draw right.
struct UiXform {
  glm::mat3 h{1};
  UiXform() = default;
  explicit UiXform(const glm::mat3& m) : h(m) {}
  UiXform(const Affine2& a) : h(glm::vec3(a.x, 0), glm::vec3(a.y, 0), glm::vec3(a.o, 1)) {}  // NOLINT
  glm::vec3 apply(const eng::vec2& p) const { return h * glm::vec3(p, 1.0f); }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

enum class IconShape { Circle, Ring, Triangle, Star, Heart, Cross, Plus, Check, Diamond, Arrow };

struct TextStyle {
  float size = 40;  // canvas units per line
  eng::vec4 color{1};
  HAlign h = HAlign::Center;
  VAlign v = VAlign::Middle;
  bool wrap = false;
  float lineSpacing = 1;
  float outline = 0;  // width as a share of the size (0.08 is a strong outline)
  eng::vec4 outlineColor{0, 0, 0, 1};
  eng::vec2 shadowOffset{0};  // canvas units; zero means no shadow
  eng::vec4 shadowColor{0, 0, 0, 0.45f};
};

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool init(const Font* font, std::string* error);
  void shutdown();

  void begin(const Viewport& vp, const eng::vec2& canvasSize);
  // A rectangle [min, max] of local space, optionally with rounded corners (local units).
  void rect(const UiXform& xf, const eng::vec2& min, const eng::vec2& max, const eng::vec4& color, float radius = 0);
  // Part of a rectangle by a fill method and amount 0..1.
  void filledRect(const UiXform& xf, const eng::vec2& min, const eng::vec2& max, const eng::vec4& color,
                  float radius, FillMethod method, float amount, FillOrigin origin = 0, bool clockwise = true);
  void icon(IconShape shape, const UiXform& xf, const eng::vec2& min, const eng::vec2& max, const eng::vec4& color,
            float thickness = 0.22f);
  // Rich text (with `<color=#RRGGBB>` spans) laid out in the box [min, max].
  void text(std::string_view richText, const UiXform& xf, const eng::vec2& min, const eng::vec2& max,
            const TextStyle& style);
  // Runs already split by colour; allocates nothing once its buffers have grown.
  void text(std::span<const RunView> runs, const UiXform& xf, const eng::vec2& min, const eng::vec2& max,
            const TextStyle& style);
  // Draws what was given so far; the pass goes on after it (for 3D models between widgets).
  void flush();
  void end();

  int drawCalls() const { return drawCalls_; }
  const Font* font() const { return font_; }

 private:
  struct Vertex {
    float pos[3];  // canvas units, and the projective w
    float local[2];
    float uv[2];
    float half[2];
    uint8_t color[4];
    uint8_t color2[4];
    float params[4];  // mode, radius or shape, a, b
  };
  void quad(const UiXform& xf, const eng::vec2& min, const eng::vec2& max, const eng::vec2& lmin,
            const eng::vec2& lmax, const eng::vec2& centre, const eng::vec2& half, const eng::vec2& uv0,
            const eng::vec2& uv1, const eng::vec4& c, const eng::vec4& c2, const eng::vec4& params);
  const Font* font_ = nullptr;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  GLint uCanvas_ = -1, uAtlas_ = -1;
  size_t capacity_ = 0;
  std::vector<Vertex> verts_;
  std::vector<PlacedGlyph> placed_;
  std::vector<RunView> runViews_;
  eng::RichText rich_;
  eng::vec2 canvas_{1, 1};
  int drawCalls_ = 0;
};

}  // namespace sr::platform
