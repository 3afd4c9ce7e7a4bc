// Connections: HTTP requests, the WebSocket games, TLS.
#include "platform/server/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <unordered_map>

#include "platform/net/net_protocol.h"
#include "platform/net/net_rules.h"
#include "platform/server/server_protocol.h"

namespace vastaron::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

namespace {

// One deadline covers a whole request: read() sets it and write() does not renew it, so the wait
// for the request, the work on it and the sending of the reply share these 30 seconds. The TLS
// handshake gets the same time of its own.
constexpr auto kRequestTime = std::chrono::seconds(30);
constexpr auto kGreetingTime = net::kHelloTime;  // as network play's own hosts
// The routes take what they need from the target and the headers and none reads the body, so this
// only bounds what the parser will hold for one request.
constexpr std::uint64_t kRequestBodyBytes = 4096;
constexpr std::uint32_t kRequestHeaderBytes = 8192;

std::string pathOf(beast::string_view target) {
  const std::string t(target);
  return t.substr(0, t.find('?'));
}

// The value of the first pair called `name`, as it stands in the target, with no percent-decoding.
// "/new?a=1&pace=turns" has its "?" at 4: the first pair is "a=1", the second starts at 9 and
// gives "turns". A missing name and an empty value both give "".
std::string queryValue(beast::string_view target, const std::string& name) {
  const std::string t(target);
  const std::size_t q = t.find('?');
  if (q == std::string::npos) return {};
  std::size_t at = q + 1;
  // `at` may equal the size when the target ends in "&"; find() and substr() both allow that
  // position, and the pair is then empty.
  while (at <= t.size()) {
    const std::size_t amp = t.find('&', at);
    const std::string pair = t.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    // The "=" belongs to the comparison, so asking for "pace" does not match a pair such as
    // "paces=3".
    if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
  return {};
}

// "/g/CODE" or "/g/CODE/REST": the code in its normal form, "" when it is
// not one.
std::string codeInPath(const std::string& path, std::string& rest) {
  // 3 is the length of "/g/". In "/g/CODE/ws" the next slash is at 7, so the code is the four
  // characters from 3 and `rest` is "/ws", slash included. `rest` is also set for a code that is
  // then found invalid, so callers must look at the code first.
  if (path.rfind("/g/", 0) != 0) return {};
  const std::size_t slash = path.find('/', 3);
  const std::string code = path.substr(3, slash == std::string::npos ? std::string::npos : slash - 3);
  rest = slash == std::string::npos ? std::string() : path.substr(slash);
  return net::validCode(code) ? net::normalCode(code) : std::string();
}

bool accepts(const Request& req, const std::string& coding) {
  // Without an Accept-Encoding header the answer is false, and file() sends the plain body.
  const auto it = req.find(http::field::accept_encoding);
  return it != req.end() && std::string(it->value()).find(coding) != std::string::npos;
}

}  // namespace

// The state all connections share. Sessions and the accept handler hold it by plain reference or
// pointer, so it must outlive every handler that still runs; only the destruction of unrun
// handlers may come later.
struct HttpServer::Impl {
  Impl(asio::io_context& io, const ServerConfig& config, Rooms& rooms, const WebFiles& web, StoreWorker& store,
       ServerLog& log)
      : io(io),
        config(config),
        rooms(rooms),
        web(web),
        store(store),
        log(log),
        acceptor(io),
        creations(config.limits.creations),
        lookups(config.limits.joins),
        csp(contentSecurityPolicy(web)) {}

  asio::io_context& io;
  const ServerConfig& config;
  Rooms& rooms;
  const WebFiles& web;
  StoreWorker& store;
  ServerLog& log;
  tcp::acceptor acceptor;
  // Null means plain HTTP, which accept() and originFor() both go by. reloadTls() puts a new
  // context here, so a handshake takes its own copy of the pointer.
  std::shared_ptr<asio::ssl::context> tls;
  RateLimit creations, lookups;
  std::string csp;
  // Closing the acceptor completes the pending accept with an error; this flag tells that from a
  // passing failure, which accept() would retry.
  bool stopped = false;

