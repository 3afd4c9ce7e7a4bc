// One line per event on standard output, as `TIME EVENT key=value ...`, for
// the journal of a service or a terminal. Never a secret: seat secrets and
// keys are not logged, and a game's code only by its first letters, which
// are far too few to join with.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace vastaron::server {

using LogField = std::pair<std::string_view, std::string>;

class ServerLog {
 public:
  explicit ServerLog(std::ostream& out) : out_(out) {}
  void event(std::string_view name, std::initializer_list<LogField> fields = {});

 private:
  std::ostream& out_;
};

// The first letters of a code, enough to tell games apart in the log.
std::string codeForLog(const std::string& code);

}  // namespace vastaron::server
