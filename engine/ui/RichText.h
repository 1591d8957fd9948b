#pragma once
// Rich-text colour spans: "<color=#RRGGBB>...</color>" (or #RRGGBBAA) split a label into runs
// of one colour each. Spans nest; the innermost colour wins. Only well-formed tags are markup:
// a tag with a bad colour, an unknown tag or a closing tag with nothing open is shown as
// written, and a span left open runs to the end of the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct TextRun {
  uint32_t begin = 0;  // byte range in RichText::plain
  uint32_t end = 0;
  vec4 color{1};
};

struct RichText {
  std::string plain;  // the text with its markup removed
  std::vector<TextRun> runs;  // non-empty runs covering plain, in order

  std::string_view runText(const TextRun& r) const {
    return std::string_view(plain).substr(r.begin, r.end - r.begin);
  }
};

// Parses into out, reusing its buffers (no allocation once they are large enough). Colour tags
// keep the base alpha unless they give their own.
void parseRichText(std::string_view text, const vec4& baseColor, RichText& out);
RichText parseRichText(std::string_view text, const vec4& baseColor);

// "#RRGGBB" or "#RRGGBBAA" (either case); false and color untouched for anything else.
bool parseHexColor(std::string_view hash, vec4& color);

}  // namespace eng
