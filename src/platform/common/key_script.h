// The headless runner's key script: every character other than '{' is one key
// press of that character (line ends in a keys file are skipped); {Name} is a
// special key, {Name*N} presses it N times, {{ is a literal '{', {Snap} takes a
// snapshot of the visible page before the next key.
#pragma once

#include <string>
#include <vector>

namespace vastaron {

struct ScriptStep {
  enum class Kind { Key, Snap } kind = Kind::Key;
  std::string key;  // what inkey() returns for it
};

// Throws std::invalid_argument naming the unknown key on a bad script.
std::vector<ScriptStep> parseKeyScript(const std::string& text, bool fromFile = false);

}  // namespace vastaron
