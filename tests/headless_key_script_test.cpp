#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/common/key_script.h"
#include "screen/screen.h"

namespace vastaron {
namespace {

// A script step written as a short text: "k:<bytes>" for a key, "snap".
std::vector<std::string> describe(const std::vector<ScriptStep>& steps) {
  std::vector<std::string> out;
  for (const auto& s : steps) out.push_back(s.kind == ScriptStep::Kind::Snap ? "snap" : "k:" + s.key);
  return out;
}

struct ScriptCase {
  const char* name;  // the case's name in the test list
  const char* script;
  bool fromFile;
  std::vector<std::string> expected;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class HeadlessKeyScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(HeadlessKeyScript, ParsesIntoKeyPresses) {
  const ScriptCase& c = GetParam();
  EXPECT_EQ(describe(parseKeyScript(c.script, c.fromFile)), c.expected) << "script: " << c.script;
}

const std::string up = "k:" + extendedKey(scan::Up);

INSTANTIATE_TEST_SUITE_P(
    Grammar, HeadlessKeyScript,
    ::testing::Values(
        ScriptCase{"Empty", "", false, {}}, ScriptCase{"PlainCharacters", "aZ9 ", false, {"k:a", "k:Z", "k:9", "k: "}},
        ScriptCase{"NamedKeys", "{Enter}{Esc}{Bksp}{Tab}{Space}", false, {"k:\r", "k:\x1b", "k:\b", "k:\t", "k: "}},
        ScriptCase{"RepeatedKey", "{Up*3}x", false, {up, up, up, "k:x"}},
        ScriptCase{
            "CursorKeys",
            "{Home}{End}{PgUp}{PgDn}{Left}{Right}{Down}{Ins}{Del}",
            false,
            {"k:" + extendedKey(scan::Home), "k:" + extendedKey(scan::End), "k:" + extendedKey(scan::PageUp),
             "k:" + extendedKey(scan::PageDown), "k:" + extendedKey(scan::Left), "k:" + extendedKey(scan::Right),
             "k:" + extendedKey(scan::Down), "k:" + extendedKey(scan::Insert), "k:" + extendedKey(scan::Delete)}},
        ScriptCase{"FunctionKeys",
                   "{F1}{F10}{F12}",
                   false,
                   {"k:" + extendedKey(59), "k:" + extendedKey(68), "k:" + extendedKey(134)}},
        // Names are matched without regard to case.
        ScriptCase{"NamesInAnyCase", "{enter}{UP}", false, {"k:\r", up}},
        // {{ is a literal brace; a lone closing brace is just a key.
        ScriptCase{"Braces", "{{}{{Up}", false, {"k:{", "k:}", "k:{", "k:U", "k:p", "k:}"}},
        ScriptCase{"Snapshots", "a{Snap}b{Snap}", false, {"k:a", "snap", "k:b", "snap"}},
        // Line ends are skipped in a keys file but are keys on the command line.
        ScriptCase{"FileSkipsLineEnds", "ab\r\ncd\n{Enter}\n", true, {"k:a", "k:b", "k:c", "k:d", "k:\r"}},
        ScriptCase{"CommandLineKeepsLineEnds", "a\nb", false, {"k:a", "k:\n", "k:b"}},
        // A Latin-1 character written in UTF-8 is one key of its own code.
        ScriptCase{"Latin1InUtf8", "\xC3\xA9", false, {"k:\xE9"}},
        // {#N} is the key of character code N, any code from 0 to 255.
        ScriptCase{"CharacterCodes",
                   "{#0}{#10}{#255}{#65*2}",
                   false,
                   {std::string("k:") + '\0', "k:\n", "k:\xFF", "k:A", "k:A"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(HeadlessKeyScriptErrors, NameTheBadPart) {
  const struct {
    const char* script;
    const char* named;
  } cases[] = {
      {"ab{Foo}", "Foo"}, {"{F13}", "F13"},   {"{}", "{}"},     {"{Up", "{Up"},
      {"{Up*0}", "Up*0"}, {"{Up*x}", "Up*x"}, {"{Up*}", "Up*"}, {"{Snapshot}", "Snapshot"},
      {"{#256}", "#256"}, {"{#}", "#"},       {"{#-1}", "#-1"}, {"{#1a}", "#1a"},
  };
  for (const auto& c : cases) {
    try {
      parseKeyScript(c.script);
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
          << "script " << c.script << " gave: " << e.what();
    }
  }
}

// Record files write each key in the script's grammar: every key a host can
// deliver, each single character and each named key, reads back as itself.
TEST(HeadlessKeyScriptText, EveryKeyReadsBackAsItself) {
  std::vector<std::string> keys;
  for (int c = 0; c < 256; ++c) keys.push_back(std::string(1, static_cast<char>(c)));
  for (int code : {scan::Home, scan::Up, scan::PageUp, scan::Left, scan::Right, scan::End, scan::Down, scan::PageDown,
                   scan::Insert, scan::Delete, scan::F11, scan::F12})
    keys.push_back(extendedKey(code));
  for (int code = scan::F1; code <= scan::F10; ++code) keys.push_back(extendedKey(code));
  for (const auto& key : keys) {
    const std::string text = keyScriptText(key);
    // One line of a record file: no line end, no blank at its end.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text.back(), ' ') << text;
    const auto steps = parseKeyScript(text);
    ASSERT_EQ(steps.size(), 1u) << text;
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Key) << text;
    EXPECT_EQ(steps[0].key, key) << text;
  }
  EXPECT_EQ(keyScriptText(" "), "{Space}");
  EXPECT_EQ(keyScriptText("{"), "{{");
  EXPECT_EQ(keyScriptText("\xE9"), "\xC3\xA9");
  EXPECT_EQ(keyScriptText(extendedKey(scan::F1)), "{F1}");
  EXPECT_THROW(keyScriptText(extendedKey(60).substr(0, 1) + "xy"), std::invalid_argument);
}

}  // namespace
}  // namespace vastaron