  // Counted apart from the server: a connection's last handler may be
  // destroyed with the io_context, after the server.
  struct Connections {
    std::size_t all = 0;
    // Addresses with no open connection are erased, so the map grows no larger than the number of
    // connections.
    std::unordered_map<std::string, std::size_t> perAddress;
  };
  std::shared_ptr<Connections> open = std::make_shared<Connections>();
  // Plain integers without a lock: the handlers that raise them and metrics() must not run at the
  // same time.
  std::uint64_t refusedConnections = 0, refusedOrigins = 0, refusedCreations = 0, requests = 0;

  // A connection counted against the limits while it lasts.
  struct Slot {
    // Passed on by shared_ptr, not by value: a copied Slot would count down a second time without
    // having counted up.
    std::shared_ptr<Connections> counts;
    std::string address;
    Slot(std::shared_ptr<Connections> c, std::string a) : counts(std::move(c)), address(std::move(a)) {
      ++counts->all;
      ++counts->perAddress[address];
    }
    ~Slot() {
      --counts->all;
      const auto it = counts->perAddress.find(address);
      if (it != counts->perAddress.end() && --it->second == 0) counts->perAddress.erase(it);
    }
  };

  // Builds a fresh context on each call and throws when a file cannot be read, so a failed reload
  // leaves the one in use untouched. The options leave TLS 1.2 and newer.
  std::shared_ptr<asio::ssl::context> readTls() const {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                         asio::ssl::context::single_dh_use);
    context->use_certificate_chain_file(config.tlsCert.string());
    // Loaded after the certificate: OpenSSL then compares the two, and a key that does not belong
    // to the certificate fails here and not at the first handshake.
    context->use_private_key_file(config.tlsKey.string(), asio::ssl::context::pem);
    return context;
  }

  void accept();
  template <class Stream>
  void serve(Stream stream, std::shared_ptr<Slot> slot);

  // ---- HTTP routes

  std::string sourceOf(const Request& req, const std::string& peerAddress) const {
    // A client can write this header itself, so it counts only behind a proxy. There the last
    // entry is taken, the one the nearest proxy added: "a, b" gives " b", then "b" once the spaces
    // are gone.
    if (!config.behindProxy) return peerAddress;
    const auto it = req.find("X-Forwarded-For");
    if (it == req.end()) return peerAddress;
    std::string list(it->value());
    const std::size_t comma = list.rfind(',');
    std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
    while (!last.empty() && last.front() == ' ') last.erase(0, 1);
    // The result is the key of the rate limits and goes into the log, so an empty or overlong
    // entry falls back to the address of the TCP peer.
    return last.empty() || last.size() > 64 ? peerAddress : last;
  }

  std::string originFor(const Request& req) const {
    if (!config.publicUrl.empty()) return serverOrigin(config);
    const auto host = req.find(http::field::host);
    if (host == req.end()) return serverOrigin(config);
    return std::string(tls ? "https://" : "http://") + std::string(host->value());
  }

  // Only the server's own pages may open games or create them; programs
  // (which send no Origin) may too.
  bool originAllowed(const Request& req) const {
    const auto origin = req.find(http::field::origin);
    if (origin == req.end()) return true;
    const auto host = req.find(http::field::host);
    const std::vector<std::string> allowed{serverOrigin(config)};
    // Behind a proxy the Host is the proxy's business: only the public URL's
    // origin counts then.
    const std::string hostHeader =
        host == req.end() || !config.publicUrl.empty() ? std::string() : std::string(host->value());
    return net::originAllowed(std::string(origin->value()), hostHeader, allowed);
  }

  Response reply(const Request& req, http::status status, const std::string& type, std::string body) const {
    Response res{status, req.version()};
    res.set(http::field::server, "vastaron-server");
    res.set(http::field::content_type, type);
    res.set(http::field::cache_control, "no-store");
    res.set("X-Content-Type-Options", "nosniff");
    res.set("Referrer-Policy", "no-referrer");
    res.keep_alive(req.keep_alive());
    res.body() = std::move(body);
    res.prepare_payload();
    // Cleared only after prepare_payload() has set the length from the body: a HEAD for "ok\n"
    // must still say Content-Length 3, as GET would, while sending no bytes.
    if (req.method() == http::verb::head) res.body().clear();
    return res;
  }

