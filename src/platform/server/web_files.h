// The browser page's files, read once at the start, each kept as it is and
// compressed (gzip and brotli; a NAME.gz or NAME.br beside it is taken as it
// is). Every file but the page itself is also served under a name that
// carries its content's hash (vastaron.3f2a9c1d.wasm), which the page and the
// scripts are rewritten to ask for, so a browser may keep it for good and a
// new build is never mixed with an old one.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vastaron::server {

struct WebFile {
  std::string type;                // its Content-Type
  std::string body, gzip, brotli;  // "" when compressing does not pay
  std::string etag;
  bool forever = false;  // a hashed name: the same name never changes
};

struct WebFiles {
  std::map<std::string, WebFile> files;  // by path: "/index.html", "/vastaron.1a2b3c4d.js"
  std::string page = "/index.html";      // served at / and /g/CODE
  std::string scriptHashes;              // CSP sources of the page's inline scripts and styles
  std::string problem;                   // why there is no page ("" when there is)
};

// Reads every file of `folder` (not below it). An empty or missing folder
// gives no files and a problem to tell.
WebFiles loadWebFiles(const std::filesystem::path& folder);

// The Content-Security-Policy the page is sent with.
std::string contentSecurityPolicy(const WebFiles& web);

}  // namespace vastaron::server
