#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nrbf {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), as .NET's
// throwing decoder accepts it.
bool validUtf8(const uint8_t* p, size_t n);

// Decodes one scalar value at p[0..n); returns its byte length, or 0 when invalid.
size_t decodeUtf8(const uint8_t* p, size_t n, uint32_t* codePoint);

void appendUtf8(std::string& out, uint32_t codePoint);

// `s` with every byte that does not start a valid sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view s);

}  // namespace nrbf