  Response file(const Request& req, const WebFile& f, bool page) const {
    Response res{http::status::ok, req.version()};
    res.set(http::field::server, "vastaron-server");
    res.set(http::field::content_type, f.type);
    res.set(http::field::etag, f.etag);
    // Set before the early return below, so a 304 also tells caches that the file differs by
    // Accept-Encoding.
    res.set(http::field::vary, "Accept-Encoding");
    res.set("X-Content-Type-Options", "nosniff");
    res.set("Referrer-Policy", "no-referrer");
    // 31536000 seconds are 365 days, for files whose content stays the same under their name.
    // "no-cache" still lets a browser keep its copy, but it must ask each time, and the ETag check
    // below can answer with a 304.
    res.set(http::field::cache_control, f.forever ? "public, max-age=31536000, immutable" : "no-cache");
    if (page) {
      res.set("Content-Security-Policy", csp);
      res.set("Cross-Origin-Opener-Policy", "same-origin");
    }
    res.keep_alive(req.keep_alive());
    const auto match = req.find(http::field::if_none_match);
    // Compared as one whole string; any other value gets the full file.
    if (match != req.end() && std::string(match->value()) == f.etag) {
      res.result(http::status::not_modified);
      res.content_length(0);
      return res;
    }
    // Brotli is preferred over gzip when the client takes both. An empty variant means the file
    // has none in that coding.
    if (!f.brotli.empty() && accepts(req, "br")) {
      res.set(http::field::content_encoding, "br");
      res.body() = f.brotli;
    } else if (!f.gzip.empty() && accepts(req, "gzip")) {
      res.set(http::field::content_encoding, "gzip");
      res.body() = f.gzip;
    } else {
      res.body() = f.body;
    }
    res.prepare_payload();
    if (req.method() == http::verb::head) res.body().clear();
    return res;
  }

  // Without the page the answer is 503 with the reason found in `web.problem`; routes that do not
  // need it, such as /healthz and /metrics, go on working.
  Response page(const Request& req) const {
    const auto it = web.files.find(web.page);
    if (it == web.files.end())
      return reply(req, http::status::service_unavailable, "text/plain; charset=utf-8", web.problem + "\n");
    return file(req, it->second, true);
  }

  std::string metrics() const;

  using Answer = std::function<void(Response)>;
  void route(const Request& req, const std::string& address, Answer answer);
  void createGame(const Request& req, const std::string& address, Answer answer);
  void gameFacts(const Request& req, const std::string& code, const std::string& address, Answer answer);
};

// ---- a connection's HTTP requests

template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(HttpServer::Impl& impl, Stream stream, std::shared_ptr<HttpServer::Impl::Slot> slot)
      : impl_(impl), stream_(std::move(stream)), slot_(std::move(slot)) {}

  // Starts the loop read, onRead, route, write, read, which goes on until an error or a reply that
  // does not keep the connection alive. Nothing else owns the session: each pending handler holds
  // a shared_ptr to it, and with the last one the socket and the Slot go too.
  void run() { read(); }

 private:
  void read() {
    // A Beast parser takes one message only, so each request gets a new one. `buffer_` stays, as
    // it may already hold the first bytes of the next request.
    parser_.emplace();
    parser_->body_limit(kRequestBodyBytes);
    parser_->header_limit(kRequestHeaderBytes);
    beast::get_lowest_layer(stream_).expires_after(kRequestTime);
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code e, std::size_t) { self->onRead(e); });
  }

  void onRead(beast::error_code e) {
    if (e) return close();
    Request req = parser_->release();
    ++impl_.requests;
    // Worked out for each request and not once per connection, since a proxy can send requests of
    // different clients over the same connection.
    const std::string address = impl_.sourceOf(req, slot_->address);
    // Must come before routing: upgrade() may move the stream out of this session, after which it
    // must neither read nor write.
    if (websocket::is_upgrade(req)) return upgrade(std::move(req), address);
    auto self = this->shared_from_this();
    impl_.route(req, address, [self](Response res) { self->write(std::move(res)); });
  }

  void write(Response res) {
    // async_write only refers to the message, so the handler keeps it alive until the last byte is
    // out.
    auto held = std::make_shared<Response>(std::move(res));
    http::async_write(stream_, *held, [self = this->shared_from_this(), held](beast::error_code e, std::size_t) {
      if (e || !held->keep_alive()) return self->close();
      // The next request is read only after this reply is written, so requests sent back to back
      // are answered one at a time and in order.
      self->read();
    });
  }

  void close() {
    beast::error_code ignored;
    // An error here means the connection is already gone, and there is nothing left to do.
    beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
  }

  void upgrade(Request req, const std::string& address);

  HttpServer::Impl& impl_;
  Stream stream_;
  std::shared_ptr<HttpServer::Impl::Slot> slot_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

