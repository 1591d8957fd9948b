#pragma once
// DejaVu Sans Bold as a signed-distance atlas (one channel), so text stays sharp at any scale
// and gets its outline in the same pass. Layout (kerning, lines, wrapping, alignment, runs of
// colour) is pure and works without GL.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace sr::platform {

struct Glyph {
  uint32_t codepoint = 0;
  float advance = 0;             // at the bake size, pixels
  eng::vec2 offset{0};           // top-left of the bitmap from the pen, y down, pixels
  eng::vec2 size{0};             // bitmap size, pixels
  eng::vec2 uv0{0}, uv1{0};      // atlas corners
  int index = 0;                 // glyph index in the font, for kerning
};

// Decodes the next UTF-8 code point (invalid bytes read as U+FFFD).
uint32_t nextCodepoint(std::string_view s, size_t& i);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A run of one colour as the layout reads it, without owning the text. Untinted runs take the
// label's colour.
struct RunView {
  std::string_view text;
  eng::vec4 color{1};
  bool tinted = false;
};

struct PlacedGlyph {
  const Glyph* glyph;
  eng::vec2 pos;  // top-left of the bitmap, y up from the bottom of the box, in output units
  float scale;    // output units per atlas pixel
  int run;        // which run it came from
};

class Font {
 public:
  // The font file: fc-match for "DejaVu Sans:bold", else the Debian path.
  static std::string findFile();
  // Bakes the atlas from a TTF file. False with a message when the file cannot be used.
  bool load(const std::string& path, std::string* error);
  bool loaded() const { return !atlas_.empty(); }

  static constexpr float kBakeSize = 48.0f;  // pixel height the atlas is made at
  static constexpr int kPadding = 8;         // distance field reach, pixels at bake size
  static constexpr int kAtlasSize = 1024;

  const std::vector<uint8_t>& atlas() const { return atlas_; }
  const Glyph* glyph(uint32_t codepoint) const;
  float kern(const Glyph& a, const Glyph& b) const;
  float ascent() const { return ascent_; }    // bake pixels above the baseline
  float descent() const { return descent_; }  // below (positive)
  float lineGap() const { return lineGap_; }

  // Lays runs out in a box of the given size (output units, origin bottom left) at a font
  // size (output units per em line). Wraps at the box width when wrap is set.
  // Allocates nothing once its buffers have grown to the longest text seen.
  void layout(std::span<const RunView> runs, float fontSize, const eng::vec2& box, HAlign h, VAlign v, bool wrap,
              float lineSpacing, std::vector<PlacedGlyph>& out) const;
  // Width and height of a text at a font size, without wrapping.
  eng::vec2 measure(std::string_view plain, float fontSize) const;

 private:
  std::vector<uint8_t> ttf_;
  std::vector<uint8_t> atlas_;
  std::vector<Glyph> glyphs_;       // sorted by code point
  std::vector<int16_t> asciiIndex_;  // code point < 256 -> index into glyphs_
  void* info_ = nullptr;            // stbtt_fontinfo
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  struct LayoutItem {
    const Glyph* g;
    int run;
    int line;
    float x;  // pen position in its line
    bool space;
  };
  mutable std::vector<LayoutItem> items_;
  mutable std::vector<float> lineWidths_;

 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
};

}  // namespace sr::platform
