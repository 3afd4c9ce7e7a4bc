#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_test_host.h"

namespace vastaron {
namespace {

using screentest::ScreenFixture;

struct EditorFixture : ScreenFixture {
  std::vector<Item> ask(const std::string& typed, const std::vector<InputKind>& kinds) {
    host.type(typed);
    return screen.inputLine("Amount", kinds);
  }
  // How many times the editor said "Redo from start".
  int redos() const {
    int n = 0;
    for (int r = 1; r <= 25; ++r) n += text(r) == "Redo from start";
    return n;
  }
};

const std::vector<InputKind> kNumber{InputKind::Number};
const std::vector<InputKind> kString{InputKind::String};

TEST(ScreenLineEditor, PromptsEchoesAndEndsTheLine) {
  EditorFixture f;
  f.screen.locate(3, 5);
  const auto items = f.ask("12.5\r", kNumber);
  EXPECT_EQ(std::get<float>(items.at(0)), 12.5f);
  EXPECT_EQ(f.text(3), "    Amount? 12.5");
  EXPECT_EQ(f.screen.cursorRow(), 4);
  EXPECT_EQ(f.screen.cursorColumn(), 1);
}

TEST(ScreenLineEditor, ReadsItemsOfSeveralKinds) {
  EditorFixture f;
  const auto items = f.ask("  -3 , \"Ace, Inc.\" ,  Bob  ,,1.5E2\r",
                           {InputKind::Number, InputKind::String, InputKind::String, InputKind::Number,
                            InputKind::Number});
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(std::get<float>(items[0]), -3.0f);
  EXPECT_EQ(std::get<std::string>(items[1]), "Ace, Inc.");
  EXPECT_EQ(std::get<std::string>(items[2]), "Bob");
  EXPECT_EQ(std::get<float>(items[3]), 0.0f);  // an empty number item is 0
  EXPECT_EQ(std::get<float>(items[4]), 150.0f);
  EXPECT_EQ(f.redos(), 0);
}

struct RedoCase {
  const char* bad;
  std::vector<InputKind> kinds;
};

// Each bad line is answered with "Redo from start" and the whole prompt again;
// the good line after it is read.
TEST(ScreenLineEditor, RedoesLinesThatDoNotFit) {
  const std::vector<RedoCase> cases = {
      {"1,2", kNumber},                 // too many items
      {"7", {InputKind::Number, InputKind::Number}},  // too few
      {"abc", kNumber},                 // text for a number
      {"12x", kNumber},                 // not a whole number
      {"1E39", kNumber},                // beyond the single-precision range
      {"\"5\"", kNumber},               // a quoted number
      {"\"ab\" c", kString},            // something after the closing quote
      {"ab\"c", kString},               // a quote inside an unquoted string
  };
  for (const auto& c : cases) {
    EditorFixture f;
    const std::string good = c.kinds.size() == 2 ? "4,5" : (c.kinds[0] == InputKind::Number ? "4" : "ok");
    const auto items = f.ask(std::string(c.bad) + "\r" + good + "\r", c.kinds);
    EXPECT_EQ(f.redos(), 1) << c.bad;
    EXPECT_EQ(f.text(1), std::string("Amount? ") + c.bad) << c.bad;
    EXPECT_EQ(f.text(3), "Amount? " + good) << c.bad;
    ASSERT_EQ(items.size(), c.kinds.size()) << c.bad;
    if (c.kinds[0] == InputKind::Number)
      EXPECT_EQ(std::get<float>(items[0]), 4.0f) << c.bad;
    else
      EXPECT_EQ(std::get<std::string>(items[0]), "ok") << c.bad;
  }
}

TEST(ScreenLineEditor, QuotedStringsKeepTheirInsideAndLoseTheQuotes) {
  struct Case {
    const char* typed;
    const char* value;
  };
  for (const auto& c : {Case{"  \" two  words \"  ", " two  words "}, Case{"\"a,b\"", "a,b"},
                        Case{"\"open to the end", "open to the end"}, Case{"   plain  ", "plain"},
                        Case{"", ""}, Case{"\"\"", ""}}) {
    EditorFixture f;
    f.host.type(std::string(c.typed) + "\r");
    EXPECT_EQ(f.screen.inputString("Name"), c.value) << c.typed;
    EXPECT_EQ(f.redos(), 0) << c.typed;
  }
}

TEST(ScreenLineEditor, TakesAtMost255Characters) {
  EditorFixture f;
  f.host.type(std::string(300, 'x') + "\r");
  const std::string s = f.screen.inputString("");
  EXPECT_EQ(s, std::string(255, 'x'));
  // "? " and 255 characters fill three rows and 17 columns of a fourth.
  EXPECT_EQ(f.text(4), std::string(17, 'x'));
  EXPECT_EQ(f.screen.cursorRow(), 5);
}

TEST(ScreenLineEditor, BackspaceRemovesAndBlanks) {
  EditorFixture f;
  f.host.type("abc\b\bd\r");
  EXPECT_EQ(f.screen.inputString("Say"), "ad");
  EXPECT_EQ(f.text(1), "Say? ad");

  // Backspace on an empty line does not eat the prompt; control keys and
  // extended keys are ignored.
  f.host.type("\b\b\t");
  f.host.keys.push_back(extendedKey(scan::Left));
  f.host.type("7\r");
  EXPECT_EQ(f.screen.inputNumber("N"), 7.0f);
  EXPECT_EQ(f.text(2), "N? 7");
}

TEST(ScreenLineEditor, BackspaceStepsBackAcrossAWrappedRow) {
  EditorFixture f;
  // The prompt "? " takes two columns: 78 characters fill row 1, then two wrap.
  f.host.type(std::string(78, 'a') + "bc\b\b\bz\r");
  EXPECT_EQ(f.screen.inputString(""), std::string(77, 'a') + "z");
  EXPECT_EQ(f.text(1), "? " + std::string(77, 'a') + "z");
  EXPECT_EQ(f.text(2), "");
  EXPECT_EQ(f.screen.cursorRow(), 2);
}

TEST(ScreenLineEditor, FunctionKeysWorkWhileTyping) {
  EditorFixture f;
  int f1 = 0;
  f.screen.onKey(1, [&] { ++f1; });
  f.screen.keyOn(1);
  f.host.type("4");
  f.host.keys.push_back(extendedKey(scan::F1));
  f.host.type("2\r");
  EXPECT_EQ(f.screen.inputNumber("How many"), 42.0f);
  EXPECT_EQ(f1, 1);
}

}  // namespace
}  // namespace vastaron
