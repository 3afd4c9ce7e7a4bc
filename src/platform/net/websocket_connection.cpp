// One WebSocket connection, on the link's thread: the host's side reads the
// upgrade request and checks its Origin before the handshake, then both sides
// read one line a message and write what is queued, in turn.
#include "platform/net/net_protocol.h"
#include "platform/net/websocket_parts.h"

namespace vastaron::net {
namespace {

constexpr auto kConnectTimeout = std::chrono::seconds(5);
constexpr std::size_t kMaxUpgradeBytes = 8192;

void quick(tcp::socket& socket) {
  // Lines are small and each waits for an answer: Nagle's algorithm would
  // hold every one back for the acknowledgement of the one before.
  error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
}

}  // namespace

Connection::Connection(WebSocketLink::Impl& l, int i, tcp::socket socket) : link(l), id(i), ws(std::move(socket)) {
  setUp();
}
Connection::Connection(WebSocketLink::Impl& l, int i) : link(l), id(i), ws(asio::make_strand(l.io)) { setUp(); }

void Connection::setUp() {
  // A frame that says it is longer is refused from its header, before any
  // of it is read or room is made for it.
  ws.read_message_max(kMaxLineBytes);
  ws.auto_fragment(false);
}

void Connection::serve() {
  quick(beast::get_lowest_layer(ws).socket());
  readUpgrade();
}

void Connection::readUpgrade() {
  upgrade.emplace();
  upgrade->header_limit(kMaxUpgradeBytes);
  upgrade->body_limit(0);
  beast::get_lowest_layer(ws).expires_after(kHelloTime);
  http::async_read(beast::get_lowest_layer(ws), buffer, *upgrade,
                   [self = shared_from_this()](error_code ec, std::size_t) {
                     if (ec) return self->finish(ec);
                     self->answerUpgrade();
                   });
}

void Connection::answerUpgrade() {
  const auto& request = upgrade->get();
  if (!websocket::is_upgrade(request)) return closeWith("not a WebSocket upgrade");
  const auto origin = request[http::field::origin];
  const auto host = request[http::field::host];
  if (!originAllowed(std::string_view(origin.data(), origin.size()), std::string_view(host.data(), host.size()),
                     link.origins)) {
    auto answer = std::make_shared<http::response<http::string_body>>(http::status::forbidden, request.version());
    answer->set(http::field::connection, "close");
    answer->body() = "this game takes no connections from pages of other sites\n";
    answer->prepare_payload();
    reason = "an upgrade from a page of another site (" + std::string(origin.substr(0, 80)) + ")";
    http::async_write(beast::get_lowest_layer(ws), *answer,
                      [self = shared_from_this(), answer](error_code, std::size_t) { self->finish({}); });
    return;
  }
  beast::get_lowest_layer(ws).expires_never();
  ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  ws.async_accept(request, [self = shared_from_this()](error_code ec) {
    if (ec) return self->finish(ec);
    self->upgrade.reset();
    self->opened();
  });
}

void Connection::dial(const tcp::resolver::results_type& addresses) {
  beast::get_lowest_layer(ws).expires_after(kConnectTimeout);
  beast::get_lowest_layer(ws).async_connect(
      addresses, [self = shared_from_this()](error_code ec, const tcp::endpoint&) {
        if (ec) return self->finish(ec);
        quick(beast::get_lowest_layer(self->ws).socket());
        beast::get_lowest_layer(self->ws).expires_never();
        self->ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        self->ws.async_handshake(self->link.host + ":" + std::to_string(self->link.port), "/", [self](error_code ec2) {
          if (ec2) return self->finish(ec2);
          self->opened();
        });
      });
}

void Connection::opened() {
  open = true;
  if (link.client) link.everOpen = true;
  LinkEvent e{LinkEvent::Kind::opened, id, {}, {}};
  e.source = source;
  link.push(std::move(e));
  read();
  if (!out.empty() && !writing) writeNext();
}

void Connection::read() {
  ws.async_read(buffer, [self = shared_from_this()](error_code ec, std::size_t) {
    if (ec) return self->finish(ec);
    std::string text = beast::buffers_to_string(self->buffer.data());
    self->buffer.consume(self->buffer.size());
    // A binary message is never a line: the game side refuses its bytes.
    if (!self->ws.got_text()) text = "\x01";
    if (!self->link.push({LinkEvent::Kind::line, self->id, std::move(text), {}})) {
      self->closeWith("sent more than can be taken in at once");
      return;
    }
    self->read();
  });
}

void Connection::send(std::string line) {
  if (gone || closing) return;
  out.push_back(std::move(line));
  if (open && !writing) writeNext();
}

void Connection::writeNext() {
  if (out.empty()) {
    writing = false;
    if (closing) closeNow();
    return;
  }
  writing = true;
  ws.text(true);
  ws.async_write(asio::buffer(out.front()), [self = shared_from_this()](error_code ec, std::size_t) {
    if (ec) return self->finish(ec);
    self->out.pop_front();
    self->writeNext();
  });
}

void Connection::close() {
  if (gone || closing) return;
  closing = true;
  if (!open) return finish({});
  if (!writing) closeNow();
}

void Connection::closeWith(const std::string& why) {
  reason = why;
  close();
}

void Connection::closeNow() {
  ws.async_close(websocket::close_code::normal, [self = shared_from_this()](error_code ec) { self->finish(ec); });
}

void Connection::finish(const error_code& ec) {
  if (gone) return;
  gone = true;
  error_code ignored;
  beast::get_lowest_layer(ws).socket().close(ignored);
  link.closed(*this, ec);
}

}  // namespace vastaron::net
