/*
 * Checks priceText against a table of amounts: commas group the digits of large positive ones, a
 * fraction below one has no leading zero, and -7000 gets no comma.
 */
#include "rules/prices.h"

#include <gtest/gtest.h>

namespace vastaron {
namespace {

TEST(Prices, PrintedWithACommaBetweenEachThreeDigits) {
  const struct {
    float credits;
    const char* text;
  } cases[] = {
      {0, "0"},          {400, "400"},        {3000, "3,000"},        {4500, "4,500"},
      {50000, "50,000"}, {150000, "150,000"}, {1234567, "1,234,567"}, {0.75f, ".75"},
      {1.5f, "1.5"},     {-7000, "-7000"},
  };
  for (const auto& c : cases) EXPECT_EQ(priceText(c.credits), c.text) << c.credits;
}

}  // namespace
}  // namespace vastaron
