// The server's options and its config file.
#include "platform/server/server_config.h"

#include <ini.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/common/user_folders.h"
#include "platform/net/net_protocol.h"

namespace vastaron::server {
namespace {

// Turns the command line and an INI file into a checked ServerConfig. Both sources go through one
// table, settings(), which maps a "section.key" name to a function that parses the text and stores
// it, returning false for a wrong value. readServerConfig first collects the command line's
// options, then lets the file write into the config, and only then applies the collected options,
// so that they win. The rest derives values from the result: the data folder and the origin for
// links.
bool wholeNumber(const std::string& text, std::uint64_t most, std::uint64_t& out) {
  if (text.empty() || text.size() > 15) return false;
  std::uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v > most) return false;
  out = v;
  return true;
}

// Accepts these eight spellings in lower case only; "True" is refused and leaves `out` as it was.
bool yesNo(const std::string& text, bool& out) {
  if (text == "true" || text == "yes" || text == "on" || text == "1") return out = true, true;
  if (text == "false" || text == "no" || text == "off" || text == "0") return out = false, true;
  return false;
}

bool listenAddressWithPort(const std::string& text, std::string& host, std::uint16_t& port) {
  // Only a single leading colon means ":PORT", and that listens on every IPv4 address. An IPv6
  // address such as "::1" has a second colon and goes on to parseAddress.
  if (text.size() > 1 && text[0] == ':' && text.find(':', 1) == std::string::npos) {
    host = "0.0.0.0";
    return net::parsePort(text.substr(1), port);
  }
  std::uint16_t p = kDefaultServerPort;
  std::string h;
  if (!net::parseAddress(text, h, p)) return false;
  // parseAddress fills in the game's own port when none is written.
  const std::size_t colons = static_cast<std::size_t>(std::count(text.begin(), text.end(), ':'));
  // Decides from the text whether a port was written. After a bracketed address it must follow
  // "]:"; otherwise exactly one colon marks it. "games:9000" has a port, while "::1" has two
  // colons and gets 8640.
  const bool portWritten = text[0] == '[' ? text.find("]:") != std::string::npos : colons == 1;
  if (!portWritten) p = kDefaultServerPort;
  host = h;
  port = p;
  return true;
}

// "HOST:PORT", "[V6]:PORT", ":PORT" or "HOST"; port 0 takes any free one.
bool listenAddress(std::string text, std::string& host, std::uint16_t& port) {
  const bool oneColon = std::count(text.begin(), text.end(), ':') == 1;
  // A bare IPv6 address may also end in ":0", as "fe80::0" does, so the ending counts as a port
  // only with a single colon in the text or a leading bracket.
  const bool anyPort = text.size() >= 2 && text.compare(text.size() - 2, 2, ":0") == 0 && (oneColon || text[0] == '[');
  if (anyPort) text.replace(text.size() - 1, 1, "1");
  if (!listenAddressWithPort(text, host, port)) return false;
  if (anyPort) port = 0;
  return true;
}

// Takes printable ASCII only, without blanks, quotes, angle brackets or backslashes. A byte of
// 0x80 or more is refused whether char is signed (then it is negative) or unsigned.
bool publicUrl(const std::string& text) {
  const bool scheme = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
  if (!scheme || text.size() > 200) return false;
  for (const char c : text)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return false;
  return true;
}

// One setting, named as in the file's [section] key (the command line's
// options are the [server] ones).
using Setter = std::function<bool(ServerConfig&, const std::string&)>;

// Makes the setter for one whole-number limit. The member pointer says which field to write, so
// the limits share one parser and differ only in field and upper bound.
Setter count(std::size_t ServerLimits::*field, std::uint64_t most) {
  return [field, most](ServerConfig& c, const std::string& v) {
    std::uint64_t n = 0;
    if (!wholeNumber(v, most, n)) return false;
    c.limits.*field = static_cast<std::size_t>(n);
    return true;
  };
}

// Like count(), but with two member pointers: the first picks the rule within the limits, the
// second its burst or its perMinute. A refused value leaves the rule unchanged.
Setter rate(RateRule ServerLimits::*rule, double RateRule::*part) {
  return [rule, part](ServerConfig& c, const std::string& v) {
    std::uint64_t n = 0;
    if (!wholeNumber(v, 100'000'000, n)) return false;
    (c.limits.*rule).*part = static_cast<double>(n);
    return true;
  };
}

// The table is built on the first call and shared afterwards. A setting can be given only if it
// has an entry here: sendQueueBytes has none and keeps its default. A new "server." entry also
// becomes a command line option unless readServerConfig excludes it by name.
const std::map<std::string, Setter>& settings() {
  static const std::map<std::string, Setter> table = {
      {"server.listen",
       [](ServerConfig& c, const std::string& v) { return listenAddress(v, c.listenHost, c.listenPort); }},
      {"server.data", [](ServerConfig& c, const std::string& v) { return !v.empty() && (c.data = v, true); }},
      {"server.web", [](ServerConfig& c, const std::string& v) { return !v.empty() && (c.web = v, true); }},
      {"server.tls-cert", [](ServerConfig& c, const std::string& v) { return !v.empty() && (c.tlsCert = v, true); }},
      {"server.tls-key", [](ServerConfig& c, const std::string& v) { return !v.empty() && (c.tlsKey = v, true); }},
      {"server.public-url",
       [](ServerConfig& c, const std::string& v) {
         if (!publicUrl(v)) return false;
         c.publicUrl = v;
         while (!c.publicUrl.empty() && c.publicUrl.back() == '/') c.publicUrl.pop_back();
         return true;
       }},
      {"server.durable", [](ServerConfig& c, const std::string& v) { return yesNo(v, c.durable); }},
      {"server.behind-proxy", [](ServerConfig& c, const std::string& v) { return yesNo(v, c.behindProxy); }},
      {"limits.connections", count(&ServerLimits::connections, 1'000'000)},
      {"limits.connections-per-address", count(&ServerLimits::connectionsPerAddress, 1'000'000)},
      {"limits.creations-burst", rate(&ServerLimits::creations, &RateRule::burst)},
      {"limits.creations-per-minute", rate(&ServerLimits::creations, &RateRule::perMinute)},
      {"limits.joins-burst", rate(&ServerLimits::joins, &RateRule::burst)},
      {"limits.joins-per-minute", rate(&ServerLimits::joins, &RateRule::perMinute)},
      {"limits.lines-burst", rate(&ServerLimits::lines, &RateRule::burst)},
      {"limits.lines-per-minute", rate(&ServerLimits::lines, &RateRule::perMinute)},
      {"limits.store-megabytes",
       [](ServerConfig& c, const std::string& v) {
         std::uint64_t n = 0;
         // Megabytes become bytes by a shift of 20 bits: 100 gives 104857600. The bound on n keeps
         // the shift far from overflowing, and 0 stays 0, which means no bound.
         return wholeNumber(v, 100'000'000, n) && (c.limits.storeBytes = n << 20, true);
       }},
      {"limits.game-lines",
       [](ServerConfig& c, const std::string& v) {
         std::uint64_t n = 0;
         // Unlike the other limits, 0 is refused here.
         return wholeNumber(v, 100'000'000, n) && n > 0 && (c.limits.gameLines = n, true);
       }},
  };
  return table;
}

// What the C callback reaches through its one user pointer. The config is borrowed from readFile's
// caller; `error` holds the first problem and stays empty while all is well.
struct FileReading {
  ServerConfig* config;
  std::string error;
};

// Called by inih for each name and value. It returns 1 even for a bad setting, because 0 would
// make inih report the line as a syntax error and the clearer message in `error` would be lost.
int takeSetting(void* user, const char* section, const char* name, const char* value) {
  auto& reading = *static_cast<FileReading*>(user);
  // Once a setting has failed, the later ones are skipped, so the first message is the one
  // reported.
  if (!reading.error.empty()) return 1;
  const std::string key = std::string(section) + "." + name;
  const auto it = settings().find(key);
  if (it == settings().end()) {
    reading.error = "unknown setting [" + std::string(section) + "] " + name;
    return 1;
  }
  if (!it->second(*reading.config, value)) reading.error = "a wrong value for [" + std::string(section) + "] " + name;
  return 1;
}

// Returns "" on success, else the message to show. Settings read before a problem have already
// been written to `config`, so a caller must not go on with it after an error.
std::string readFile(const std::filesystem::path& file, ServerConfig& config) {
  FileReading reading{&config, {}};
  const int line = ini_parse(file.c_str(), takeSetting, &reading);
  // inih returns a negative number when the file cannot be opened or memory runs out, the number
  // of the first bad line for a syntax error, and 0 when all was read.
  if (line < 0) return "cannot read the config file " + file.string();
  if (!reading.error.empty()) return file.string() + ": " + reading.error;
  if (line > 0) return file.string() + ": line " + std::to_string(line) + " is not a setting";
  return {};
}

}  // namespace

