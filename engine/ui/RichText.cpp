/*
 * Turns text with colour tags into plain text plus runs of one colour, in a single pass from left
 * to right. Text is held back as a pending literal until a valid tag or the end is reached, then
 * emitted in the colour in force. A stack of open colours lets an outer span resume when an inner
 * one closes.
 */
#include "engine/ui/RichText.h"

#include <array>

namespace eng {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
// Deeper spans than this are shown as written rather than tracked.
constexpr size_t kMaxDepth = 32;

}  // namespace

bool parseHexColor(std::string_view s, vec4& color) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Alpha stays 1 when the string has only six digits.
  std::array<float, 4> ch{0, 0, 0, 1};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  color = vec4(ch[0], ch[1], ch[2], ch[3]);
  return true;
}

void parseRichText(std::string_view text, const vec4& base, RichText& out) {
  // out is emptied before text is read, so text must not be a view into out.plain.
  out.plain.clear();
  out.runs.clear();
  std::array<vec4, kMaxDepth> stack;
  size_t depth = 0;
  vec4 current = base;

  auto emit = [&](std::string_view chunk) {
    if (chunk.empty()) return;
    const auto at = static_cast<uint32_t>(out.plain.size());
    out.plain.append(chunk);
    const auto end = static_cast<uint32_t>(out.plain.size());
    // Neighbouring chunks of equal colour share one run, so an empty span between them doesn't
    // split it.
    if (!out.runs.empty() && out.runs.back().color == current)
      out.runs.back().end = end;
    else
      out.runs.push_back(TextRun{at, end, current});
  };

  size_t i = 0, literalFrom = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    size_t consumed = 0;
    if (rest.starts_with(kClose)) {
      if (depth > 0) {
        emit(text.substr(literalFrom, i - literalFrom));
        --depth;
        current = depth > 0 ? stack[depth - 1] : base;
        consumed = kClose.size();
      }
    } else if (rest.starts_with(kOpen) && depth < kMaxDepth) {
      const size_t gt = rest.find('>');
      // A '<' before the '>' means this was not a tag after all.
      const size_t lt = rest.find('<', 1);
      if (gt != std::string_view::npos && (lt == std::string_view::npos || lt > gt)) {
        std::string_view value = rest.substr(kOpen.size(), gt - kOpen.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
          value = value.substr(1, value.size() - 2);
        vec4 c;
        if (parseHexColor(value, c)) {
          // The pending text belongs to the old colour, so it must go out before current changes.
          emit(text.substr(literalFrom, i - literalFrom));
          // Alphas multiply: 80 in the tag (128 / 255) on a label at 0.5 gives about 0.25.
          c.a *= base.a;
          stack[depth++] = c;
          current = c;
          consumed = gt + 1;
        }
      }
    }
    if (consumed) {
      i += consumed;
      literalFrom = i;
    } else {
      ++i;  // not markup: the '<' stays in the text
    }
  }
  emit(text.substr(literalFrom));
}

RichText parseRichText(std::string_view text, const vec4& base) {
  RichText r;
  parseRichText(text, base, r);
  return r;
}

}  // namespace eng
