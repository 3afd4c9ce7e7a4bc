// The string helpers every screen builds its texts with.
#pragma once

#include <cstddef>
#include <string>

namespace vastaron {

class Screen;

std::string leftOf(const std::string& s, int n);
std::string rightOf(const std::string& s, int n);
std::string characterOf(int code);  // one character of code page 437 code 0-255
// Code of the first character; an empty string is run-time error 5 (reported
// through the screen's error handler) and gives 0.
int codeOf(Screen& screen, const std::string& s);
std::string upperCase(const std::string& s);
std::string blanks(int n);
std::string copies(int n, const std::string& s);  // n copies of s's first character
// Leading blanks skipped, the longest numeric prefix, 0 if none.
float valueOf(const std::string& s);
// Length of the number text starting at s[from] (sign, digits, point, digits,
// an exponent E or D with digits), 0 when no digit starts there.
std::size_t numericPrefixLength(const std::string& s, std::size_t from = 0);
// The value of a number text as numericPrefixLength accepts it (D read as E).
double numericValue(const std::string& text);

}  // namespace vastaron
