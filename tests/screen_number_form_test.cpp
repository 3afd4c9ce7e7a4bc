/*
 * Checks how numbers are written as text and read back, along with the small string helpers,
 * mostly through tables of input and exact expected output. formatNumber and formatNumberBare are
 * compared with fixed strings, and then formatNumber's output is fed to valueOf to show that the
 * two agree. A Screen takes part in just two tests: one reads the printed row and cursor back from
 * a page, the other collects the codes passed to the error handler.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/number_form.h"
#include "screen/random.h"
#include "screen/strings.h"
#include "screen_test_host.h"

namespace vastaron {
namespace {

// `form` includes the sign place: a blank for zero and above, a minus sign below zero.
struct FormCase {
  float value;
  const char* form;
};

TEST(ScreenNumberForm, WritesTheGameNumbers) {
  // Seven significant digits at most, without trailing zeros or a zero before the point:
  // 123.4567891 rounds to 123.4568. Negative zero must take the blank, not the minus sign.
  const std::vector<FormCase> cases = {
      {7, " 7"},
      {-3, "-3"},
      {0, " 0"},
      {-0.0f, " 0"},
      {36000, " 36000"},
      {0.75f, " .75"},
      {1.5f, " 1.5"},
      {-0.5f, "-.5"},
      {2.05f, " 2.05"},
      {1.24f, " 1.24"},
      {12.34f, " 12.34"},
      {100.5f, " 100.5"},
      {9999999, " 9999999"},
      {1234567, " 1234567"},
      {-1234567, "-1234567"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {123.4567891f, " 123.4568"},
      {0.01f, " .01"},
      {0.001f, " .001"},
      {0.0123456f, " .0123456"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.form) << c.value;
}

TEST(ScreenNumberForm, UsesTheExponentBeyondSevenPlainDigits) {
  // 1e7 needs eight plain digits, one more than 9999999, so it switches form although a single
  // digit is significant. 12345678 is also rounded to seven digits, giving 1.234568E+07.
  const std::vector<FormCase> cases = {
      {1.5e8f, " 1.5E+08"},   {1e7f, " 1E+07"},  {12345678, " 1.234568E+07"},     {16777216, " 1.677722E+07"},
      {-2.5e12f, "-2.5E+12"}, {1e-9f, " 1E-09"}, {1.234567e-4f, " 1.234567E-04"}, {3e38f, " 3E+38"},
      {2e-38f, " 2E-38"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.form) << c.value;
}

TEST(ScreenNumberForm, BareFormDropsOnlyTheBlank) {
  EXPECT_EQ(formatNumberBare(7), "7");
  EXPECT_EQ(formatNumberBare(-3), "-3");
  EXPECT_EQ(formatNumberBare(0.75f), ".75");
  EXPECT_EQ(formatNumberBare(-1.5e8f), "-1.5E+08");
}

TEST(ScreenNumberForm, PrintFormHasOneBlankOnEachSide) {
  screentest::ScreenFixture f;
  f.screen.printText("Credits:", false);
  // The blank before "left" comes from printNumber itself, as neither text contains one. The blank
  // after -3 can't be seen here because text() trims the row's end.
  f.screen.printNumber(36000);
  f.screen.printText("left", false);
  f.screen.printNumber(-3, true);
  EXPECT_EQ(f.text(1), "Credits: 36000 left-3");
  EXPECT_EQ(f.screen.cursorRow(), 2);
  EXPECT_EQ(f.screen.cursorColumn(), 1);
}

// What is written reads back as the same value to seven significant digits,
// over many magnitudes and both signs.
TEST(ScreenNumberForm, RoundTripsThroughValueOf) {
  Random random(99);
  for (int i = 0; i < 20000; ++i) {
    const float mantissa = random.next() * 2 - 1;
    // Draws of 0.75 and 0.5 give mantissa 0.5 and exponent 0, so x is 0.5.
    const int exponent = static_cast<int>(random.next() * 60) - 30;
    const float x = mantissa * std::pow(10.0f, static_cast<float>(exponent));
    const std::string text = formatNumber(x);
    const float back = valueOf(text);
    // Seven digits round by at most half a unit in the seventh place, and the
    // text read back is off by at most half a float step.
    ASSERT_LE(std::fabs(static_cast<double>(back) - x), 6e-7 * std::fabs(x)) << x << " " << text;
  }
  // Whole numbers of up to seven digits lose nothing in the text, so these must match exactly,
  // without a tolerance.
  for (float whole : {0.0f, 1.0f, 42.0f, 36000.0f, 9999999.0f, -500.0f}) EXPECT_EQ(valueOf(formatNumber(whole)), whole);
}

struct ValueCase {
  const char* text;
  float value;
};

TEST(ScreenStrings, ValueOfTakesTheLongestNumericPrefix) {
  // Reading stops at the first character that can't continue the number: "3E+" has no exponent
  // digits and stays 3, and " - 5" has a blank after its sign and gives 0. D works as E does, and
  // 1E39 is held at the largest float.
  const std::vector<ValueCase> cases = {
      {"42", 42}, {"   17", 17}, {"-3.5", -3.5f}, {"+2", 2},    {".5", 0.5f},
      {"5.", 5},  {"12abc", 12}, {"1.5E3", 1500}, {"2d2", 200}, {"1e-2", 0.01f},
      {"3E", 3},  {"3E+", 3},    {"", 0},         {"abc", 0},   {"-", 0},
      {".", 0},   {" - 5", 0},   {"1,5", 1},      {"7 8", 7},   {"1E39", 3.4028235e38f},
  };
  for (const auto& c : cases) EXPECT_EQ(valueOf(c.text), c.value) << '"' << c.text << '"';
}

TEST(ScreenStrings, CodeOfAnEmptyStringRaisesError5) {
  Screen screen;
  std::vector<int> codes;
  screen.setErrorHandler([&](int code) { codes.push_back(code); });
  EXPECT_EQ(codeOf(screen, "A"), 65);
  // The byte must be taken as unsigned; as a signed char it would come out as -51.
  EXPECT_EQ(codeOf(screen, "\xcd"), 205);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(codeOf(screen, ""), 0);
  EXPECT_EQ(codes, std::vector<int>{errcode::IllegalFunctionCall});
}

TEST(ScreenStrings, CutsAndBuildsTexts) {
  EXPECT_EQ(leftOf("Vastaron", 4), "Vast");
  EXPECT_EQ(leftOf("ab", 5), "ab");
  EXPECT_EQ(leftOf("ab", 0), "");
  EXPECT_EQ(rightOf("Vastaron", 3), "ron");
  EXPECT_EQ(rightOf("ab", 9), "ab");
  EXPECT_EQ(rightOf("ab", -1), "");
  EXPECT_EQ(characterOf(205), "\xcd");
  EXPECT_EQ(upperCase("q-ship 9z"), "Q-SHIP 9Z");
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(blanks(-2), "");
  // Only the first character of the text is repeated, so the "=" never appears.
  EXPECT_EQ(copies(4, "\xcd="), "\xcd\xcd\xcd\xcd");
  EXPECT_EQ(copies(3, ""), "");
}

}  // namespace
}  // namespace vastaron
