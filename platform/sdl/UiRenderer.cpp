/*
 * Turns rectangles, icons and text into textured quads and draws them with a single shader
 * program. The shape methods work out a box, its colours and four packed parameters; quad()
 * projects the corners and appends six vertices to a shared list, and flush() uploads and draws
 * that list, then empties it. Since there is no depth test, the order of the calls alone decides
 * what covers what. init() needs a current GL context and comes first; after that each pass runs
 * begin(), the shapes with any flushes between them, and end().
 */
#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/GlUtil.h"

namespace sr::platform {

using eng::vec2;
using eng::vec3;
using eng::vec4;

// Scales along the local axes first, then turns counterclockwise, then moves. With 90 degrees and
// scale (2, 1), local (1, 0) lands at pos + (0, 2).
Affine2 Affine2::at(const vec2& pos, float degrees, const vec2& scale) {
  const float r = degrees * eng::kDegToRad, c = std::cos(r), s = std::sin(r);
  return {vec2(c, s) * scale.x, vec2(-s, c) * scale.y, pos};
}

namespace {

// These values travel to the fragment shader as a float in params.x and are compared there as
// plain numbers, so both sides have to agree.
enum Mode { kBox = 0, kText = 1, kIcon = 2 };

// The attribute locations match the ones init() sets up. Canvas positions map to -1..1, so x = 960
// on a 1280 wide canvas gives 0.5; multiplying by w cancels the division the GPU does later. The
// flat outputs are equal on all vertices of a quad and need no interpolation.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aColor2;
layout(location = 6) in vec4 aParams;
uniform vec2 uCanvas;
out vec2 vLocal;
out vec2 vUv;
flat out vec2 vHalf;
out vec4 vColor;
out vec4 vColor2;
flat out vec4 vParams;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vHalf = aHalf;
  vColor = aColor;
  vColor2 = aColor2;
  vParams = aParams;
  // w from the plane projection keeps local coordinates perspective-correct on tilted panels.
  gl_Position = vec4((aPos.xy / uCanvas * 2.0 - 1.0) * aPos.z, 0.0, aPos.z);
}
)";

// Each shape yields a signed distance, negative inside, and cover() turns it into alpha over about
// one pixel, giving 0.5 right on the edge. Icons are evaluated in units of half the box's shorter
// side, then scaled back. For boxes, params.z in [0, 1) is a radial share and anything else means
// no radial cut; params.w holds the origin, plus 4 for counterclockwise.
const char* kFs = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
flat in vec2 vHalf;
in vec4 vColor;
in vec4 vColor2;
flat in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;
const float PI = 3.14159265;

