// The key script.
#include "platform/common/key_script.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/common/read_file.h"
#include "screen/screen.h"
#include "screen/utf8.h"

namespace vastaron {
namespace {

// The most presses one {Name*N} may ask for; a larger count is surely a typo.
constexpr long kMaxRepeat = 100000;

struct NamedKey {
  std::string_view name;
  std::string key;
};

const std::vector<NamedKey>& namedKeys() {
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> k = {
        {"Enter", "\r"},
        {"Esc", "\x1b"},
        {"Bksp", "\b"},
        {"Tab", "\t"},
        {"Space", " "},
        {"Up", extendedKey(scan::Up)},
        {"Down", extendedKey(scan::Down)},
        {"Left", extendedKey(scan::Left)},
        {"Right", extendedKey(scan::Right)},
        {"Home", extendedKey(scan::Home)},
        {"End", extendedKey(scan::End)},
        {"PgUp", extendedKey(scan::PageUp)},
        {"PgDn", extendedKey(scan::PageDown)},
        {"Ins", extendedKey(scan::Insert)},
        {"Del", extendedKey(scan::Delete)},
        {"F11", extendedKey(scan::F11)},
        {"F12", extendedKey(scan::F12)},
    };
    static const char* const fNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    for (int n = 1; n <= 10; ++n) k.push_back({fNames[n - 1], extendedKey(scan::F1 + n - 1)});
    return k;
  }();
  return keys;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "#N" of a {#N}: a character code 0-255 in decimal.
int characterCode(std::string_view name, std::string_view body) {
  const std::string_view digits = name.substr(1);
  const bool allDigits = !digits.empty() && digits.size() <= 3 &&
                         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int code = allDigits ? std::stoi(std::string(digits)) : -1;
  if (code < 0 || code > 255)
    throw std::invalid_argument("bad character code in key script: {" + std::string(body) + "}");
  return code;
}

// One step of the script and how many times it is pressed.
struct Run {
  ScriptStep step;
  std::size_t count = 1;
};

// "{Name}" or "{Name*N}" without the braces.
Run namedRun(std::string_view body) {
  std::string_view name = body;
  long count = 1;
  if (const auto star = body.find('*'); star != std::string_view::npos) {
    name = body.substr(0, star);
    const std::string_view digits = body.substr(star + 1);
    const bool allDigits = !digits.empty() && digits.size() <= 6 &&
                           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    count = allDigits ? std::stol(std::string(digits)) : 0;
    if (count < 1 || count > kMaxRepeat)
      throw std::invalid_argument("bad repeat count in key script: {" + std::string(body) + "}");
  }
  Run run;
  run.count = static_cast<std::size_t>(count);
  ScriptStep& step = run.step;
  if (sameName(name, "Snap")) {
    step.kind = ScriptStep::Kind::Snap;
  } else if (!name.empty() && name[0] == '#') {
    step.key = std::string(1, static_cast<char>(characterCode(name, body)));
  } else {
    const auto& keys = namedKeys();
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const NamedKey& k) { return sameName(k.name, name); });
    if (it == keys.end()) throw std::invalid_argument("unknown key in key script: {" + std::string(name) + "}");
    step.key = it->key;
  }
  return run;
}

// A UTF-8 sequence for a character in the Latin-1 range is one key press of
// that character; any other byte is a key press of itself (a Latin-1 file).
// Returns the bytes consumed.
std::size_t plainKey(std::string_view text, std::size_t at, std::string& key) {
  std::size_t next = at;
  const char32_t c = nextCodePoint(text, next);
  if (next - at > 1) {
    if (c > 0xFF) throw std::invalid_argument("key script: a character beyond Latin-1 cannot be typed");
    key = std::string(1, static_cast<char>(c));
    return next - at;
  }
  key = std::string(1, text[at]);
  return 1;
}

// The run that starts at text[i], and where the next one starts; a skipped
// line end of a keys file is a run of no steps.
Run nextRun(const std::string& text, std::size_t& i, bool fromFile) {
  const char c = text[i];
  Run run;
  if (fromFile && (c == '\n' || c == '\r')) {
    ++i;
    run.count = 0;
    return run;
  }
  if (c == '{') {
    if (i + 1 < text.size() && text[i + 1] == '{') {
      run.step.key = "{";
      i += 2;
      return run;
    }
    const std::size_t close = text.find('}', i + 1);
    if (close == std::string::npos)
      throw std::invalid_argument("key script: '{' without '}' at: " + text.substr(i, 20));
    run = namedRun(std::string_view(text).substr(i + 1, close - i - 1));
    i = close + 1;
    return run;
  }
  i += plainKey(text, i, run.step.key);
  return run;
}

std::string stepCountText(std::size_t n) {
  if (n >= 1'000'000 && n % 1'000'000 == 0) return std::to_string(n / 1'000'000) + " million";
  return std::to_string(n);
}

// A stretch of the script always in the window ahead of the step being read,
// unless the script ends sooner: more than any {Name} or character takes.
constexpr std::size_t kLookahead = 256;
constexpr std::size_t kReadPiece = std::size_t{1} << 16;

}  // namespace

