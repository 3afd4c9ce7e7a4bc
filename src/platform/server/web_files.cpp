// The page's files, hashed and compressed.
#include "platform/server/web_files.h"

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

namespace vastaron::server {
namespace {

// Loads a folder of page files into memory and prepares each for serving: content type, ETag,
// compressed forms and, except for pages, a second name carrying a hash. The folder is read in
// full first, since names can be written into scripts and pages only once the files they mention
// are hashed. Each file then passes through renaming, hashing and compression in that order,
// because both later steps depend on the final text. The index page's inline blocks are hashed
// last, for the security policy.
constexpr std::uintmax_t kLargestFile = 64u << 20;

std::string digest(const std::string& data, const EVP_MD* md) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, md, nullptr);
  return std::string(reinterpret_cast<const char*>(out), length);
}

std::string hexOf(const std::string& bytes, std::size_t digits) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out.substr(0, digits);
}

std::string base64Of(const std::string& bytes) {
  // Room for the padded text and the zero EVP_EncodeBlock adds: a 32-byte digest needs 4 * 11 + 1
  // = 45, and the resize below cuts it to 44.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string gzipOf(const std::string& data) {
  z_stream z{};
  // Adding 16 to the 15 window bits asks zlib for a gzip wrapper instead of its own.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // The bound lets a single deflate call with Z_FINISH complete; any other result gives "", which
  // means no gzip form.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

std::string brotliOf(const std::string& data) {
  // Goes in as the buffer's capacity and comes back from the encoder as the length written.
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) return {};
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data())))
    return {};
  out.resize(size);
  return out;
}

bool readWhole(const std::filesystem::path& file, std::string& out) {
  std::error_code e;
  const auto size = std::filesystem::file_size(file, e);
  // A missing file ends here too, which is how loadWebFiles probes for .gz and .br neighbours that
  // may not exist.
  if (e || size > kLargestFile) return false;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return static_cast<bool>(in) || in.eof();
}

std::string typeOf(const std::string& ext) {
  static const std::map<std::string, std::string> types = {{".html", "text/html; charset=utf-8"},
                                                           {".js", "text/javascript; charset=utf-8"},
                                                           {".mjs", "text/javascript; charset=utf-8"},
                                                           {".css", "text/css; charset=utf-8"},
                                                           {".wasm", "application/wasm"},
                                                           {".json", "application/json"},
                                                           {".png", "image/png"},
                                                           {".svg", "image/svg+xml"},
                                                           {".ico", "image/x-icon"},
                                                           {".txt", "text/plain; charset=utf-8"},
                                                           {".webmanifest", "application/manifest+json"}};
  const auto it = types.find(ext);
  return it == types.end() ? "application/octet-stream" : it->second;
}

// The kinds whose text is searched for other files' names. JSON, SVG and the manifest are not
// among them, so they are hashed as they stand.
bool isText(const std::string& ext) { return ext == ".html" || ext == ".js" || ext == ".mjs" || ext == ".css"; }

// Every quoted mention of `from` becomes `to`.
void rename(std::string& text, const std::string& from, const std::string& to) {
  for (const char quote : {'"', '\''}) {
    // With the quotes included, only a whole quoted name matches: "app.js" is replaced, but
    // "my-app.js" is left alone. The search resumes after the new text, so a replacement is never
    // searched again.
    const std::string a = quote + from + quote, b = quote + to + quote;
    for (std::size_t at = text.find(a); at != std::string::npos; at = text.find(a, at + b.size()))
      text.replace(at, a.size(), b);
  }
}

// The sha256 sources of each inline <script> and <style> of a page.
std::string inlineHashes(const std::string& page) {
  std::string out;
  for (const std::string tag : {"script", "style"}) {
    const std::string open = "<" + tag, close = "</" + tag + ">";
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
      const std::size_t end = page.find('>', at);
      if (end == std::string::npos) break;
      // A script with a src needs no hash, as the policy's 'self' covers files from this server.
      if (page.substr(at, end - at).find(" src=") != std::string::npos) continue;
      const std::size_t stop = page.find(close, end);
      if (stop == std::string::npos) break;
      // The browser hashes exactly what lies between the tags, white space included, so the page
      // must already have its final text. Each source starts with a space, ready to be appended to
      // a policy list.
      out += " 'sha256-" + base64Of(digest(page.substr(end + 1, stop - end - 1), EVP_sha256())) + "'";
    }
  }
  return out;
}

