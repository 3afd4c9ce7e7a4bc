// The WebSocket transport, on Boost.Beast over Asio. All the network work runs
// on the link's own thread; the game's thread only queues lines to send (handed
// over to that thread) and takes the events that came (under a lock it holds
// for a moment, and not at all while nothing came).
#include "platform/net/websocket_link.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>  // before Asio 1.74, whose awaitable.hpp needs std::exchange in C++20

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/net/net_protocol.h"

namespace vastaron::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

constexpr std::size_t kMaxConnections = 32;
// Lines that came and were not taken yet; a connection that floods past it
// is closed.
constexpr std::size_t kMaxQueuedEvents = 1u << 16;
constexpr auto kRetryAfter = std::chrono::seconds(1);
constexpr auto kConnectTimeout = std::chrono::seconds(5);

std::string describe(const error_code& ec) {
  if (ec == websocket::error::message_too_big) return "a line longer than " + std::to_string(kMaxLineBytes) + " bytes";
  if (ec == websocket::error::closed || ec == asio::error::eof) return "the other side closed the connection";
  return ec.message();
}

}  // namespace

struct Connection;

struct WebSocketLink::Impl {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  std::thread thread;

  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<LinkEvent> events;
  std::atomic<bool> pending{false};

  std::map<int, std::shared_ptr<Connection>> connections;  // the link's thread only
  int nextId = 1;
  std::optional<tcp::acceptor> acceptor;
  std::uint16_t listenPort = 0;

  bool client = false;
  std::string host;
  std::uint16_t port = 0;
  std::atomic<bool> reconnect{true};
  std::optional<asio::steady_timer> retry;

  // Returns false when the queue is full.
  bool push(LinkEvent e) {
    {
      std::lock_guard lock(mutex);
      if (e.kind == LinkEvent::Kind::line && events.size() >= kMaxQueuedEvents) return false;
      events.push_back(std::move(e));
      pending.store(true, std::memory_order_release);
    }
    arrived.notify_all();
    return true;
  }

  void accept();
  void dial();
  void dialLater();
};

struct Connection : std::enable_shared_from_this<Connection> {
  Connection(WebSocketLink::Impl& l, int i, tcp::socket socket) : link(l), id(i), ws(std::move(socket)) { setUp(); }
  Connection(WebSocketLink::Impl& l, int i) : link(l), id(i), ws(asio::make_strand(l.io)) { setUp(); }

  WebSocketLink::Impl& link;
  int id;
  websocket::stream<beast::tcp_stream> ws;
  beast::flat_buffer buffer;
  std::deque<std::string> out;
  bool writing = false, closing = false, open = false, gone = false;

  void setUp() {
    ws.read_message_max(kMaxLineBytes);
    ws.auto_fragment(false);
  }

  void serve() {
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws.async_accept([self = shared_from_this()](error_code ec) {
      if (ec) return self->finish(ec);
      self->opened();
    });
  }

  void dial(const tcp::resolver::results_type& addresses) {
    beast::get_lowest_layer(ws).expires_after(kConnectTimeout);
    beast::get_lowest_layer(ws).async_connect(addresses, [self = shared_from_this()](error_code ec,
                                                                                     const tcp::endpoint&) {
      if (ec) return self->finish(ec);
      beast::get_lowest_layer(self->ws).expires_never();
      self->ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
      self->ws.async_handshake(self->link.host + ":" + std::to_string(self->link.port), "/", [self](error_code ec2) {
        if (ec2) return self->finish(ec2);
        self->opened();
      });
    });
  }

  void opened() {
    open = true;
    link.push({LinkEvent::Kind::opened, id, {}});
    read();
    if (!out.empty() && !writing) writeNext();
  }

  void read() {
    ws.async_read(buffer, [self = shared_from_this()](error_code ec, std::size_t) {
      if (ec) return self->finish(ec);
      std::string text = beast::buffers_to_string(self->buffer.data());
      self->buffer.consume(self->buffer.size());
      // A binary message is never a line: the game side refuses its bytes.
      if (!self->ws.got_text()) text = "\x01";
      if (!self->link.push({LinkEvent::Kind::line, self->id, std::move(text)})) {
        self->closeWith("sent more than can be taken in at once");
        return;
      }
      self->read();
    });
  }

  void send(std::string line) {
    if (gone || closing) return;
    out.push_back(std::move(line));
    if (open && !writing) writeNext();
  }