// ---- a WebSocket game connection

template <class Stream>
class GameSession : public Peer, public std::enable_shared_from_this<GameSession<Stream>> {
 public:
  GameSession(HttpServer::Impl& impl, Stream stream, std::shared_ptr<HttpServer::Impl::Slot> slot, std::string address,
              std::string code)
      : impl_(impl),
        ws_(std::move(stream)),
        slot_(std::move(slot)),
        address_(std::move(address)),
        code_(std::move(code)),
        greetingTimer_(impl.io) {}

  void run(Request req) {
    // The deadline from the HTTP read is still set on the stream and would cut the game off after
    // 30 seconds. The WebSocket layer's own timeouts, set next, take its place; the two must not
    // both be active.
    beast::get_lowest_layer(ws_).expires_never();
    // Beast's usual server settings: a limit on the handshake, and pings on an idle connection, so
    // that a peer that vanished ends in a read error and not in an endless wait.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // A message is one line of the protocol; a longer one makes the read fail, which ends the
    // connection.
    ws_.read_message_max(net::kMaxLineBytes);
    ws_.text(true);
    ws_.async_accept(req, [self = this->shared_from_this()](beast::error_code e) {
      // The rooms have not heard of this session yet, so there is nothing to undo; it goes with
      // this handler.
      if (e) return;
      self->greetingTimer_.expires_after(kGreetingTime);
      // A weak pointer, so the timer does not keep a finished session, and its Slot, until the
      // greeting time is over.
      self->greetingTimer_.async_wait([weak = std::weak_ptr(self)](beast::error_code e) {
        auto s = weak.lock();
        // `greeted_` is needed beside the error: the timer may have run out, its handler already
        // queued, just as the greeting came in, and cancel() is then too late.
        if (!e && s && !s->greeted_) s->closeAfter(net::formatLine(net::Refused{"no greeting came"}));
      });
      self->read();
    });
  }

  void sendLine(const std::string& line) override {
    if (closing_ || broken_) return;
    // Counts the line being sent as well as those waiting. With a limit of 1000 and 900 bytes
    // unsent, a line of 200 makes 1100 and the connection is dropped.
    queued_ += line.size();
    if (queued_ > impl_.config.limits.sendQueueBytes) {
      // A reader that does not keep up is let go before it eats the memory.
      broken_ = true;
      // The pending read then fails, and through onRead() and ended() the rooms learn that the
      // peer is gone.
      beast::get_lowest_layer(ws_).close();
      return;
    }
    queue_.push_back(line);
    // A WebSocket stream allows one write at a time. While one is under way the line just waits:
    // its handler calls write() again.
    if (!writing_) write();
  }

  void closeAfter(const std::string& last) override {
    if (closing_ || broken_) return;
    // The last line is not added to `queued_`, so a full queue cannot keep a refusal from being
    // sent. Lines queued earlier still go first; later ones are dropped by the check on
    // `closing_`.
    if (!last.empty()) queue_.push_back(last);
    closing_ = true;
    if (!writing_) write();
  }

  const std::string& address() const override { return address_; }

