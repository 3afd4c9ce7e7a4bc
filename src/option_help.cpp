// The usage line and --help, made from the option table.
#include "options.h"
#include "platform/common/key_script.h"
#include "platform/common/record_file.h"

namespace vastaron {
namespace {

// An empty value string marks a plain switch, which prints as its name alone; otherwise the result
// is like "--seed N".
std::string optionWithValue(const OptionInfo& info) {
  return std::string(info.name) + (*info.value ? std::string(" ") + info.value : "");
}

// "[--seed N] [--dir DIR] ...", wrapped to 80 columns under `indent` blanks.
std::string bracketedOptions(OptionScope form, std::size_t column, std::size_t indent) {
  // column must be the width of what the caller has already printed on the line, since the first
  // item follows it directly.
  std::string out;
  for (const OptionInfo& info : optionTable()) {
    if (!inUsageForm(info, form)) continue;
    const std::string item = "[" + optionWithValue(info) + "]";
    // The 1 is the blank before the item: at column 60 an item of 19 characters still fits, one of
    // 20 starts a new line.
    if (column + 1 + item.size() > 80) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (!out.empty() || column > indent) {
      out += " ";
      ++column;
    }
    out += item;
    column += item.size();
  }
  return out;
}

// Words of `text` filled into lines of at most `width` characters.
std::vector<std::string> fill(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& w : splitWords(text)) {
    // A word longer than the width is not split; it gets a line of its own.
    if (!line.empty() && line.size() + 1 + w.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool inUsageForm(const OptionInfo& info, OptionScope form) {
  // usageLine writes --headless into its second form by hand, so listing it here would show it
  // twice.
  if (info.scope == OptionScope::any) return std::string(info.name) != "--headless";
  return info.scope == form;
}

std::string usageLine() {
  // 16 characters, which is both the starting column and the indent of wrapped lines; the headless
  // prefix gives 27.
  const std::string window = "usage: vastaron ";
  const std::string headless = "       vastaron --headless ";
  return window + bracketedOptions(OptionScope::window, window.size(), window.size()) + "\n" + headless +
         bracketedOptions(OptionScope::headless, headless.size(), headless.size()) + "\n" +
         "       vastaron --help | --version";
}

std::string helpText() {
  constexpr std::size_t kColumn = 20;
  std::string out = usageLine() + "\n\nWithout options the game opens in a window.\n\n";
  for (const OptionInfo& info : optionTable()) {
    std::string head = "  " + optionWithValue(info);
    const std::vector<std::string> lines = fill(info.summary, 80 - kColumn);
    // Two blanks must remain before the summary. "  --keys-file FILE" has 18 characters and just
    // fits; a longer head gets its own line, and the summary starts below it.
    if (head.size() + 2 > kColumn) {
      out += head + "\n";
      head.clear();
    }
    for (const std::string& line : lines) {
      out += head + std::string(kColumn - head.size(), ' ') + line + "\n";
      // With the head cleared, the following lines are padded with the full 20 blanks and stay
      // aligned.
      head.clear();
    }
  }
  // The text below divides by a million; a limit that is not a whole multiple would be printed
  // rounded down, so the build stops instead.
  static_assert(kMaxScriptSteps % 1'000'000 == 0);
  const std::string limits = "A key script holds at most " + std::to_string(kMaxScriptSteps / 1'000'000) +
                             " million key presses with its repeats counted out, and a line of a record file "
                             "at most " +
                             std::to_string(kMaxRecordLine) +
                             " bytes; keys files and record files must be regular files, and are read as the "
                             "game goes. Past a limit, or not a regular file, is refused with exit status 2. "
                             "The exit status is 0 when the game ended, 2 for a bad option or input file, 1 "
                             "for anything else (out of memory, or a replay that went another way than its "
                             "record, included).";
  out += "\n";
  // The limits are filled to the full 80 columns, as they have no option column on their left.
  for (const std::string& line : fill(limits, 80)) out += line + "\n";
  return out +
         "\n"
         "Keys of the window (never the game's): F11 or Alt+Enter switches fullscreen,\n"
         "F12 saves the screen as vastaron-DATE-TIME.png, F3 switches the sound off and\n"
         "on, F4 and F5 make it quieter and louder, F2 hands the player whose turn it is\n"
         "to the computer or takes it back (in the browser too, where the address\n"
         "?computer=2 starts with the computer as player 2). Settings (the window's\n"
         "size and place, fullscreen, scaling, sound) are kept in\n"
         "~/.config/vastaron/vastaron.ini.\n";
}

}  // namespace vastaron