  void writeNext() {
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

  void close() {
    if (gone || closing) return;
    closing = true;
    if (!open) return finish({});
    if (!writing) closeNow();
  }

  void closeWith(const std::string& why) {
    reason = why;
    close();
  }

  void closeNow() {
    ws.async_close(websocket::close_code::normal, [self = shared_from_this()](error_code ec) { self->finish(ec); });
  }

  void finish(const error_code& ec) {
    if (gone) return;
    gone = true;
    error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
    if (reason.empty() && ec) reason = describe(ec);
    link.push({LinkEvent::Kind::closed, id, reason});
    link.connections.erase(id);
    if (link.client) link.dialLater();
  }

  std::string reason;
};

void WebSocketLink::Impl::accept() {
  acceptor->async_accept(asio::make_strand(io), [this](error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      if (connections.size() >= kMaxConnections) {
        error_code ignored;
        socket.close(ignored);
      } else {
        const int id = nextId++;
        auto c = std::make_shared<Connection>(*this, id, std::move(socket));
        connections[id] = c;
        c->serve();
      }
    }
    accept();
  });
}

void WebSocketLink::Impl::dial() {
  auto resolver = std::make_shared<tcp::resolver>(io);
  resolver->async_resolve(host, std::to_string(port),
                          [this, resolver](error_code ec, const tcp::resolver::results_type& addresses) {
                            const int id = nextId++;
                            auto c = std::make_shared<Connection>(*this, id);
                            connections[id] = c;
                            if (ec) return c->finish(ec);
                            c->dial(addresses);
                          });
}

void WebSocketLink::Impl::dialLater() {
  if (!reconnect.load()) return;
  retry->expires_after(kRetryAfter);
  retry->async_wait([this](error_code ec) {
    if (!ec) dial();
  });
}

WebSocketLink::WebSocketLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

WebSocketLink::~WebSocketLink() { shutdown(std::chrono::milliseconds(500)); }

std::unique_ptr<WebSocketLink> WebSocketLink::listen(std::uint16_t port) {
  auto impl = std::make_unique<Impl>();
  error_code ec;
  // Both IPv6 and IPv4 where the machine allows one socket for both.
  for (const tcp protocol : {tcp::v6(), tcp::v4()}) {
    impl->acceptor.emplace(impl->io);
    impl->acceptor->open(protocol, ec);
    if (ec) continue;
    if (protocol == tcp::v6()) impl->acceptor->set_option(asio::ip::v6_only(false), ec);
    impl->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    impl->acceptor->bind(tcp::endpoint(protocol, port), ec);
    if (!ec) impl->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) break;
    impl->acceptor->close();
  }
  if (ec) throw std::runtime_error("cannot take connections on port " + std::to_string(port) + ": " + ec.message());
  impl->listenPort = impl->acceptor->local_endpoint().port();
  impl->accept();
  return std::unique_ptr<WebSocketLink>(new WebSocketLink(std::move(impl)));
}

std::unique_ptr<WebSocketLink> WebSocketLink::connect(const std::string& host, std::uint16_t port) {
  auto impl = std::make_unique<Impl>();
  impl->client = true;
  impl->host = host;
  impl->port = port;
  impl->retry.emplace(impl->io);
  Impl* raw = impl.get();
  asio::post(raw->io, [raw] { raw->dial(); });
  return std::unique_ptr<WebSocketLink>(new WebSocketLink(std::move(impl)));
}

std::uint16_t WebSocketLink::port() const { return impl_->listenPort; }

void WebSocketLink::shutdown(std::chrono::milliseconds most) {
  if (!impl_->thread.joinable()) return;
  Impl* impl = impl_.get();
  impl->reconnect.store(false);
  asio::post(impl->io, [impl] {
    if (impl->acceptor) impl->acceptor->close();
    if (impl->retry) impl->retry->cancel();
    auto all = impl->connections;
    for (auto& [id, c] : all) c->close();
  });
  impl->work.reset();
  // The thread ends once every connection has closed; one that does not
  // close in time is cut off.
  const auto deadline = std::chrono::steady_clock::now() + most;
  while (!impl->io.stopped() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  impl->io.stop();
  impl->thread.join();
}

void WebSocketLink::send(int connection, const std::string& line) {
  Impl* impl = impl_.get();
  asio::post(impl->io, [impl, connection, line] {
    if (auto it = impl->connections.find(connection); it != impl->connections.end()) it->second->send(line);
  });
}

void WebSocketLink::close(int connection) {
  Impl* impl = impl_.get();
  asio::post(impl->io, [impl, connection] {
    if (auto it = impl->connections.find(connection); it != impl->connections.end()) it->second->close();
  });
}

void WebSocketLink::take(std::vector<LinkEvent>& out) {
  if (!impl_->pending.load(std::memory_order_acquire)) return;
  std::lock_guard lock(impl_->mutex);
  for (auto& e : impl_->events) out.push_back(std::move(e));
  impl_->events.clear();
  impl_->pending.store(false, std::memory_order_relaxed);
}

void WebSocketLink::wait(std::chrono::milliseconds most) {
  std::unique_lock lock(impl_->mutex);
  impl_->arrived.wait_for(lock, most, [&] { return !impl_->events.empty(); });
}

void WebSocketLink::stopReconnecting() { impl_->reconnect.store(false); }

}  // namespace vastaron::net