 private:
  void read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code e, std::size_t) { self->onRead(e); });
  }

  void onRead(beast::error_code e) {
    if (e) return ended();
    // The protocol is text only. No further read is started after a binary message, so the rooms
    // must be told of the end here.
    if (!ws_.got_text()) {
      closeAfter("");
      return ended();
    }
    std::string line = beast::buffers_to_string(buffer_.data());
    // async_read appends to the buffer; left in place, this line would be the start of the next
    // one.
    buffer_.consume(buffer_.size());
    auto self = this->shared_from_this();
    if (!greeted_) {
      // The first line is the greeting that asks for a place in the game; all later ones go to
      // take(). The flag is set before greet(), so the timer cannot refuse a peer that is being
      // seated.
      greeted_ = true;
      greetingTimer_.cancel();
      impl_.rooms.greet(self, code_, line);
    } else {
      impl_.rooms.take(self, line);
    }
    // Once the rooms have let the peer go and the close is under way, nothing more it says
    // matters. Otherwise reading goes on even while closing, since a failed read is what reports
    // the end.
    if (place.stage == Place::Stage::gone && closing_) return;
    read();
  }

  // Sends the front line, and its handler calls this again until the queue is empty; only then
  // does a requested close go out, once.
  void write() {
    if (queue_.empty()) {
      if (closing_ && !closeSent_) {
        closeSent_ = true;
        // Set during the close as well, so that nothing starts a write beside it.
        writing_ = true;
        ws_.async_close(websocket::close_code::normal,
                        [self = this->shared_from_this()](beast::error_code) { self->writing_ = false; });
      }
      return;
    }
    writing_ = true;
    // The buffer points into the queue, so the line stays at the front until it is sent. A deque
    // may grow at the back meanwhile without moving it, which a vector would not promise.
    ws_.async_write(asio::buffer(queue_.front()), [self = this->shared_from_this()](beast::error_code e, std::size_t) {
      self->writing_ = false;
      // The minimum is for the last line of closeAfter(), which was never counted: with `queued_`
      // at 0 and a line of 30 bytes, a plain subtraction would wrap round to a huge number.
      self->queued_ -= std::min(self->queued_, self->queue_.front().size());
      self->queue_.pop_front();
      if (e) {
        self->broken_ = true;
        self->queue_.clear();
        return;
      }
      self->write();
    });
  }

  // Several paths lead here, such as a binary message and a failed read; `endTold_` makes sure the
  // rooms hear of the end once.
  void ended() {
    if (endTold_) return;
    endTold_ = true;
    greetingTimer_.cancel();
    impl_.rooms.closed(this->shared_from_this());
  }

  HttpServer::Impl& impl_;
  websocket::stream<Stream> ws_;
  std::shared_ptr<HttpServer::Impl::Slot> slot_;
  std::string address_, code_;
  asio::steady_timer greetingTimer_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  std::size_t queued_ = 0;
  bool greeted_ = false, writing_ = false, closing_ = false, closeSent_ = false, broken_ = false, endTold_ = false;
};

template <class Stream>
void HttpSession<Stream>::upgrade(Request req, const std::string& address) {
  std::string rest;
  const std::string code = codeInPath(pathOf(req.target()), rest);
  // The HTTP session goes on after this reply: nothing has been moved out of it yet.
  if (code.empty() || rest != "/ws")
    return write(impl_.reply(req, http::status::not_found, "text/plain; charset=utf-8", "no such place\n"));
  if (!impl_.originAllowed(req)) {
    ++impl_.refusedOrigins;
    impl_.log.event("refused", {{"from", address}, {"reason", "a page of another site"}});
    auto res =
        impl_.reply(req, http::status::forbidden, "text/plain; charset=utf-8", "games open from this site only\n");
    // write() closes the connection after a reply that does not keep it alive.
    res.keep_alive(false);
    return write(std::move(res));
  }
  // Stream and Slot move together, so the connection stays counted exactly once while it changes
  // from HTTP to a game. This session starts nothing more and ends with its handler.
  std::make_shared<GameSession<Stream>>(impl_, std::move(stream_), std::move(slot_), address, code)
      ->run(std::move(req));
}

// ---- taking connections

template <class Stream>
void HttpServer::Impl::serve(Stream stream, std::shared_ptr<Slot> slot) {
  std::make_shared<HttpSession<Stream>>(*this, std::move(stream), std::move(slot))->run();
}

