/*
 * Decodes, checks, writes and repairs UTF-8 text. decodeUtf8 holds the rules for what is valid,
 * and both the check and the repair step through their input by the length it returns, with 0
 * meaning invalid. No state is kept between calls.
 */
#include "nrbf/Utf8.h"

#include <algorithm>
#include <cstring>

namespace nrbf {

// On failure this returns 0 and leaves *codePoint unset. For E2 82 AC the lead byte gives 2, then
// 0x82, then 0x20AC, with length 3.
size_t decodeUtf8(const uint8_t* p, size_t n, uint32_t* codePoint) {
  if (n == 0) return 0;
  uint8_t b0 = p[0];
  if (b0 < 0x80) {
    *codePoint = b0;
    return 1;
  }
  size_t len;
  uint32_t cp, min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // min rejects overlong forms: C0 AF decodes to 0x2F, below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *codePoint = cp;
  return len;
}

bool validUtf8(const uint8_t* p, size_t n) {
  // Names and most strings are ASCII: eight bytes at a time, the tail in one word.
  constexpr uint64_t high = 0x8080808080808080ull;
  size_t i = 0;
  for (;;) {
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (w & high) break;
      i += 8;
    }
    if (i + 8 > n) {
      uint64_t w = 0;
      if (n >= 8) {
        std::memcpy(&w, p + n - 8, 8);  // the last eight bytes, overlapping what was checked
      } else {
        for (size_t k = 0; k < n; ++k) w |= p[k];
      }
      // The overlapping word may include multi-byte characters already accepted; that merely sends
      // the tail through the slower loop.
      if ((w & high) == 0) return true;
    }
    // Something non-ASCII within the next eight bytes.
    for (size_t end = std::min(n, i + 8); i < end;) {
      if (p[i] < 0x80) {
        ++i;
        continue;
      }
      uint32_t cp;
      // The decoder may read past end, up to n, so a character that straddles the eight-byte
      // window is still taken whole.
      size_t len = decodeUtf8(p + i, n - i, &cp);
      if (len == 0) return false;
      i += len;
    }
    if (i >= n) return true;
  }
}

// The value is not checked, so the caller must pass a valid code point.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string toValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp;
    size_t len = decodeUtf8(p + i, s.size() - i, &cp);
    if (len == 0) {
      // One replacement is written per rejected byte: a trailing E2 82 gives two. Each takes three
      // bytes, so the output can outgrow the reserved size.
      appendUtf8(out, 0xFFFD);
      ++i;
    } else {
      out.append(s.data() + i, len);
      i += len;
    }
  }
  return out;
}

}  // namespace nrbf
