/*
 * Converts SaveData to and from a text form with one name=value line per field. Writing visits the
 * fields in file order and appends each value by its type; parsing splits the text into lines,
 * finds the field by name and hands the rest of the line to a ValueParser that fills that field.
 * Both sides choose the format from the C++ type at compile time, so they must be changed
 * together. Floats take the most work, since their text has to match .NET's and still read back to
 * the same bits.
 */
#include "game/core/SaveDump.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "game/core/SaveCodec.h"
#include "nrbf/Utf8.h"

namespace sr {

namespace {

// .NET's "G<precision>" of the exact decimal value `digits` × 10^exp10 (digits[0] is the
// leading digit, at least precision + 1 of them): rounded half away from zero, trailing
// zeros dropped, fixed notation for -5 < exponent < precision.
std::string formatGeneral(bool negative, const char* digits, int exp10, int precision) {
  // Holds the kept digits; callers pass a precision of 7 or 9.
  std::array<char, 12> d{};
  std::memcpy(d.data(), digits, static_cast<size_t>(precision));
  // Looking at the first dropped digit is enough: 5 or more means at least half, whatever follows.
  if (digits[precision] >= '5') {
    int k = precision - 1;
    while (k >= 0 && d[k] == '9') d[k--] = '0';
    if (k >= 0) {
      ++d[k];
    } else {
      // Every digit was a 9. For 99999995 with exponent 6 and precision 7, the digits become
      // 1000000 and the exponent 7.
      d[0] = '1';
      ++exp10;
    }
  }
  int len = precision;
  while (len > 1 && d[len - 1] == '0') --len;

  std::string s;
  if (negative) s.push_back('-');
  // Tested after rounding, because a carry can move the exponent across the limit: the example
  // above ends as 1E+07, not 10000000.
  if (exp10 > -5 && exp10 < precision) {
    if (exp10 >= 0) {
      // Positions past the kept digits are filled with zeros, which restores those trimmed above:
      // 100 has one digit left and exponent 2.
      for (int k = 0; k <= exp10; ++k) s.push_back(k < len ? d[k] : '0');
      if (len > exp10 + 1) {
        s.push_back('.');
        s.append(d.data() + exp10 + 1, d.data() + len);
      }
    } else {
      s += "0.";
      // For 0.0001 the exponent is -4, which gives three zeros before the digit.
      s.append(static_cast<size_t>(-exp10 - 1), '0');
      s.append(d.data(), d.data() + len);
    }
  } else {
    s.push_back(d[0]);
    if (len > 1) {
      s.push_back('.');
      s.append(d.data() + 1, d.data() + len);
    }
    s.push_back('E');
    s.push_back(exp10 < 0 ? '-' : '+');
    int e = exp10 < 0 ? -exp10 : exp10;
    // The exponent has at least two digits, as in 1E-05.
    if (e < 10) s.push_back('0');
    s += std::to_string(e);
  }
  return s;
}

// Comparing bits tells 0 from -0, which == does not.
uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

[[noreturn]] void fail(const std::string& what) { throw SaveDumpError(what); }

// One value of one line, parsed the way the reference tool parses it.
class ValueParser {
 public:
  // Takes the whole line rather than just the value, so that columns in messages count from the
  // start of the line.
  ValueParser(std::string_view line, size_t start, size_t lineNo) : s_(line), i_(start), line_(lineNo) {}

  [[noreturn]] void error(const std::string& what) const {
    fail("line " + std::to_string(line_) + ", column " + std::to_string(i_ + 1) + ": " + what);
  }

  // To be called after `parse`, which stops at the end of the value. Even a trailing space is
  // refused.
  void end() const {
    if (i_ != s_.size()) error("unexpected text after the value");
  }

  template <class T>
  void parse(T& out) {
    if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, int32_t>) {
      out = integer<T>();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (word("true")) {
        out = true;
      } else if (word("false")) {
        out = false;
      } else {
        error("expected true or false");
      }
    } else if constexpr (std::is_same_v<T, float>) {
      out = single();
    } else if constexpr (std::is_same_v<T, std::string>) {
      out = string();
    } else {
      // Removes the default entries first; otherwise a gunStatus line would append to the thirteen
      // initial ones. The item parser below calls `parse` again for the element type.
      out.clear();
      if (word("null")) return;
      list([&] {
        typename T::value_type item;
        parse(item);
        out.push_back(std::move(item));
      });
    }
  }

 private:
  // Bytes from 0x80 up belong to non-ASCII characters in UTF-8 and count as letters here, so such
  // a character directly after a keyword prevents a match.
  static bool letterOrDigit(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
  }