// Each completed accept starts the next, whether the connection was served or turned away; a path
// that forgot to would leave the server deaf.
void HttpServer::Impl::accept() {
  acceptor.async_accept([this](beast::error_code e, tcp::socket socket) {
    if (stopped) return;
    if (e) {
      // Out of descriptors, most likely: a moment later there may be some.
      log.event("accept-failed", {{"error", e.message()}});
      auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
      // The handler holds the timer, which would otherwise be destroyed, and the wait cancelled,
      // at the end of this block. If stop() comes during the wait, the new accept fails on the
      // closed acceptor and returns at `stopped`.
      timer->async_wait([this, timer](beast::error_code) { accept(); });
      return;
    }
    beast::error_code ignored;
    const auto remote = socket.remote_endpoint(ignored);
    // The connection limits go by the TCP peer, as no header has been read yet; behind a proxy
    // that is the proxy's address.
    const std::string address = remote.address().to_string();
    const auto mine = open->perAddress.find(address);
    const std::size_t fromThere = mine == open->perAddress.end() ? 0 : mine->second;
    // Both counts are of connections already open, so with a limit of 8 per address the ninth is
    // closed.
    if (open->all >= config.limits.connections || fromThere >= config.limits.connectionsPerAddress) {
      ++refusedConnections;
      socket.close(ignored);
    } else {
      // Game lines are short; without this the system may hold one back to join it with the next.
      socket.set_option(tcp::no_delay(true), ignored);
      // Taken before the handshake, so connections that never finish it count against the limits
      // too.
      auto slot = std::make_shared<Slot>(open, address);
      if (tls) {
        auto context = tls;
        beast::ssl_stream<beast::tcp_stream> stream(std::move(socket), *context);
        // The stream must stay in one place while the handshake runs, and the handler shares it.
        // If the handshake fails, the handler returns, and the stream and the Slot are let go with
        // it.
        auto held = std::make_shared<beast::ssl_stream<beast::tcp_stream>>(std::move(stream));
        beast::get_lowest_layer(*held).expires_after(kRequestTime);
        held->async_handshake(asio::ssl::stream_base::server, [this, held, slot, context](beast::error_code e) {
          if (e) return;
          // Takes off the handshake's deadline; the session's first read sets its own.
          beast::get_lowest_layer(*held).expires_never();
          serve(std::move(*held), slot);
        });
      } else {
        serve(beast::tcp_stream(std::move(socket)), slot);
      }
    }
    accept();
  });
}

// ---- routes

void HttpServer::Impl::route(const Request& req, const std::string& address, Answer answer) {
  const std::string path = pathOf(req.target());
  const auto method = req.method();
  const char* text = "text/plain; charset=utf-8";
  // Handled before the method check below, as it is the one route that takes POST.
  if (path == "/new") {
    if (method != http::verb::post) return answer(reply(req, http::status::method_not_allowed, text, "POST only\n"));
    return createGame(req, address, std::move(answer));
  }
  if (method != http::verb::get && method != http::verb::head)
    return answer(reply(req, http::status::method_not_allowed, text, "GET or HEAD only\n"));
  if (path == "/healthz") {
    const std::string error = store.lastError();
    if (!error.empty()) return answer(reply(req, http::status::service_unavailable, text, "store: " + error + "\n"));
    return answer(reply(req, http::status::ok, text, "ok\n"));
  }
  if (path == "/metrics") return answer(reply(req, http::status::ok, "text/plain; version=0.0.4", metrics()));
  if (path == "/" || path == web.page) return answer(page(req));
  std::string rest;
  const std::string code = codeInPath(path, rest);
  // No lookup is made here: the page comes for every well-formed code, whether or not such a game
  // exists. "/g/CODE/" has the rest "/" and is not this route.
  if (!code.empty() && rest.empty()) return answer(page(req));
  if (!code.empty() && rest == "/facts") return gameFacts(req, code, address, std::move(answer));
  // Files are found by their exact path in a map and sent from memory, so a path with ".." in it
  // simply finds nothing.
  const auto it = web.files.find(path);
  if (it != web.files.end() && path != web.page) return answer(file(req, it->second, false));
  answer(reply(req, http::status::not_found, text, "no such page\n"));
}

void HttpServer::Impl::createGame(const Request& req, const std::string& address, Answer answer) {
  const char* text = "text/plain; charset=utf-8";
  if (!originAllowed(req)) {
    ++refusedOrigins;
    return answer(reply(req, http::status::forbidden, text, "games are made from this site only\n"));
  }
  const std::string paceText = queryValue(req.target(), "pace");
  if (!paceText.empty() && paceText != "live" && paceText != "turns")
    return answer(reply(req, http::status::bad_request, text, "pace is live or turns\n"));
  // Asked only after the origin and the pace were found good, so a mistaken request uses up none
  // of the address's allowance.
  if (!creations.take(address)) {
    ++refusedCreations;
    log.event("refused", {{"from", address}, {"reason", "too many new games"}});
    auto res =
        reply(req, http::status::too_many_requests, text, "too many new games from your address; wait a minute\n");
    res.set(http::field::retry_after, "60");
    return answer(std::move(res));
  }
  const Pace pace = paceText == "turns" ? Pace::turns : Pace::live;
  const std::string base = config.publicUrl.empty() ? originFor(req) : config.publicUrl;
  // The answer may come after onRead() has returned and its request is gone, so the callback keeps
  // a copy to build the reply from.
  auto request = std::make_shared<Request>(req);
  rooms.createGame(
      pace, address, [this, request, base, pace, answer](const std::string& code, const std::string& error) {
        const char* text = "text/plain; charset=utf-8";
        if (code.empty())
          return answer(reply(*request, http::status::service_unavailable, text,
                              "the game server cannot store a new game now (" + error + "); try again later\n"));
        answer(reply(*request, http::status::created, "application/json",
                     "{\"code\":\"" + code + "\",\"link\":\"" + base + "/g/" + code + "\",\"pace\":\"" +
                         paceName(pace) + "\"}\n"));
      });
}

