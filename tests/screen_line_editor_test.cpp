#include <gtest/gtest.h>

#include <algorithm>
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
  const auto items =
      f.ask("  -3 , \"Ace, Inc.\" ,  Bob  ,,1.5E2\r",
            {InputKind::Number, InputKind::String, InputKind::String, InputKind::Number, InputKind::Number});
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
      {"1,2", kNumber},                               // too many items
      {"7", {InputKind::Number, InputKind::Number}},  // too few
      {"abc", kNumber},                               // text for a number
      {"12x", kNumber},                               // not a whole number
      {"1E39", kNumber},                              // beyond the single-precision range
      {"\"5\"", kNumber},                             // a quoted number
      {"\"ab\" c", kString},                          // something after the closing quote
      {"ab\"c", kString},                             // a quote inside an unquoted string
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

// On a fixed screen nothing scrolls: the refused line is cleared and asked
// again at the prompt's place, "Redo from start" covers the row below (above
// on the last row) only until a line is taken, and the rows a long line ran
// on to are put back as they were.
TEST(ScreenLineEditor, FixedScreenAsksAgainInPlace) {
  struct Case {
    int row, column, messageRow, rowAfter;
  };
  // Two refused lines (the second one longer than the row), then a good one.
  const std::string refused = "1,2\r" + std::string(90, 'x') + "\r";
  for (const Case c : {Case{10, 5, 11, 11}, Case{24, 1, 25, 25}, Case{25, 41, 24, 25}}) {
    SCOPED_TRACE(c.row);
    auto start = [&](EditorFixture& f, const std::string& typed) {
      for (int r = 1; r <= 25; ++r) {
        f.screen.locate(r, 1);
        f.screen.printText("line " + std::to_string(r) + std::string(70, '.'), false);
      }
      f.screen.locate(c.row, c.column);
      f.host.type(typed);
    };
    const auto column = static_cast<std::size_t>(c.column - 1);

    EditorFixture waiting;
    start(waiting, refused);
    EXPECT_THROW(waiting.screen.inputNumber("Amount", InputScreen::Fixed), screentest::KeysUsedUp);
    EXPECT_EQ(waiting.text(c.row).substr(column), "Amount?");
    EXPECT_EQ(waiting.text(c.messageRow), "Redo from start");

    EditorFixture f;
    start(f, "");
    const Page before = f.screen.page(0);
    f.host.type(refused + "12\b3\r");
    EXPECT_EQ(f.screen.inputNumber("Amount", InputScreen::Fixed), 13.0f);
    EXPECT_EQ(f.screen.cursorRow(), c.rowAfter);
    EXPECT_EQ(f.screen.cursorColumn(), 1);
    EXPECT_EQ(f.text(c.row).substr(column), "Amount? 13");
    // Every other row is as it was.
    const auto rowBytes = static_cast<std::ptrdiff_t>(kScreenWidth * kCellHeight);
    for (int r = 1; r <= 25; ++r) {
      if (r == c.row) continue;
      EXPECT_TRUE(std::equal(before.begin() + (r - 1) * rowBytes, before.begin() + r * rowBytes,
                             f.screen.page(0).begin() + (r - 1) * rowBytes))
          << "row " << r;
    }
  }
}

TEST(ScreenLineEditor, QuotedStringsKeepTheirInsideAndLoseTheQuotes) {
  struct Case {
    const char* typed;
    const char* value;
  };
  for (const auto& c :
       {Case{"  \" two  words \"  ", " two  words "}, Case{"\"a,b\"", "a,b"},
        Case{"\"open to the end", "open to the end"}, Case{"   plain  ", "plain"}, Case{"", ""}, Case{"\"\"", ""}}) {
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
