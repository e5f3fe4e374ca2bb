// Letter case as names and column titles are compared: in ASCII only, so
// that any other byte (those of UTF-8 among them) stays as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvenal {

// 'A' -> 'a'; every byte but A to Z as it is.
constexpr char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// 'a' -> 'A'; every byte but a to z as it is.
constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when `a` and `b` differ at most in the case of their letters: "Con" and "cON".
constexpr bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerCase(a[i]) != lowerCase(b[i])) return false;
  }
  return true;
}

}  // namespace korvenal