  // Moves the cursor only on a full match, so callers can try one word after another. "trueish"
  // does not match "true" because a letter follows.
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    if (i_ + w.size() < s_.size() && letterOrDigit(s_[i_ + w.size()])) return false;
    i_ += w.size();
    return true;
  }

  // Stops at a comma, bracket or space, which lets the same number parsers serve single values and
  // list items.
  std::string_view token() {
    size_t st = i_;
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ']' && s_[i_] != ' ') ++i_;
    if (i_ == st) error("missing value");
    return s_.substr(st, i_ - st);
  }

  template <class T>
  T integer() {
    std::string_view t = token();
    std::string_view digits = t;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
      // The sign is taken off by hand because from_chars rejects a plus, and for an unsigned type
      // a minus too. That also makes a second sign an error.
      negative = digits[0] == '-';
      digits.remove_prefix(1);
    }
    // Magnitude in the unsigned type, so that the minimum value parses.
    using U = std::make_unsigned_t<T>;
    U mag = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), mag);
    // One more is allowed on the negative side: for int32_t, 2147483647 above zero and 2147483648
    // below.
    const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || mag > limit)
      error(std::string(std::is_same_v<T, int64_t> ? "not an int64: " : "not an int32: ") + std::string(t));
    // Negates in the unsigned type, where wrapping is defined. Negating after the cast would
    // overflow for the minimum value.
    return negative ? static_cast<T>(U(0) - mag) : static_cast<T>(mag);
  }

  float single() {
    std::string_view t = token();
    // These spellings are matched exactly. The grammar check below then turns away others, such as
    // "nan", that from_chars would accept.
    if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (t == "Infinity") return std::numeric_limits<float>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
    // [sign] digits [. digits] [e [sign] digits], with a digit before or after the point.
    size_t k = 0;
    bool negative = false;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) negative = t[k++] == '-';
    const size_t numberStart = k;
    size_t mantissaDigits = 0;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++mantissaDigits;
    if (k < t.size() && t[k] == '.') {
      ++k;
      while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++mantissaDigits;
    }
    // One digit on either side of the point will do: ".5" and "5." pass, "." does not.
    bool ok = mantissaDigits > 0;
    if (ok && k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
      ++k;
      if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
      size_t expDigits = 0;
      while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++expDigits;
      ok = expDigits > 0;
    }
    if (!ok || k != t.size()) error("not a float: " + std::string(t));
    std::string_view number = t.substr(numberStart);
    float f = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), f);
    if (r.ec == std::errc::result_out_of_range) {
      // Too small rounds to zero; too large is an error, as in .NET.
      double d = 0;
      std::from_chars(number.data(), number.data() + number.size(), d);
      if (!(d < 1.0)) error("not a float: " + std::string(t));
      f = 0;
    } else if (r.ec != std::errc() || r.ptr != number.data() + number.size()) {
      error("not a float: " + std::string(t));
    }
    // The sign is applied last, so "-0" gives negative zero.
    return negative ? -f : f;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u", or -1.
  int unit(size_t at) const {
    // Checks the length before reading. The cursor is left alone, so the caller advances it after
    // success.
    if (at + 4 > s_.size()) return -1;
    int v = 0;
    for (size_t k = at; k < at + 4; ++k) {
      int h = hex(s_[k]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    return v;
  }

  std::string string() {
    // Null and "" both give an empty string; the difference is lost when the value is dumped
    // again.
    if (word("null")) return {};
    if (i_ >= s_.size() || s_[i_] != '"') error("expected a string literal or null");
    ++i_;
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) error("unterminated string");
      char c = s_[i_++];
      // Ends the string. An escaped quote does not get here, because the escape branch consumes it
      // along with its backslash.
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) error("raw control character in a string; write it as \\uXXXX");
      // Multi-byte characters are copied byte by byte; parseSaveDump has already checked that the
      // line is valid UTF-8.
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (i_ >= s_.size()) error("unterminated escape");
      char e = s_[i_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          int u = unit(i_);
          if (u < 0) error("bad \\u escape");
          i_ += 4;
          uint32_t cp = static_cast<uint32_t>(u);
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            int low = (i_ + 1 < s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u') ? unit(i_ + 2) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
              i_ += 6;
            } else {
              cp = 0xFFFD;  // a lone surrogate cannot be stored; .NET's encoder writes U+FFFD
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          nrbf::appendUtf8(out, cp);
          break;
        }
        default:
          // Steps back so that the reported column is that of the character after the backslash.
          --i_;
          error(std::string("bad escape \\") + e);
      }
    }
    return out;
  }

  void skipSpaces() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }

  template <class F>
  void list(F&& item) {
    if (i_ >= s_.size() || s_[i_] != '[') error("expected [ or null");
    ++i_;
    skipSpaces();
    // An empty list is recognised only here, before the first item. In "[1,]" the bracket after
    // the comma reaches the item parser instead, which reports a missing value.
    if (i_ < s_.size() && s_[i_] == ']') {
      ++i_;
      return;
    }
    for (;;) {
      skipSpaces();
      item();
      skipSpaces();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < s_.size() && s_[i_] == ']') {
        ++i_;
        return;
      }
      error("expected , or ]");
    }
  }

  std::string_view s_;
  // Index of the next unread byte. It stays at or below the line's size, which the substr calls
  // above depend on.
  size_t i_;
  size_t line_;
};