std::filesystem::path defaultDataFolder() {
  const std::string home = userDataHome();
  if (home.empty()) return {};
  return std::filesystem::path(home) / "vastaron-server";
}

std::string serverOrigin(const ServerConfig& config) {
  if (!config.publicUrl.empty()) {
    const std::size_t hostStart = config.publicUrl.find("://") + 3;
    const std::size_t path = config.publicUrl.find('/', hostStart);
    return config.publicUrl.substr(0, path);
  }
  const bool v6 = config.listenHost.find(':') != std::string::npos;
  const std::string host = v6 ? "[" + config.listenHost + "]" : config.listenHost;
  return std::string(config.tlsCert.empty() ? "http://" : "https://") + host + ":" + std::to_string(config.listenPort);
}

ConfigOutcome readServerConfig(const std::vector<std::string>& args, const std::filesystem::path& defaultConfig,
                               ServerConfig& config) {
  // The command line's own settings, kept until the file has been read.
  std::vector<std::pair<std::string, std::string>> given;
  std::optional<std::filesystem::path> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return {ConfigOutcome::Kind::help, serverHelp()};
    if (a == "--version") return {ConfigOutcome::Kind::version, std::string("vastaron-server ") + VASTARON_VERSION};
    std::string name = a, value;
    const std::size_t equals = a.find('=');
    if (equals != std::string::npos) {
      name = a.substr(0, equals);
      value = a.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like, even one that begins with "--", and moves
      // the loop past it.
      value = args[++i];
    } else {
      return {ConfigOutcome::Kind::error, a + " needs a value (vastaron-server --help)"};
    }
    if (name.rfind("--", 0) != 0) return {ConfigOutcome::Kind::error, "unknown argument " + a};
    name = name.substr(2);
    if (name == "config") {
      file = value;
      continue;
    }
    // The "server." prefix keeps the limits out of reach of the command line: "--connections"
    // becomes "server.connections", which is not in the table. The two yes-or-no settings are in
    // the table but are taken from the file only.
    if (!settings().count("server." + name) || name == "durable" || name == "behind-proxy")
      return {ConfigOutcome::Kind::error, "unknown option --" + name + " (vastaron-server --help)"};
    given.emplace_back("server." + name, value);
  }
  std::error_code ignored;
  // A default file that is missing is passed over, but one named by --config must be readable. The
  // error code form of exists() keeps a failed lookup from throwing.
  if (!file && !defaultConfig.empty() && std::filesystem::exists(defaultConfig, ignored)) file = defaultConfig;
  if (file) {
    const std::string problem = readFile(*file, config);
    if (!problem.empty()) return {ConfigOutcome::Kind::error, problem};
  }
  // Applied in the order given, so the last of a repeated option wins. The loop above has checked
  // each key, so at() finds it; substr(7) drops "server." from the message.
  for (const auto& [key, value] : given)
    if (!settings().at(key)(config, value))
      return {ConfigOutcome::Kind::error, "a wrong value for --" + key.substr(7) + ": " + value};
  // Checked only after both sources are merged, so the certificate may come from the file and the
  // key from the command line.
  if (config.tlsCert.empty() != config.tlsKey.empty())
    return {ConfigOutcome::Kind::error, "--tls-cert and --tls-key go together"};
  if (config.data.empty()) config.data = defaultDataFolder();
  if (config.data.empty()) return {ConfigOutcome::Kind::error, "no data folder: give --data DIR (there is no home)"};
  return {};
}

std::string serverHelp() {
  return "Usage: vastaron-server [OPTION]...\n"
         "The game server: serves the browser page, meets players by invite link,\n"
         "and keeps every game's journal, live or by turns.\n"
         "\n"
         "  --listen ADDR:PORT   where to take connections (default 127.0.0.1:8640)\n"
         "  --data DIR           where the games are kept (default $XDG_DATA_HOME/vastaron-server)\n"
         "  --web DIR            the browser page's files\n"
         "  --tls-cert FILE      the certificate chain for https (read again on SIGHUP)\n"
         "  --tls-key FILE       its private key\n"
         "  --public-url URL     what invite links begin with, e.g. https://games.example.org\n"
         "  --config FILE        an INI file of settings (see /etc/vastaron/server.ini)\n"
         "  --help, --version\n";
}

}  // namespace vastaron::server
