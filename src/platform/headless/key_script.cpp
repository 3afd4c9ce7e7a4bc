// Temporary scaffolding, replaced by the key-script parser.
#include "platform/headless/key_script.h"
namespace vastaron {
std::vector<ScriptStep> parseKeyScript(const std::string&, bool) { return {}; }
}  // namespace vastaron