template <class T>
void appendValue(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, int32_t>) {
    // The longest int64_t, the minimum with its sign, takes 20 characters, so the conversion
    // cannot run out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, float>) {
    out += formatFloatR(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    appendDumpString(out, v);
  } else {
    out.push_back('[');
    for (size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out.push_back(',');
      // Elements go through the same function, so strings in a list are quoted and escaped like
      // single ones.
      appendValue(out, v[i]);
    }
    out.push_back(']');
  }
}

}  // namespace

std::string formatFloatR(float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
  if (x == 0) return std::signbit(x) ? "-0" : "0";
  // The exact decimal expansion: a float has at most 112 significant digits.
  char buf[200];
  // Converting a float to double is exact, and 150 places after the point cover the full
  // expansion, so formatGeneral rounds the true value rather than one already rounded.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(x)), std::chars_format::scientific, 150);
  char* e = std::find(buf, r.ptr, 'e');
  int exp10 = 0;
  // Skips a plus sign, which from_chars does not accept.
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exp10);
  char digits[160];
  digits[0] = buf[0];
  // Leaves out the point at buf[1], so that `digits` is one unbroken run of 151 digits.
  std::memcpy(digits + 1, buf + 2, static_cast<size_t>(e - (buf + 2)));

  const bool negative = std::signbit(x);
  std::string s = formatGeneral(negative, digits, exp10, 7);
  float back = 0;
  auto p = std::from_chars(s.data(), s.data() + s.size(), back);
  // Seven digits are kept if they read back to the same bits. 123456792 becomes 1.234568E+08,
  // which reads as 123456800, so it falls through to nine digits, enough to identify a float
  // uniquely.
  if (p.ec == std::errc() && floatBits(back) == floatBits(x)) return s;
  return formatGeneral(negative, digits, exp10, 9);
}

void appendDumpString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      // A raw line break would split the value in two, since the parser cuts the text into lines
      // before it looks at quotes.
      out += "\\n";
    } else if (u < 0x20 || u == 0x7F) {
      static const char* hexDigits = "0123456789abcdef";
      out += "\\u00";
      out.push_back(hexDigits[u >> 4]);
      out.push_back(hexDigits[u & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string dumpSave(const SaveData& d) {
  std::string out;
  out.reserve(2048);
  d.visit([&](const char* name, const auto& field) {
    out += name;
    out.push_back('=');
    appendValue(out, field);
    out.push_back('\n');
  });
  return out;
}

// Starts from a new record, so fields without a line keep their defaults. The first bad line ends
// the parse with SaveDumpError, and no partial record is returned.
SaveData parseSaveDump(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  SaveData d;
  std::array<bool, kSaveFieldCount> seen{};
  size_t lineNo = 0;
  // The second condition gives empty text one turn with an empty line, which is skipped.
  while (!text.empty() || lineNo == 0) {
    ++lineNo;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack a line break. Without this case npos + 1 would wrap to 0 and the loop
    // would start the text over.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (!nrbf::validUtf8(reinterpret_cast<const uint8_t*>(line.data()), line.size()))
      fail("line " + std::to_string(lineNo) + ": not valid UTF-8");
    // Splits at the first equals sign, so later ones belong to the value. Spaces around the name
    // are not trimmed and make it unknown.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) fail("line " + std::to_string(lineNo) + ": expected name=value");
    std::string_view name = line.substr(0, eq);
    size_t index = 0;
    while (index < kSaveFieldCount && kSaveFieldNames[index] != name) ++index;
    if (index == kSaveFieldCount) fail("line " + std::to_string(lineNo) + ": unknown field '" + std::string(name) + "'");
    if (seen[index]) fail("line " + std::to_string(lineNo) + ": field '" + std::string(name) + "' given twice");
    seen[index] = true;
    ValueParser p(line, eq + 1, lineNo);
    size_t i = 0;
    // Picks the field by counting calls up to `index`. This works because the name table and
    // `visit` expand the same list in the same order.
    d.visit([&](const char*, auto& field) {
      if (i++ == index) p.parse(field);
    });
    p.end();
  }
  return d;
}

}  // namespace sr
