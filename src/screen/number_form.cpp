// The number form: seven significant digits, as single precision prints.
#include "screen/number_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vastaron {

namespace {

constexpr int kDigits = 7;

// Significant digits of |x| rounded to seven places, trailing zeros dropped,
// and the decimal exponent of the first digit.
void decimalDigits(double a, std::string& digits, int& exponent) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, a);  // d.dddddde+XX
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string plainForm(const std::string& digits, int exponent) {
  const auto n = static_cast<int>(digits.size());
  std::string s;
  if (exponent < 0) {  // no leading zero before the point
    s.push_back('.');
    s.append(static_cast<std::size_t>(-exponent - 1), '0');
    s.append(digits);
  } else if (n <= exponent + 1) {
    s.append(digits);
    s.append(static_cast<std::size_t>(exponent + 1 - n), '0');
  } else {
    s.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    s.push_back('.');
    s.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  return s;
}

std::string exponentForm(const std::string& digits, int exponent) {
  std::string s(1, digits[0]);
  if (digits.size() > 1) {
    s.push_back('.');
    s.append(digits, 1);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  s.append(buf);
  return s;
}

std::string magnitudeForm(float x) {
  const double a = std::fabs(static_cast<double>(x));
  if (std::isnan(a)) return "NaN";
  if (std::isinf(a)) return "Inf";
  if (a == 0) return "0";
  // A whole number below ten million is its own seven digits, written plainly:
  // the common case (counts, money, places), without the digit search below.
  if (a < 1e7 && a == std::floor(a)) return std::to_string(static_cast<long>(a));
  std::string digits;
  int exponent = 0;
  decimalDigits(a, digits, exponent);
  const int n = static_cast<int>(digits.size());
  // Plain digits as long as seven places show the value: up to 9999999, and
  // small values whose leading zeros and digits fit in seven places (everything
  // from .01 on is always written plainly).
  const bool plain = exponent < kDigits && (exponent >= -2 || (-exponent - 1) + n <= kDigits);
  return plain ? plainForm(digits, exponent) : exponentForm(digits, exponent);
}

}  // namespace

std::string formatNumber(float x) {
  std::string s(1, std::signbit(x) && x != 0 ? '-' : ' ');
  s.append(magnitudeForm(x));
  return s;
}

std::string formatNumberBare(float x) {
  std::string s = magnitudeForm(x);
  if (std::signbit(x) && x != 0) s.insert(s.begin(), '-');
  return s;
}

}  // namespace vastaron