// An empty gzip or brotli here means there is no ready-made form that fits the body, and addFile
// makes one.
struct Source {
  std::string name, ext, body, gzip, brotli;
};

void addFile(WebFiles& web, const std::string& path, const Source& s, bool forever) {
  WebFile f;
  f.type = typeOf(s.ext);
  f.body = s.body;
  f.gzip = !s.gzip.empty() ? s.gzip : gzipOf(s.body);
  f.brotli = !s.brotli.empty() ? s.brotli : brotliOf(s.body);
  // A compressed form that saves nothing is dropped, ready-made ones included.
  if (f.gzip.size() >= s.body.size()) f.gzip.clear();
  if (f.brotli.size() >= s.body.size()) f.brotli.clear();
  // The quotes are part of an ETag's syntax; 32 hex digits are the first 16 bytes of the digest of
  // the uncompressed body.
  f.etag = "\"" + hexOf(digest(s.body, EVP_sha256()), 32) + "\"";
  f.forever = forever;
  web.files[path] = std::move(f);
}

}  // namespace

WebFiles loadWebFiles(const std::filesystem::path& folder) {
  WebFiles web;
  std::error_code e;
  std::vector<Source> sources;
  // With the error code, a folder that cannot be opened gives an empty loop, and the check on
  // sources below reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, e)) {
    if (!entry.is_regular_file(e)) continue;
    Source s;
    s.name = entry.path().filename().string();
    s.ext = entry.path().extension().string();
    if (s.ext == ".gz" || s.ext == ".br" || s.name.empty() || s.name[0] == '.') continue;
    if (!readWhole(entry.path(), s.body)) continue;
    // Compressed by the build: taken only when it is of this very file.
    std::string packed;
    auto beside = entry.path();
    if (readWhole(beside += ".gz", packed)) s.gzip = packed;
    beside = entry.path();
    if (readWhole(beside += ".br", packed)) s.brotli = packed;
    sources.push_back(std::move(s));
  }
  if (sources.empty()) {
    web.problem = "the browser page is not installed here (no files in " + folder.string() + ")";
    return web;
  }
  // Binary files are named first, then scripts and styles with those names
  // written into them, then the pages.
  std::map<std::string, std::string> hashed;
  for (int round = 0; round < 3; ++round) {
    for (Source& s : sources) {
      const bool page = s.ext == ".html";
      // For example, a .wasm is due in round 0, a .js in round 1 and an .html in round 2, so a
      // name is in the map before the later rounds look for it.
      const int due = page ? 2 : isText(s.ext) ? 1 : 0;
      if (due != round) continue;
      if (isText(s.ext)) {
        const std::string before = s.body;
        // The page is also served at /g/CODE: its own links go from the top.
        for (const auto& [from, to] : hashed) rename(s.body, from, page ? "/" + to : to);
        // The build's compressed forms hold the old names, so a changed body must be compressed
        // anew.
        if (s.body != before) s.gzip.clear(), s.brotli.clear();
      }
      if (page) {
        addFile(web, "/" + s.name, s, false);
        continue;
      }
      const std::string stem = s.name.substr(0, s.name.size() - s.ext.size());
      // Hashed after the renaming, so a new .wasm changes the script that names it, and with it
      // the script's own name. "app.js" becomes "app.", 8 hex digits and ".js".
      const std::string name = stem + "." + hexOf(digest(s.body, EVP_sha256()), 8) + s.ext;
      hashed[s.name] = name;
      addFile(web, "/" + name, s, true);
      // The plain name stays available for requests that were not rewritten, but not as forever,
      // since its content may differ in the next build.
      addFile(web, "/" + s.name, s, false);
    }
  }
  const auto page = web.files.find(web.page);
  if (page == web.files.end()) {
    web.problem = "the browser page has no index.html in " + folder.string();
    return web;
  }
  web.scriptHashes = inlineHashes(page->second.body);
  return web;
}

std::string contentSecurityPolicy(const WebFiles& web) {
  // Whatever is not listed falls back to 'none', so a new kind of resource needs its own entry.
  // Script and style hashes were gathered into one string, so both lists carry all of them.
  return "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'" + web.scriptHashes + "; style-src 'self'" +
         web.scriptHashes +
         "; img-src 'self' data: blob:; media-src 'self' blob:; connect-src 'self'; manifest-src 'self'; "
         "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace vastaron::server
