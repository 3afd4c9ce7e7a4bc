// The string helpers every screen builds its texts with.
#pragma once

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

}  // namespace vastaron
