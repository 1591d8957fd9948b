/*
 * Bakes a TrueType font into a distance-field atlas and turns UTF-8 text into positioned glyphs.
 * load() fills the atlas and a glyph table sorted by code point; measure() and layout() walk the
 * text, look glyphs up there and fall back to U+FFFD. Metrics are stored in bake pixels and scaled
 * by fontSize / kBakeSize. layout() works in buffers held by the object, so calls on one Font must
 * not overlap, and the glyph pointers it hands out last only until the next load().
 */
#include "platform/sdl/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sr::platform {

using eng::vec2;
using eng::vec4;

// Needs i < s.size() and moves i past what it read. The lead byte gives the length and top bits,
// and each further byte adds six: E2 80 A6 goes 0x2, 0x80, 0x2026.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = b(i++);
  if (c < 0x80) return c;
  int extra = 0;
  uint32_t cp = 0;
  if ((c & 0xe0) == 0xc0) {
    extra = 1;
    cp = c & 0x1f;
  } else if ((c & 0xf0) == 0xe0) {
    extra = 2;
    cp = c & 0x0f;
  } else if ((c & 0xf8) == 0xf0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    // A stray continuation byte or an impossible lead. It is already consumed, so a caller's loop
    // still moves on.
    return 0xfffd;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is left unread and starts the next call, so 0xC3 followed by 'A' gives
    // U+FFFD and then 'A'.
    if (i >= s.size() || (b(i) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (b(i++) & 0x3f);
  }
  return cp;
}

Font::~Font() { delete static_cast<stbtt_fontinfo*>(info_); }

std::string Font::findFile() {
  if (FILE* p = popen("fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null", "r")) {
    char buf[1024] = {0};
    const size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    std::string path(buf, n);
    // fc-match names its closest match even when the font is not installed, hence the check for
    // "Bold" in the path.
    if (!path.empty() && std::ifstream(path).good() && path.find("Bold") != std::string::npos) return path;
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

bool Font::load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot read font " + path;
    return false;
  }
  // stb_truetype keeps pointing into these bytes, and kern() reads them later, so they must stay
  // unchanged as long as info_ is in use.
  ttf_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  auto* info = new stbtt_fontinfo;
  delete static_cast<stbtt_fontinfo*>(info_);
  info_ = info;
  if (!stbtt_InitFont(info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) {
    if (error) *error = "not a font: " + path;
    return false;
  }
  scale_ = stbtt_ScaleForPixelHeight(info, kBakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
  ascent_ = static_cast<float>(asc) * scale_;
  // The font's descent is negative below the baseline; it is stored positive so that line height
  // is a plain sum.
  descent_ = -static_cast<float>(desc) * scale_;
  lineGap_ = static_cast<float>(gap) * scale_;

  // Printable ASCII, Latin-1 and the few symbols the game's texts use.
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                     0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2665u, 0x2713u, 0xFFFDu})
    cps.push_back(c);

  atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glyphs_.clear();
  int penX = 1, penY = 1, rowH = 0;
  // The field is 128 on the outline and falls by 128 / 8 = 16 per pixel, reaching 0 at the edge of
  // the padding.
  const float pixelDistScale = 128.0f / kPadding;
  for (uint32_t cp : cps) {
    const int gi = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
    // Index 0 means the font lacks the character. U+FFFD is kept regardless, since lookups of
    // missing characters fall back to it.
    if (gi == 0 && cp != 0xFFFD) continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, gi, &adv, &lsb);
    Glyph g;
    g.codepoint = cp;
    g.index = gi;
    g.advance = static_cast<float>(adv) * scale_;
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(info, scale_, gi, kPadding, 128, pixelDistScale, &w, &h, &xo, &yo);
    // A space has no bitmap. It skips the packing but is still stored, with size 0, for its
    // advance.
    if (sdf && w > 0 && h > 0) {
      // Glyphs fill rows from left to right with a one-pixel gap. A new row starts below the
      // tallest glyph of the last one.
      if (penX + w + 1 > kAtlasSize) {
        penX = 1;
        penY += rowH + 1;
        rowH = 0;
      }
      if (penY + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        break;  // full: the rest show as nothing
      }
      for (int y = 0; y < h; ++y)
        std::copy(sdf + y * w, sdf + y * w + w, atlas_.begin() + (penY + y) * kAtlasSize + penX);
      g.offset = vec2(static_cast<float>(xo), static_cast<float>(yo));
      g.size = vec2(static_cast<float>(w), static_cast<float>(h));
      g.uv0 = vec2(static_cast<float>(penX), static_cast<float>(penY)) / static_cast<float>(kAtlasSize);
      g.uv1 = vec2(static_cast<float>(penX + w), static_cast<float>(penY + h)) / static_cast<float>(kAtlasSize);
      penX += w + 1;
      rowH = std::max(rowH, h);
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    glyphs_.push_back(g);
  }
  std::sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
  // Holds positions in glyphs_, so it can only be built after the sort.
  asciiIndex_.assign(256, -1);
  for (size_t i = 0; i < glyphs_.size(); ++i)
    if (glyphs_[i].codepoint < 256) asciiIndex_[glyphs_[i].codepoint] = static_cast<int16_t>(i);
  return true;
}

// Code points below 256 go through the table, the others through a binary search. Null means the
// character was not baked.
const Glyph* Font::glyph(uint32_t cp) const {
  if (cp < 256 && !asciiIndex_.empty()) {
    const int i = asciiIndex_[cp];
    return i >= 0 ? &glyphs_[static_cast<size_t>(i)] : nullptr;
  }
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                             [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  return it != glyphs_.end() && it->codepoint == cp ? &*it : nullptr;
}

float Font::kern(const Glyph& a, const Glyph& b) const {
  if (!info_) return 0;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(static_cast<stbtt_fontinfo*>(info_), a.index, b.index)) * scale_;
}

// Trailing spaces count towards the width here, unlike in layout(). An empty string still has the
// height of one line.
vec2 Font::measure(std::string_view s, float fontSize) const {
  float width = 0;
  int lines = 1;
  float line = 0;
  const Glyph* prev = nullptr;
  const float k = fontSize / kBakeSize;
  for (size_t i = 0; i < s.size();) {
    const uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n') {
      width = std::max(width, line);
      line = 0;
      ++lines;
      prev = nullptr;
      continue;
    }
    const Glyph* g = glyph(cp);
    if (!g) g = glyph(0xFFFD);
    if (!g) continue;
    if (prev) line += kern(*prev, *g) * k;
    line += g->advance * k;
    prev = g;
  }
  width = std::max(width, line);
  const float lineH = (ascent_ + descent_ + lineGap_) * k;
  return vec2(width, lineH * static_cast<float>(lines));
}