KeyScriptReader::KeyScriptReader(std::string text) : window_(std::move(text)) {}

KeyScriptReader KeyScriptReader::fromFile(const std::string& path) {
  std::string problem;
  if (!isReadableRegularFile(path, problem)) throw std::invalid_argument("--keys-file " + path + ": " + problem);
  KeyScriptReader reader;
  reader.fromFile_ = true;
  reader.file_ = std::fopen(path.c_str(), "rb");
  if (!reader.file_) throw std::invalid_argument("--keys-file " + path + ": cannot be read");
  return reader;
}

KeyScriptReader::KeyScriptReader(KeyScriptReader&& other) noexcept { *this = std::move(other); }

KeyScriptReader& KeyScriptReader::operator=(KeyScriptReader&& other) noexcept {
  if (this != &other) {
    if (file_) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    fromFile_ = other.fromFile_;
    window_ = std::move(other.window_);
    at_ = other.at_;
    step_ = std::move(other.step_);
    left_ = other.left_;
  }
  return *this;
}

KeyScriptReader::~KeyScriptReader() {
  if (file_) std::fclose(file_);
}

// Keeps a stretch ahead in the window; false at the script's end.
bool KeyScriptReader::fill() {
  if (file_ && window_.size() - at_ < kLookahead) {
    window_.erase(0, at_);
    at_ = 0;
    char piece[kReadPiece];
    const std::size_t n = std::fread(piece, 1, sizeof piece, file_);
    window_.append(piece, n);
    if (n < sizeof piece) {
      if (std::ferror(file_)) throw std::invalid_argument("--keys-file: a read failed");
      std::fclose(file_);
      file_ = nullptr;
    }
  }
  return at_ < window_.size();
}

std::optional<ScriptStep> KeyScriptReader::next() {
  while (left_ == 0) {
    if (!fill()) return std::nullopt;
    Run run = nextRun(window_, at_, fromFile_);
    step_ = std::move(run.step);
    left_ = run.count;
  }
  --left_;
  return step_;
}

void checkKeyScript(KeyScriptReader& reader, std::size_t maxSteps) {
  for (std::size_t total = 0; reader.next();)
    if (++total > maxSteps)
      throw std::invalid_argument("key script: more than " + stepCountText(maxSteps) +
                                  " key presses with its repeats counted out, the most one script may hold");
}

// Read twice: once to count the steps, refusing a script past the limit before
// anything is counted out, then to make them.
std::vector<ScriptStep> parseKeyScript(const std::string& text, bool fromFile, std::size_t maxSteps) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < text.size();) {
    total += nextRun(text, i, fromFile).count;
    if (total > maxSteps)
      throw std::invalid_argument("key script: more than " + stepCountText(maxSteps) +
                                  " key presses with its repeats counted out, the most one script may hold");
  }
  std::vector<ScriptStep> steps;
  steps.reserve(total);
  for (std::size_t i = 0; i < text.size();) {
    Run run = nextRun(text, i, fromFile);
    steps.insert(steps.end(), run.count, run.step);
  }
  return steps;
}

namespace {

// A character written in the script as itself: printable ASCII but the blank
// (easily lost at a line's end), and Latin-1's letters and signs.
bool writtenAsItself(unsigned char c) { return (c > 0x20 && c < 0x7F) || c >= 0xA0; }

}  // namespace

std::string keyScriptText(const std::string& key) {
  if (key == " ") return "{Space}";
  for (const auto& k : namedKeys())
    if (k.key == key) return "{" + std::string(k.name) + "}";
  // No host delivers any other key: every extended key it sends is named.
  if (key.size() != 1) throw std::invalid_argument("a key with no name in the key script");
  const auto c = static_cast<unsigned char>(key[0]);
  if (c == '{') return "{{";
  return writtenAsItself(c) ? toUtf8(c) : "{#" + std::to_string(c) + "}";
}

}  // namespace vastaron
