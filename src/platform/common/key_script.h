// The key script: every character other than '{' is one key press of that
// character (line ends in a keys file are skipped); {Name} is a special key,
// {Name*N} presses it N times, {#N} is the key of character code N, {{ is a
// literal '{', {Snap} takes a snapshot of the visible page before the next key.
// The headless runner reads it, and record files write each key in it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vastaron {

struct ScriptStep {
  enum class Kind { Key, Snap } kind = Kind::Key;
  std::string key;  // what inkey() returns for it
};

// The most steps (key presses and snapshots) one script may hold, its repeats
// counted out: about two minutes of headless play, and 400 MB of steps. A
// longer script is refused before any of it is counted out.
inline constexpr std::size_t kMaxScriptSteps = 10'000'000;

// Throws std::invalid_argument naming the unknown key on a bad script, or the
// limit on one holding more than `maxSteps` steps.
std::vector<ScriptStep> parseKeyScript(const std::string& text, bool fromFile = false,
                                       std::size_t maxSteps = kMaxScriptSteps);

// A key script read a step at a time, its repeats counted out as they are
// reached: only a short stretch of it is held in memory at once, however long
// the script or its file.
class KeyScriptReader {
 public:
  // The script given as text (--keys).
  explicit KeyScriptReader(std::string text);
  // The script in a file (--keys-file), whose line ends are skipped. Throws
  // std::invalid_argument naming the file when it is not a regular file (a
  // pipe or a device would block or never end) or cannot be read.
  static KeyScriptReader fromFile(const std::string& path);
  KeyScriptReader(KeyScriptReader&&) noexcept;
  KeyScriptReader& operator=(KeyScriptReader&&) noexcept;
  ~KeyScriptReader();

  // The next step, none at the end. Throws std::invalid_argument on a bad
  // script, as parseKeyScript does.
  std::optional<ScriptStep> next();

 private:
  KeyScriptReader() = default;
  bool fill();

  std::FILE* file_ = nullptr;
  bool fromFile_ = false;
  std::string window_;  // the script from `at_` on, at least a stretch ahead unless at its end
  std::size_t at_ = 0;
  ScriptStep step_;  // the step being repeated
  std::size_t left_ = 0;
};

// Reads a script through, counting its steps, and throws as parseKeyScript
// does: on a bad script, or one of more than `maxSteps` steps.
void checkKeyScript(KeyScriptReader& reader, std::size_t maxSteps = kMaxScriptSteps);

// One key press (as inkey() returns it) written in the script's grammar, so
// that parseKeyScript reads it back as that one key: named keys by name,
// printable characters as themselves (Latin-1 as UTF-8), '{' as {{ and any
// other character as {#N}. Throws std::invalid_argument for a key that is
// neither one character nor a named key.
std::string keyScriptText(const std::string& key);

}  // namespace vastaron
