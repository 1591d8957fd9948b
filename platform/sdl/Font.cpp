#include "platform/sdl/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sr::platform {

using eng::vec2;
using eng::vec4;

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
    return 0xfffd;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (b(i) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (b(i++) & 0x3f);
  }
  return cp;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseHexColor(std::string_view h, vec4& out) {
  if (h.size() != 6 && h.size() != 8) return false;
  float v[4] = {1, 1, 1, 1};
  for (size_t k = 0; k < h.size() / 2; ++k) {
    const int hi = hexDigit(h[2 * k]), lo = hexDigit(h[2 * k + 1]);
    if (hi < 0 || lo < 0) return false;
    v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = vec4(v[0], v[1], v[2], v[3]);
  return true;
}
}  // namespace

std::vector<TextRun> parseRichText(std::string_view s) {
  std::vector<TextRun> runs;
  struct Span {
    vec4 color;
  };
  std::vector<Span> stack;
  std::string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    TextRun r;
    r.text = std::move(cur);
    cur.clear();
    if (!stack.empty()) {
      r.color = stack.back().color;
      r.tinted = true;
    }
    runs.push_back(std::move(r));
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      const size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = s.substr(i + 1, close - i - 1);
        vec4 c;
        if (tag.rfind("color=", 0) == 0) {
          std::string_view v = tag.substr(6);
          if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
          if (!v.empty() && v.front() == '#' && parseHexColor(v.substr(1), c)) {
            flush();
            stack.push_back({c});
            i = close + 1;
            continue;
          }
        } else if (tag == "/color") {
          flush();
          if (!stack.empty()) stack.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    cur += s[i++];
  }
  flush();
  return runs;
}

Font::~Font() { delete static_cast<stbtt_fontinfo*>(info_); }

std::string Font::findFile() {
  if (FILE* p = popen("fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null", "r")) {
    char buf[1024] = {0};
    const size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    std::string path(buf, n);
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
  const float pixelDistScale = 128.0f / kPadding;
  for (uint32_t cp : cps) {
    const int gi = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
    if (gi == 0 && cp != 0xFFFD) continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, gi, &adv, &lsb);
    Glyph g;
    g.codepoint = cp;
    g.index = gi;
    g.advance = static_cast<float>(adv) * scale_;
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(info, scale_, gi, kPadding, 128, pixelDistScale, &w, &h, &xo, &yo);
    if (sdf && w > 0 && h > 0) {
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
  asciiIndex_.assign(256, -1);
  for (size_t i = 0; i < glyphs_.size(); ++i)
    if (glyphs_[i].codepoint < 256) asciiIndex_[glyphs_[i].codepoint] = static_cast<int16_t>(i);
  return true;
}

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

void Font::layout(const std::vector<TextRun>& runs, float fontSize, const vec2& box, HAlign h, VAlign v, bool wrap,
                  float lineSpacing, std::vector<PlacedGlyph>& out) const {
  out.clear();
  const float k = fontSize / kBakeSize;
  const float lineH = (ascent_ + descent_ + lineGap_) * k * lineSpacing;
  struct Item {
    const Glyph* g;
    int run;
    float x;  // pen position in the line
    bool space;
  };
  // Break into lines first, with pen positions, then align.
  std::vector<std::vector<Item>> lines(1);
  float pen = 0;
  const Glyph* prev = nullptr;
  int lastSpace = -1;  // index in the current line
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    const std::string& s = runs[static_cast<size_t>(r)].text;
    for (size_t i = 0; i < s.size();) {
      const uint32_t cp = nextCodepoint(s, i);
      if (cp == '\n') {
        lines.emplace_back();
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
      auto& line = lines.back();
      if (wrap && !space && pen + g->advance * k > box.x && lastSpace >= 0) {
        // Move the word after the last space to a new line.
        std::vector<Item> word(line.begin() + lastSpace + 1, line.end());
        line.resize(static_cast<size_t>(lastSpace));
        const float shift = word.empty() ? pen : word.front().x;
        for (auto& w : word) w.x -= shift;
        pen -= shift;
        lines.push_back(std::move(word));
        lastSpace = -1;
      }
      lines.back().push_back({g, r, pen, space});
      if (space) lastSpace = static_cast<int>(lines.back().size()) - 1;
      pen += g->advance * k;
      prev = g;
    }
  }
  const float total = lineH * static_cast<float>(lines.size());
  float top = 0;  // y of the first line's top, from the box bottom
  switch (v) {
    case VAlign::Top: top = box.y; break;
    case VAlign::Middle: top = box.y * 0.5f + total * 0.5f; break;
    case VAlign::Bottom: top = total; break;
  }
  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    // Width without trailing spaces.
    float w = 0;
    for (const Item& it : line)
      if (!it.space) w = it.x + it.g->advance * k;
    float x0 = 0;
    if (h == HAlign::Center) x0 = (box.x - w) * 0.5f;
    if (h == HAlign::Right) x0 = box.x - w;
    const float baseline = top - static_cast<float>(li) * lineH - ascent_ * k - (lineH - (ascent_ + descent_ + lineGap_) * k) * 0.5f;
    for (const Item& it : line) {
      if (it.g->size.x <= 0) continue;
      const vec2 pos(x0 + it.x + it.g->offset.x * k, baseline - it.g->offset.y * k);
      out.push_back({it.g, pos, k, it.run});
    }
  }
}

}  // namespace sr::platform