void HttpServer::Impl::gameFacts(const Request& req, const std::string& code, const std::string& address,
                                 Answer answer) {
  // Taken before the rooms are asked, so questions about unknown codes count as well.
  if (!lookups.take(address))
    return answer(reply(req, http::status::too_many_requests, "text/plain; charset=utf-8", "wait a minute\n"));
  auto request = std::make_shared<Request>(req);
  rooms.facts(code, [this, request, answer](bool found, const Rooms::Facts& f) {
    if (!found)
      return answer(reply(*request, http::status::not_found, "text/plain; charset=utf-8",
                          std::string(net::kRefusedUnknown) + "\n"));
    // One seat as JSON; a seat whose player is away gives {"taken":true,"connected":false}.
    auto seat = [&](int i) {
      return std::string("{\"taken\":") + (f.taken[i] ? "true" : "false") +
             ",\"connected\":" + (f.connected[i] ? "true" : "false") + "}";
    };
    answer(reply(*request, http::status::ok, "application/json",
                 std::string("{\"pace\":\"") + paceName(f.pace) + "\",\"seats\":[" + seat(0) + "," + seat(1) + "]}\n"));
  });
}

// Builds the Prometheus text format: metric() writes the HELP and TYPE lines once per name, and
// the samples of that name, told apart by their labels, must follow directly.
std::string HttpServer::Impl::metrics() const {
  const ServerCounts& c = rooms.counts();
  const StoreTimes& t = store.times();
  std::string out;
  auto metric = [&out](const std::string& name, const std::string& type, const std::string& help) {
    out += "# HELP " + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
  };
  auto value = [&out](const std::string& sample, double v) {
    char text[64];
    // 17 digits keep a double exact. Whole counts print without a fraction, 1234 as "1234", and
    // stay exact up to 2^53.
    std::snprintf(text, sizeof text, "%.17g", v);
    out += sample + " " + text + "\n";
  };
  metric("vastaron_games", "gauge", "Games with a player connected, by pace.");
  value("vastaron_games{pace=\"live\"}", static_cast<double>(rooms.games(Pace::live)));
  value("vastaron_games{pace=\"turns\"}", static_cast<double>(rooms.games(Pace::turns)));
  metric("vastaron_games_in_memory", "gauge", "Games held in memory.");
  value("vastaron_games_in_memory", static_cast<double>(rooms.gamesInMemory()));
  metric("vastaron_connections", "gauge", "Open connections, by what they are.");
  value("vastaron_connections{kind=\"player\"}", static_cast<double>(rooms.players()));
  value("vastaron_connections{kind=\"watcher\"}", static_cast<double>(rooms.watchers()));
  value("vastaron_connections{kind=\"all\"}", static_cast<double>(open->all));
  metric("vastaron_keys_relayed_total", "counter", "Keys passed on to the other seat.");
  value("vastaron_keys_relayed_total", static_cast<double>(c.keysRelayed));
  metric("vastaron_lines_stored_total", "counter", "Journal lines stored.");
  value("vastaron_lines_stored_total", static_cast<double>(c.linesStored));
  metric("vastaron_games_created_total", "counter", "Games created.");
  value("vastaron_games_created_total", static_cast<double>(c.gamesCreated));
  metric("vastaron_refused_total", "counter", "Connections and requests refused, by reason.");
  value("vastaron_refused_total{reason=\"code\"}", static_cast<double>(c.refusedCode));
  value("vastaron_refused_total{reason=\"seat\"}", static_cast<double>(c.refusedSeat));
  // Two counters under one reason: the refusals counted in the rooms and the new games refused by
  // createGame().
  value("vastaron_refused_total{reason=\"rate\"}", static_cast<double>(c.refusedRate + refusedCreations));
  value("vastaron_refused_total{reason=\"origin\"}", static_cast<double>(refusedOrigins));
  value("vastaron_refused_total{reason=\"connections\"}", static_cast<double>(refusedConnections));
  value("vastaron_refused_total{reason=\"dropped\"}", static_cast<double>(c.dropped));
  metric("vastaron_http_requests_total", "counter", "HTTP requests.");
  value("vastaron_http_requests_total", static_cast<double>(requests));
  metric("vastaron_store_commits_total", "counter", "Store transactions.");
  value("vastaron_store_commits_total", static_cast<double>(t.commits.load()));
  metric("vastaron_store_failures_total", "counter", "Store transactions that failed.");
  value("vastaron_store_failures_total", static_cast<double>(t.failures.load()));
  metric("vastaron_store_seconds_total", "counter", "Time spent in store transactions.");
  // Kept in microseconds, given in seconds: 2500000 becomes 2.5.
  value("vastaron_store_seconds_total", static_cast<double>(t.microseconds.load()) / 1e6);
  metric("vastaron_store_slowest_seconds", "gauge", "The slowest store transaction yet.");
  value("vastaron_store_slowest_seconds", static_cast<double>(t.slowestMicros.load()) / 1e6);
  return out;
}

