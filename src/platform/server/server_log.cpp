// The server's log lines.
#include "platform/server/server_log.h"

#include <chrono>
#include <ctime>
#include <ostream>

namespace vastaron::server {
namespace {

std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// A value with a blank, a quote or a control character is quoted, and what
// would break the line is escaped: a client's words cannot forge a log line.
std::string value(const std::string& v) {
  bool plain = !v.empty();
  for (const char c : v)
    if (c <= ' ' || c == '"' || c == '\\' || c == 0x7f) plain = false;
  if (plain) return v;
  std::string out = "\"";
  for (const char c : v) {
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      out += '?';
    else
      out += c;
  }
  return out + "\"";
}

}  // namespace

void ServerLog::event(std::string_view name, std::initializer_list<LogField> fields) {
  std::string line = utcNow() + " " + std::string(name);
  for (const auto& [key, v] : fields) line += " " + std::string(key) + "=" + value(v);
  line += "\n";
  out_ << line << std::flush;
}

std::string codeForLog(const std::string& code) { return code.substr(0, 6) + (code.size() > 6 ? ".." : ""); }

}  // namespace vastaron::server