float sdBox(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}
float sdTriangle(vec2 p) {  // equilateral, pointing up, circumradius ~1
  const float k = sqrt(3.0);
  p.y += 0.25;
  p.x = abs(p.x) - 0.87;
  p.y = p.y + 0.87 / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -1.74, 0.0);
  return -length(p) * sign(p.y);
}
float sdStar(vec2 p, float r, float rf) {  // five points
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float dot2(vec2 v) { return dot(v, v); }
float sdHeart(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
  return sqrt(min(dot2(p - vec2(0.00, 1.00)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float icon(int shape, vec2 q, float t) {
  if (shape == 0) return length(q) - 1.0;
  if (shape == 1) return abs(length(q) - (1.0 - t * 0.5)) - t * 0.5;
  if (shape == 2) return sdTriangle(q);
  if (shape == 3) return sdStar(q * vec2(1.0, -1.0) + vec2(0.0, 0.08), 1.0, 0.45);
  if (shape == 4) return sdHeart(q * 0.62 + vec2(0.0, 0.58)) / 0.62;
  if (shape == 5) return min(sdSegment(q, vec2(-0.7), vec2(0.7)), sdSegment(q, vec2(-0.7, 0.7), vec2(0.7, -0.7))) - t * 0.5;
  if (shape == 6) return min(sdSegment(q, vec2(-0.8, 0.0), vec2(0.8, 0.0)), sdSegment(q, vec2(0.0, -0.8), vec2(0.0, 0.8))) - t * 0.5;
  if (shape == 7) return min(sdSegment(q, vec2(-0.75, 0.0), vec2(-0.25, -0.5)), sdSegment(q, vec2(-0.25, -0.5), vec2(0.75, 0.55))) - t * 0.5;
  if (shape == 8) return (abs(q.x) + abs(q.y) - 1.0) * 0.7071;
  // Arrow to the right.
  return min(sdSegment(q, vec2(-0.8, 0.0), vec2(0.7, 0.0)),
             min(sdSegment(q, vec2(0.75, 0.0), vec2(0.15, 0.6)), sdSegment(q, vec2(0.75, 0.0), vec2(0.15, -0.6)))) - t * 0.5;
}
float cover(float d) {
  float w = max(fwidth(d), 1e-5);
  return clamp(0.5 - d / w, 0.0, 1.0);
}
void main() {
  int mode = int(vParams.x + 0.5);
  vec4 col = vColor;
  if (mode == 1) {
    // Distance field text; the outline sits just outside the glyph edge.
    float r = texture(uAtlas, vUv).r;
    float w = max(fwidth(r), 1e-4) * 0.7;
    float ow = vParams.z;
    float inside = smoothstep(0.5 - w, 0.5 + w, r);
    if (ow > 0.0) {
      float outer = smoothstep(0.5 - ow - w, 0.5 - ow + w, r);
      vec4 c = mix(vColor2, vColor, inside);
      fragColor = vec4(c.rgb, c.a * outer);
    } else {
      fragColor = vec4(col.rgb, col.a * inside);
    }
    return;
  }
  float a;
  if (mode == 2) {
    float m = min(vHalf.x, vHalf.y);
    a = cover(icon(int(vParams.y + 0.5), vLocal / m, vParams.z) * m);
  } else {
    a = cover(sdBox(vLocal, vHalf, min(vParams.y, min(vHalf.x, vHalf.y))));
  }
  if (vParams.z >= 0.0 && vParams.z < 1.0 && mode == 0) {
    // Radial fill: keep the share of the turn from the origin side.
    int o = int(vParams.w + 0.5);
    bool cw = o < 4;
    o = o % 4;
    vec2 d = o == 0 ? vec2(0, -1) : o == 1 ? vec2(1, 0) : o == 2 ? vec2(0, 1) : vec2(-1, 0);
    float ang = atan(d.x * vLocal.y - d.y * vLocal.x, dot(d, vLocal));
    if (cw) ang = -ang;
    if (ang < 0.0) ang += 2.0 * PI;
    if (ang > vParams.z * 2.0 * PI) discard;
  }
  fragColor = vec4(col.rgb, col.a * a);
}
)";

// Clamps before converting, so colours above 1 saturate at 255 instead of wrapping. 0.5 becomes
// 128.
uint8_t u8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

UiRenderer::~UiRenderer() { shutdown(); }

// Keeps the font pointer without owning it, so the font must outlive this object. It should be
// loaded before the call, as the atlas is uploaded here and nowhere else.
bool UiRenderer::init(const Font* font, std::string* error) {
  font_ = font;
  std::string log;
  program_ = gl::program(kVs, kFs, &log);
  if (!program_) {
    if (error) *error = "ui shader: " + log;
    return false;
  }
  uCanvas_ = gl::uniform(program_, "uCanvas");
  uAtlas_ = gl::uniform(program_, "uAtlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the buffer bound at the time of each attribute call, so both are
  // bound before the layout is described.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // With a buffer bound, GL reads the pointer argument as a byte offset into it.
  const auto off = [](size_t o) { return reinterpret_cast<void*>(o); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, local)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, half)));
  glEnableVertexAttribArray(4);
  // GL_TRUE maps the bytes 0..255 to 0..1, undoing u8().
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), off(offsetof(Vertex, color)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), off(offsetof(Vertex, color2)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, params)));
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Texels are one byte each, so rows are packed tightly; the default alignment of 4 could expect
  // padding after each row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font_ && font_->loaded()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->atlas().data());
  } else {
    // With no font a single black texel keeps the sampler valid for boxes and icons. text()
    // returns before it would use it.
    const uint8_t zero = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
  }
  // The default minifying filter wants mipmaps, and none are uploaded, so the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Room for 5461 quads before the list has to grow.
  verts_.reserve(1 << 15);
  placed_.reserve(1024);
  return gl::error().empty();
}

// Zeroing the names makes a second call do nothing, which the destructor relies on after an
// explicit shutdown. The GL context must still be current if anything was created.
void UiRenderer::shutdown() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  program_ = vao_ = vbo_ = atlas_ = 0;
}

// Vertices still waiting from an unfinished pass are dropped. The canvas size must not be zero in
// either direction, as the shader divides by it. The scissor box is set here but the test is
// switched on only inside flush().
void UiRenderer::begin(const Viewport& vp, const vec2& canvas) {
  drawCalls_ = 0;
  canvas_ = canvas;
  verts_.clear();
  glViewport(vp.x, vp.y, vp.w, vp.h);
  glScissor(vp.x, vp.y, vp.w, vp.h);
}

