// How numbers are written on the screen and in files.
#pragma once

#include <string>

namespace vastaron {

// Number form: a blank (or "-") then the value to 7 significant digits; whole
// values as plain digits, others without trailing zeros or a leading zero
// (".75", "1.5"). Values beyond seven digits use the exponent form "1.5E+08".
std::string formatNumber(float x);
// Number form without the leading blank, as written into files.
std::string formatNumberBare(float x);

}  // namespace vastaron
