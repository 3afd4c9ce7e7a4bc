// The printed form of a price.
#include "rules/prices.h"

#include <cmath>

#include "screen/number_form.h"

namespace vastaron {

// Puts commas into whole amounts from 0 to below ten million; others keep the plain form.
std::string priceText(float credits) {
  if (credits < 0 || credits != std::floor(credits) || credits >= 1e7f) return formatNumberBare(credits);
  std::string digits = formatNumberBare(credits);
  // Works from the right, so positions still to come stay valid: 1500000 takes commas at 4, then
  // 1.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

}  // namespace vastaron