// Corners run counterclockwise from the minimum. The v coordinate is flipped, so uv0.y belongs to
// the top edge of the quad.
void UiRenderer::quad(const UiXform& xf, const vec2& mn, const vec2& mx, const vec2& lmin, const vec2& lmax,
                      const vec2& centre, const vec2& half, const vec2& uv0, const vec2& uv1, const vec4& c,
                      const vec4& c2, const vec4& p) {
  const vec2 corners[4] = {mn, vec2(mx.x, mn.y), mx, vec2(mn.x, mx.y)};
  const vec2 local[4] = {lmin, vec2(lmax.x, lmin.y), lmax, vec2(lmin.x, lmax.y)};
  const vec2 uvs[4] = {vec2(uv0.x, uv1.y), vec2(uv1.x, uv1.y), vec2(uv1.x, uv0.y), vec2(uv0.x, uv0.y)};
  vec3 proj[4];
  for (int k = 0; k < 4; ++k) {
    proj[k] = xf.apply(corners[k]);
    // One bad corner drops the whole quad; nothing is clipped against the camera plane. The
    // negated comparison also rejects NaN.
    if (!(proj[k].z > 1e-6f)) return;  // behind the camera
  }
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order) {
    const vec3 q = proj[k];
    // The distance functions are centred on zero, so local positions are taken from the centre of
    // the full shape, even when only part of it is drawn.
    const vec2 l = local[k] - centre;
    verts_.push_back({{q.x / q.z, q.y / q.z, q.z},
                      {l.x, l.y},
                      {uvs[k].x, uvs[k].y},
                      {half.x, half.y},
                      {u8(c.r), u8(c.g), u8(c.b), u8(c.a)},
                      {u8(c2.r), u8(c2.g), u8(c2.b), u8(c2.a)},
                      {p.x, p.y, p.z, p.w}});
  }
}

void UiRenderer::rect(const UiXform& xf, const vec2& mn, const vec2& mx, const vec4& color, float radius) {
  if (color.a <= 0) return;
  // The absolute value keeps the half size positive when min and max are swapped.
  const vec2 c = (mn + mx) * 0.5f, h = glm::abs(mx - mn) * 0.5f;
  // The 2.0 is outside the range the shader treats as a radial share, so no wedge is cut.
  quad(xf, mn, mx, mn, mx, c, h, vec2(0), vec2(0), color, color, vec4(kBox, radius, 2.0f, 0));
}

void UiRenderer::filledRect(const UiXform& xf, const vec2& mn, const vec2& mx, const vec4& color, float radius,
                            FillMethod method, float amount, FillOrigin origin, bool clockwise) {
  if (color.a <= 0) return;
  amount = eng::clamp01(amount);
  // A full amount goes through rect(), so the shader's radial branch only meets amounts strictly
  // between 0 and 1.
  if (method == FillMethod::None || amount >= 1.0f) return rect(xf, mn, mx, color, radius);
  if (amount <= 0) return;
  const vec2 c = (mn + mx) * 0.5f, h = glm::abs(mx - mn) * 0.5f;
  // a and b become the visible part while c and h still describe the whole rectangle, which is
  // what the shader measures corners against.
  vec2 a = mn, b = mx;
  switch (method) {
    case FillMethod::Horizontal:
      // From 0 to 1280 at 0.25, origin 1 keeps 960..1280 and any other origin keeps 0..320.
      if (origin == 1) a.x = mx.x - (mx.x - mn.x) * amount;
      else b.x = mn.x + (mx.x - mn.x) * amount;
      break;
    case FillMethod::Vertical:
      if (origin == 1) a.y = mx.y - (mx.y - mn.y) * amount;
      else b.y = mn.y + (mx.y - mn.y) * amount;
      break;
    case FillMethod::Radial360:
      // The whole rectangle is sent and the shader discards what is outside the wedge. Origin 2
      // counterclockwise is packed as 6, which the shader reads as not below 4 and, modulo 4, as 2
      // again.
      quad(xf, mn, mx, mn, mx, c, h, vec2(0), vec2(0), color, color,
           vec4(kBox, radius, amount, static_cast<float>((origin & 3) + (clockwise ? 0 : 4))));
      return;
    case FillMethod::None:
      break;
  }
  // Clipped, not squeezed: the shape keeps its corners where it is cut.
  quad(xf, a, b, a, b, c, h, vec2(0), vec2(0), color, color, vec4(kBox, radius, 2.0f, 0));
}

