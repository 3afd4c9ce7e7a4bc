// Writes the option table of src/option_table.cpp into the documents that list the
// options, or checks that they still say what the table says:
//
//   vastaron_option_docs write FILE...   (cmake --build --preset test --target option-docs)
//   vastaron_option_docs check FILE...   (the ctest test option-docs)
//
// A document holds marked regions that belong to this tool:
//   GUIDE.md      <!-- begin options ... -->  ...  <!-- end options -->
//   vastaron.6    .\" begin synopsis ...  .\" end synopsis, and the same for options
// Everything outside the regions is the document's own.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "options.h"

namespace {

using vastaron::OptionInfo;
using vastaron::OptionScope;
using vastaron::optionTable;

constexpr const char* kOrigin = "(made from src/option_table.cpp by tools/option-docs.cpp)";

std::string optionWithValue(const OptionInfo& o) {
  return std::string(o.name) + (*o.value ? std::string(" ") + o.value : "");
}

// ---- Markdown: the guide's table

std::string markdownText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|' || c == '*' || c == '_' || c == '<' || c == '`') out += '\\';
    out += c;
  }
  return out;
}

std::string markdownOptions() {
  std::string out = "| option | what it does |\n|---|---|\n";
  for (const OptionInfo& o : optionTable())
    out += "| `" + optionWithValue(o) + "` | " + markdownText(o.summary) + " |\n";
  return out;
}

// ---- troff: the manual page

std::string troffText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

std::string sentence(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s + ".";
}

// One bracketed option of the synopsis: [--seed N]
std::string troffSynopsisItem(const OptionInfo& o) {
  if (!*o.value) return ".RB [ " + troffText(o.name) + " ]\n";
  return ".RB [ " + troffText(o.name) + "\n.IR " + o.value + " ]\n";
}

std::string troffSynopsis() {
  std::string out = ".nh\n.B vastaron\n";  // no hyphens inside option names
  for (const OptionInfo& o : optionTable())
    if (vastaron::inUsageForm(o, OptionScope::window)) out += troffSynopsisItem(o);
  out += ".br\n.B vastaron \\-\\-headless\n";
  for (const OptionInfo& o : optionTable())
    if (vastaron::inUsageForm(o, OptionScope::headless)) out += troffSynopsisItem(o);
  out += ".br\n.B vastaron\n.BR \\-\\-help \" | \" \\-\\-version\n.hy\n";
  return out;
}

std::string troffOptions() {
  std::string out;
  for (const OptionInfo& o : optionTable()) {
    out += ".TP\n";
    out += *o.value ? ".BI " + troffText(o.name) + " \" " + o.value + "\"\n" : ".B " + troffText(o.name) + "\n";
    out += troffText(sentence(o.summary)) + "\n";
    if (*o.details) out += troffText(o.details) + "\n";
  }
  return out;
}

// ---- regions

struct Region {
  std::string name;
  std::string begin;  // the start of the line that opens it
  std::string end;    // the line that closes it
  std::string (*make)();
};

std::vector<Region> regionsFor(const std::string& path) {
  if (path.size() >= 3 && path.compare(path.size() - 3, 3, ".md") == 0)
    return {{"options", "<!-- begin options", "<!-- end options -->", markdownOptions}};
  if (path.size() >= 2 && path.compare(path.size() - 2, 2, ".6") == 0)
    return {{"synopsis", ".\\\" begin synopsis", ".\\\" end synopsis", troffSynopsis},
            {"options", ".\\\" begin options", ".\\\" end options", troffOptions}};
  throw std::runtime_error(path + ": neither a Markdown file (.md) nor a manual page of section 6 (.6)");
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The document with each of its regions made anew from the table.
std::string rewrite(const std::string& path, const std::string& text) {
  std::string out = text;
  for (const Region& r : regionsFor(path)) {
    const std::size_t open = out.find("\n" + r.begin);
    if (open == std::string::npos)
      throw std::runtime_error(path + ": no line beginning '" + r.begin + "' opens the " + r.name + " region");
    const std::size_t body = out.find('\n', open + 1);
    const std::size_t close = out.find("\n" + r.end + "\n", body);
    if (body == std::string::npos || close == std::string::npos)
      throw std::runtime_error(path + ": the " + r.name + " region is not closed by '" + r.end + "'");
    out = out.substr(0, open + 1) + r.begin + " " + kOrigin + (r.begin.rfind("<!--", 0) == 0 ? " -->" : "") + "\n" +
          r.make() + out.substr(close + 1);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2 || (args[0] != "write" && args[0] != "check")) {
    std::cerr << "usage: vastaron_option_docs write|check FILE...\n";
    return 2;
  }
  int status = 0;
  try {
    for (std::size_t i = 1; i < args.size(); ++i) {
      const std::string& path = args[i];
      const std::string text = readFile(path);
      const std::string made = rewrite(path, text);
      if (made == text) continue;
      if (args[0] == "write") {
        std::ofstream(path, std::ios::binary) << made;
        std::cout << "wrote the options into " << path << "\n";
      } else {
        std::cerr << path << " does not list the options as src/option_table.cpp has them; "
                  << "`cmake --build --preset test --target option-docs` writes them in\n";
        status = 1;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "vastaron_option_docs: " << e.what() << "\n";
    return 2;
  }
  return status;
}
