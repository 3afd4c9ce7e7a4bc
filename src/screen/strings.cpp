// String helpers for building the game's texts.
#include "screen/strings.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "screen/screen.h"

namespace vastaron {

std::string leftOf(const std::string& s, int n) {
  if (n <= 0) return "";
  return s.substr(0, static_cast<std::size_t>(n));
}

std::string rightOf(const std::string& s, int n) {
  if (n <= 0) return "";
  const auto k = static_cast<std::size_t>(n);
  return k >= s.size() ? s : s.substr(s.size() - k);
}

std::string characterOf(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

int codeOf(Screen& screen, const std::string& s) {
  if (s.empty()) {
    screen.raiseError(errcode::IllegalFunctionCall);
    return 0;
  }
  return static_cast<unsigned char>(s[0]);
}

std::string upperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string blanks(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : ""; }

std::string copies(int n, const std::string& s) {
  if (n <= 0 || s.empty()) return "";
  return std::string(static_cast<std::size_t>(n), s[0]);
}

// Length of the numeric text at the start of s: sign, digits, point, digits,
// then an exponent (E or D, sign, digits) only when digits follow it. 0 when
// there is no digit in the mantissa.
std::size_t numericPrefixLength(const std::string& s, std::size_t from) {
  std::size_t i = from;
  auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool any = false;
  while (digit(i)) ++i, any = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit(i)) ++i, any = true;
  }
  if (!any) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t k = i + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (digit(k)) {
      while (digit(k)) ++k;
      i = k;
    }
  }
  return i - from;
}

double numericValue(const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  return std::strtod(t.c_str(), nullptr);
}

float valueOf(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t n = numericPrefixLength(s, i);
  if (n == 0) return 0.0f;
  const double v = numericValue(s.substr(i, n));
  // Beyond the single-precision range the value stops at the largest float.
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

}  // namespace vastaron