// The shader picks the shape by the enum's number and treats anything past 8 as the arrow, so the
// order of IconShape must match it. Thickness matters for the ring and the stroked shapes, as a
// share of half the shorter side: 0.22 in a 400 x 400 box gives strokes 44 units wide.
void UiRenderer::icon(IconShape shape, const UiXform& xf, const vec2& mn, const vec2& mx, const vec4& color,
                      float thickness) {
  if (color.a <= 0) return;
  const vec2 c = (mn + mx) * 0.5f, h = glm::abs(mx - mn) * 0.5f;
  quad(xf, mn, mx, mn, mx, c, h, vec2(0), vec2(0), color, color,
       vec4(kIcon, static_cast<float>(static_cast<int>(shape)), thickness, 0));
}

void UiRenderer::text(std::string_view rich, const UiXform& xf, const vec2& mn, const vec2& mx, const TextStyle& st) {
  eng::parseRichText(rich, st.color, rich_);
  runViews_.clear();
  // Marked as tinted, so the run's own colour is drawn. The style's colour was given to the parser
  // as the base for text outside the spans.
  for (const eng::TextRun& r : rich_.runs) runViews_.push_back({rich_.runText(r), r.color, true});
  text(std::span<const RunView>(runViews_), xf, mn, mx, st);
}

void UiRenderer::text(std::span<const RunView> runs, const UiXform& xf, const vec2& mn, const vec2& mx,
                      const TextStyle& st) {
  // A missing font or a size of zero or less draws nothing and is not an error.
  if (!font_ || !font_->loaded() || st.size <= 0) return;
  font_->layout(runs, st.size, mx - mn, st.h, st.v, st.wrap, st.lineSpacing, placed_);
  // Outline width in distance-field units (the field spans +-kPadding bake pixels over 0..1).
  const float outlinePx = st.outline * Font::kBakeSize;
  // An outline of kPadding bake pixels would be 128/255, about 0.5, and push the outer threshold
  // down to 0, filling the entire quad. The cap of 0.45 keeps that threshold at 0.05 or more.
  const float ow = std::min(0.45f, outlinePx * (128.0f / Font::kPadding) / 255.0f);
  auto emit = [&](const vec2& shift, bool shadow) {
    for (const PlacedGlyph& g : placed_) {
      const vec2 size = g.glyph->size * g.scale;
      // The glyph's position is its top left corner relative to the box minimum, so its height is
      // subtracted to reach the bottom.
      const vec2 a = mn + shift + vec2(g.pos.x, g.pos.y - size.y), b = a + size;
      vec4 col = st.color;
      const RunView& run = runs[static_cast<size_t>(g.run)];
      if (run.tinted) col = run.color;
      vec4 outline = st.outlineColor;
      // Fading the text fades its outline by the same factor.
      outline.a *= col.a;
      if (shadow) {
        // Fill and outline share one colour, making the shadow a flat silhouette as wide as the
        // outlined glyph.
        col = outline = st.shadowColor;
        col.a = outline.a = st.shadowColor.a * (run.tinted ? run.color.a : st.color.a);
      }
      quad(xf, a, b, a, b, (a + b) * 0.5f, size * 0.5f, g.glyph->uv0, g.glyph->uv1, col, outline,
           vec4(kText, 0, st.outline > 0 || shadow ? ow : 0.0f, 0));
    }
  };
  // The shadows of all glyphs go in before any glyph, so no shadow falls over a neighbouring
  // letter.
  if (st.shadowOffset != vec2(0) && st.shadowColor.a > 0) emit(st.shadowOffset, true);
  emit(vec2(0), false);
}

// Sets all the GL state it draws with, because other code may have drawn since the last flush. The
// canvas size stays, so more shapes can follow. An empty list costs no draw call.
void UiRenderer::flush() {
  if (verts_.empty()) return;
  glUseProgram(program_);
  glUniform2f(uCanvas_, canvas_.x, canvas_.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(uAtlas_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Grows to twice the need, so 5000 vertices reserve 10000 and slightly larger passes fit without
  // another change.
  if (verts_.size() > capacity_) capacity_ = std::max<size_t>(4096, verts_.size() * 2);
  // Fresh storage on each flush lets the driver keep the old data for draws still in progress
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data());
  glDisable(GL_DEPTH_TEST);
  // A mirrored transform reverses the winding, and culling could then remove the quad.
  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE for the source so that coverage adds up: 0.5 over an opaque target stays at
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
  ++drawCalls_;
  // Depth testing and culling are left off, so 3D drawing that follows has to enable what it
  // needs.
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  verts_.clear();
}

void UiRenderer::end() { flush(); }

}  // namespace sr::platform