// The first pass gives each glyph a line and a pen position, wrapping as it goes. Alignment needs
// the finished line widths and line count, so final positions come in a second pass.
void Font::layout(std::span<const RunView> runs, float fontSize, const vec2& box, HAlign h, VAlign v, bool wrap,
                  float lineSpacing, std::vector<PlacedGlyph>& out) const {
  out.clear();
  items_.clear();
  const float k = fontSize / kBakeSize;
  const float natural = (ascent_ + descent_ + lineGap_) * k;
  const float lineH = natural * lineSpacing;
  // Pen positions line by line; a word that would cross the box edge moves to a new line.
  int line = 0;
  float pen = 0;
  const Glyph* prev = nullptr;
  long lastSpace = -1;  // index into items_ of the current line's last space
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    const std::string_view s = runs[static_cast<size_t>(r)].text;
    for (size_t i = 0; i < s.size();) {
      const uint32_t cp = nextCodepoint(s, i);
      if (cp == '\n') {
        ++line;
        pen = 0;
        prev = nullptr;
        lastSpace = -1;
        continue;
      }
      const Glyph* g = glyph(cp);
      if (!g) g = glyph(0xFFFD);
      if (!g) continue;
      if (prev) pen += kern(*prev, *g) * k;
      const bool space = cp == ' ';
      // With advances of 10, no kerning and a box 45 wide, the 'd' of "ab cd" would end at 50. The
      // 'c' at 30 moves to 0 on the next line and 'd' follows at 10. A word with no space before
      // it on its line is not broken and runs past the edge.
      if (wrap && !space && pen + g->advance * k > box.x && lastSpace >= 0) {
        // Everything after the last space starts the next line; the space itself goes.
        const size_t from = static_cast<size_t>(lastSpace) + 1;
        // When the space was the last item there is nothing to move, and the new glyph itself
        // starts the line at 0.
        const float shift = from < items_.size() ? items_[from].x : pen;
        ++line;
        for (size_t j = from; j < items_.size(); ++j) {
          items_[j].line = line;
          items_[j].x -= shift;
        }
        items_.erase(items_.begin() + lastSpace);
        pen -= shift;
        lastSpace = -1;
      }
      items_.push_back({g, r, line, pen, space});
      if (space) lastSpace = static_cast<long>(items_.size()) - 1;
      pen += g->advance * k;
      prev = g;
    }
  }
  // Line widths without trailing spaces.
  lineWidths_.assign(static_cast<size_t>(line) + 1, 0.0f);
  // Items are in reading order, so the last visible glyph of a line sets its width.
  for (const LayoutItem& it : items_)
    if (!it.space) lineWidths_[static_cast<size_t>(it.line)] = it.x + it.g->advance * k;
  const float total = lineH * static_cast<float>(line + 1);
  float top = 0;  // the first line's top, up from the box bottom
  switch (v) {
    case VAlign::Top: top = box.y; break;
    // y runs upwards: a block 40 high in a box of 100 has its top at 50 + 20 = 70.
    case VAlign::Middle: top = box.y * 0.5f + total * 0.5f; break;
    case VAlign::Bottom: top = total; break;
  }
  for (const LayoutItem& it : items_) {
    if (it.g->size.x <= 0) continue;
    const float w = lineWidths_[static_cast<size_t>(it.line)];
    float x0 = 0;
    if (h == HAlign::Center) x0 = (box.x - w) * 0.5f;
    if (h == HAlign::Right) x0 = box.x - w;
    // Extra line spacing is split above and below the text: a natural height of 40 at spacing 1.5
    // gives 60, with 10 on each side.
    const float baseline = top - static_cast<float>(it.line) * lineH - ascent_ * k - (lineH - natural) * 0.5f;
    // The bitmap offset is measured y down, so it is subtracted.
    out.push_back({it.g, vec2(x0 + it.x + it.g->offset.x * k, baseline - it.g->offset.y * k), k, it.run});
  }
}

}  // namespace sr::platform