// ---- the server

HttpServer::HttpServer(asio::io_context& io, const ServerConfig& config, Rooms& rooms, const WebFiles& web,
                       StoreWorker& store, ServerLog& log)
    : impl_(std::make_unique<Impl>(io, config, rooms, web, store, log)) {}

// Defaulted here and not in the class, because unique_ptr can destroy Impl only where its
// definition is known.
HttpServer::~HttpServer() = default;

void HttpServer::start() {
  Impl& i = *impl_;
  // Read before the port is opened, so a bad certificate stops the start before any client can
  // connect.
  if (!i.config.tlsCert.empty()) {
    try {
      i.tls = i.readTls();
    } catch (const std::exception& e) {
      throw std::runtime_error("cannot read the certificate " + i.config.tlsCert.string() + " or its key: " + e.what());
    }
  }
  beast::error_code e;
  const auto address = asio::ip::make_address(i.config.listenHost, e);
  if (e) throw std::runtime_error("cannot listen on " + i.config.listenHost + ": not an address");
  const tcp::endpoint endpoint(address, i.config.listenPort);
  i.acceptor.open(endpoint.protocol(), e);
  // Lets a restarted server bind its port while old connections still linger in the system. Each
  // step runs only if the one before succeeded, so `e` keeps the first failure for the message
  // below.
  if (!e) i.acceptor.set_option(asio::socket_base::reuse_address(true), e);
  if (!e) i.acceptor.bind(endpoint, e);
  if (!e) i.acceptor.listen(asio::socket_base::max_listen_connections, e);
  if (e)
    throw std::runtime_error("cannot listen on " + i.config.listenHost + ":" + std::to_string(i.config.listenPort) +
                             ": " + e.message());
  i.accept();
}

std::uint16_t HttpServer::port() const {
  beast::error_code e;
  // The port really bound, which matters when the configured one is 0 and the system picks. Before
  // start() the call fails quietly and gives 0.
  return impl_->acceptor.local_endpoint(e).port();
}

void HttpServer::reloadTls() {
  Impl& i = *impl_;
  if (i.config.tlsCert.empty()) return;
  try {
    // Assigned only when both files were read; after a failure new connections go on with the old
    // certificate. Connections already open keep the context they began with.
    i.tls = i.readTls();
    i.log.event("tls-reloaded", {{"cert", i.config.tlsCert.string()}});
  } catch (const std::exception& e) {
    i.log.event("tls-reload-failed", {{"cert", i.config.tlsCert.string()}, {"error", e.what()}});
  }
}

void HttpServer::stop() {
  // Set before the close, whose cancelled accept looks at it. Only the taking of new connections
  // ends here; open ones are left as they are.
  impl_->stopped = true;
  beast::error_code ignored;
  impl_->acceptor.close(ignored);
}

}  // namespace vastaron::server
