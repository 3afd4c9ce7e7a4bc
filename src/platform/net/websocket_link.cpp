// The WebSocket transport, on Boost.Beast over Asio. All the network work runs
// on the link's own thread; the game's thread only queues lines to send (handed
// over to that thread) and takes the events that came (under a lock it holds
// for a moment, and not at all while nothing came).
#include "platform/net/websocket_link.h"

#include <stdexcept>

#include "platform/net/net_protocol.h"
#include "platform/net/websocket_parts.h"

namespace vastaron::net {
namespace {

// Lines that came and were not taken yet; a connection that floods past it
// is closed.
constexpr std::size_t kMaxQueuedEvents = 1u << 16;
// Connections of every kind at once: the unknown ones, the watchers, the
// players, and room to spare, within a process's usual 1024 files.
constexpr std::size_t kMaxConnections = kMaxUnknown + kMostWatchers;
constexpr auto kRetryAfter = std::chrono::seconds(1);
constexpr auto kSweepEvery = std::chrono::milliseconds(250);
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

std::string describe(const error_code& ec) {
  if (ec == websocket::error::message_too_big) return "a line longer than " + std::to_string(kMaxLineBytes) + " bytes";
  if (ec == websocket::error::closed || ec == asio::error::eof) return "the other side closed the connection";
  if (ec == asio::error::connection_refused) return "connection refused (is a game hosted there?)";
  if (ec == asio::error::host_not_found || ec == asio::error::host_not_found_try_again) return "no such host";
  if (ec == beast::error::timeout) return "no answer in time";
  return ec.message();
}

}  // namespace

std::string sourceOf(const asio::ip::address& address) {
  if (address.is_v4()) return address.to_string();
  const auto v6 = address.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
  auto bytes = v6.to_bytes();
  for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

bool WebSocketLink::Impl::push(LinkEvent e) {
  {
    std::lock_guard lock(mutex);
    if (e.kind == LinkEvent::Kind::line && events.size() >= kMaxQueuedEvents) return false;
    events.push_back(std::move(e));
    pending.store(true, std::memory_order_release);
  }
  arrived.notify_all();
  return true;
}

void WebSocketLink::Impl::accept() {
  acceptor->async_accept(asio::make_strand(io), [this](error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      take(std::move(socket));
      return accept();
    }
    // Out of files or memory for the moment: the connections that are there
    // go on, and taking new ones waits a little instead of spinning.
    acceptPause->expires_after(kAcceptPause);
    acceptPause->async_wait([this](error_code waited) {
      if (!waited) accept();
    });
  });
}

// A new connection passes the doorway or is closed at once; one that waited
// longest may be closed to make room for it.
void WebSocketLink::Impl::take(tcp::socket socket) {
  error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  int makeRoom = 0;
  const int id = nextId++;
  const std::string source = ec ? std::string("?") : sourceOf(remote.address());
  if (ec || connections.size() >= kMaxConnections || !doorway.arrive(id, source, Clock::now(), makeRoom)) {
    socket.close(ec);
    return;
  }
  if (makeRoom)
    if (auto it = connections.find(makeRoom); it != connections.end()) it->second->closeWith("no greeting came");
  auto c = std::make_shared<Connection>(*this, id, std::move(socket));
  c->source = source;
  connections[id] = c;
  c->serve();
}

void WebSocketLink::Impl::sweepDoorway() {
  sweep->expires_after(kSweepEvery);
  sweep->async_wait([this](error_code ec) {
    if (ec) return;
    for (const int id : doorway.overdue(Clock::now())) {
      const auto it = connections.find(id);
      if (it == connections.end()) continue;
      // Told the same as any refusal before the code is known.
      it->second->send(formatLine(Refused{std::string(kRefusedUnknown)}));
      it->second->closeWith("no greeting came");
    }
    sweepDoorway();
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

void WebSocketLink::Impl::closed(Connection& c, const error_code& ec) {
  if (c.reason.empty() && ec) c.reason = describe(ec);
  doorway.leave(c.id);
  // A client that never reached the host gives up at once: trying again
  // every second is for a link that was up and dropped.
  const bool unreachable = client && !everOpen;
  if (unreachable) reconnect.store(false);
  push({unreachable ? LinkEvent::Kind::unreachable : LinkEvent::Kind::closed, c.id, c.reason, {}});
  const auto keep = c.shared_from_this();
  connections.erase(c.id);
  if (client) dialLater();
}

WebSocketLink::WebSocketLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

WebSocketLink::~WebSocketLink() { shutdown(std::chrono::milliseconds(500)); }

std::unique_ptr<WebSocketLink> WebSocketLink::listen(std::uint16_t port, std::vector<std::string> origins) {
  auto impl = std::make_unique<Impl>();
  impl->origins = std::move(origins);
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
  impl->sweep.emplace(impl->io);
  impl->acceptPause.emplace(impl->io);
  impl->accept();
  impl->sweepDoorway();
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
    if (impl->sweep) impl->sweep->cancel();
    if (impl->acceptPause) impl->acceptPause->cancel();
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

void WebSocketLink::admit(int connection) {
  Impl* impl = impl_.get();
  asio::post(impl->io, [impl, connection] { impl->doorway.leave(connection); });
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

std::vector<std::string> interfaceAddresses() {
  // A datagram socket "connected" to an address out on the internet is given
  // the address the machine would send from; no packet is sent.
  std::vector<std::string> found;
  asio::io_context io;
  for (const char* outside : {"192.0.2.1", "2001:db8::1"}) {
    error_code ec;
    asio::ip::udp::socket probe(io);
    const asio::ip::udp::endpoint there(asio::ip::make_address(outside, ec), 9);
    if (ec) continue;
    probe.open(there.protocol(), ec);
    if (!ec) probe.connect(there, ec);
    if (ec) continue;
    const auto here = probe.local_endpoint(ec).address();
    if (!ec && !here.is_loopback() && !here.is_unspecified()) found.push_back(here.to_string());
  }
  // And whatever the machine's name resolves to.
  error_code ec;
  tcp::resolver resolver(io);
  for (const auto& entry : resolver.resolve(asio::ip::host_name(ec), "", ec)) {
    const auto a = entry.endpoint().address();
    const std::string text = a.to_string();
    if (!a.is_loopback() && std::find(found.begin(), found.end(), text) == found.end()) found.push_back(text);
  }
  return found;
}

}  // namespace vastaron::net
