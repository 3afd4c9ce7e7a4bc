// The page's transport, on emscripten's binding of the browser's WebSocket.
// The browser calls back between the page's own steps, whenever the game
// yields to it; every callback only queues an event and wakes the page's wait.
#include "platform/web/browser_link.h"

#include <emscripten.h>
#include <emscripten/websocket.h>

#include <algorithm>
#include <utility>

#include "platform/net/net_protocol.h"
#include "platform/web/web_host.h"

namespace vastaron::net {
namespace {

// Lines that came and were not taken yet; a host that floods past it is left.
constexpr std::size_t kMaxQueuedEvents = 1u << 16;
constexpr double kRetryAfterMs = 1000;
// A WebSocket close code: the connection ended without a close message.
constexpr unsigned short kAbnormalClosure = 1006;

EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent* e, void* link) {
  static_cast<BrowserLink*>(link)->opened(e->socket);
  return EM_TRUE;
}

EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* e, void* link) {
  static_cast<BrowserLink*>(link)->message(e->socket, e->data, e->numBytes, e->isText);
  return EM_TRUE;
}

EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* e, void* link) {
  std::string reason;
  if (e->code == kAbnormalClosure)
    reason = "no connection to the host, or it was cut";
  else if (e->code == 1000 || e->code == 1001)
    reason = "the other side closed the connection";
  else
    reason = "the connection closed (WebSocket code " + std::to_string(e->code) + ")";
  static_cast<BrowserLink*>(link)->closed(e->socket, reason);
  return EM_TRUE;
}

}  // namespace

BrowserLink::BrowserLink(std::string host, std::uint16_t port) {
  // An IPv6 address is written in brackets in a URL.
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  url_ = "ws://" + host + ":" + std::to_string(port) + "/";
  dial();
}

BrowserLink::~BrowserLink() {
  if (!socket_) return;
  // The browser still sends what is queued before its close.
  emscripten_websocket_close(socket_, 1000, nullptr);
  emscripten_websocket_delete(socket_);
}

void BrowserLink::dial() {
  connection_ = nextConnection_++;
  open_ = closing_ = false;
  closeReason_.clear();
  unsent_.clear();
  EmscriptenWebSocketCreateAttributes attributes;
  emscripten_websocket_init_create_attributes(&attributes);
  attributes.url = url_.c_str();
  attributes.createOnMainThread = EM_TRUE;
  const int socket = emscripten_websocket_new(&attributes);
  if (socket <= 0) {
    socket_ = 0;
    retryAt_ = emscripten_get_now() + kRetryAfterMs;
    reconnect_ = everOpen_;
    push({everOpen_ ? LinkEvent::Kind::closed : LinkEvent::Kind::unreachable,
          connection_,
          "the browser cannot open " + url_,
          {}});
    return;
  }
  socket_ = socket;
  emscripten_websocket_set_onopen_callback(socket, this, onOpen);
  emscripten_websocket_set_onmessage_callback(socket, this, onMessage);
  emscripten_websocket_set_onclose_callback(socket, this, onClose);
}

void BrowserLink::dialIfDue() {
  if (!socket_ && reconnect_ && emscripten_get_now() >= retryAt_) dial();
}

void BrowserLink::push(LinkEvent e) {
  events_.push_back(std::move(e));
  wakePage();
}

void BrowserLink::opened(int socket) {
  if (socket != socket_) return;
  open_ = true;
  everOpen_ = true;
  push({LinkEvent::Kind::opened, connection_, {}, {}});
  for (const std::string& line : unsent_) emscripten_websocket_send_utf8_text(socket_, line.c_str());
  unsent_.clear();
  if (closing_) emscripten_websocket_close(socket_, 1000, nullptr);
}

void BrowserLink::message(int socket, const std::uint8_t* data, std::uint32_t size, bool text) {
  if (socket != socket_ || closing_) return;
  // The binding hands text over with its terminating zero.
  if (text && size > 0) --size;
  if (size > kMaxLineBytes) return closeWith("a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
  if (events_.size() >= kMaxQueuedEvents) return closeWith("sent more than can be taken in at once");
  // A binary message is never a line: the game side refuses its bytes.
  std::string line = text ? std::string(reinterpret_cast<const char*>(data), size) : std::string("\x01");
  push({LinkEvent::Kind::line, connection_, std::move(line), {}});
}

void BrowserLink::closed(int socket, const std::string& reason) {
  if (socket != socket_) return;
  emscripten_websocket_delete(socket_);
  socket_ = 0;
  open_ = false;
  retryAt_ = emscripten_get_now() + kRetryAfterMs;
  // A link that never opened gives up at once: nothing answers there, and
  // trying again every second is for a link that was up and dropped.
  if (!everOpen_) reconnect_ = false;
  push({everOpen_ ? LinkEvent::Kind::closed : LinkEvent::Kind::unreachable,
        connection_,
        closeReason_.empty() ? reason : closeReason_,
        {}});
}

void BrowserLink::closeWith(const std::string& why) {
  closeReason_ = why;
  close(connection_);
}

void BrowserLink::send(int connection, const std::string& line) {
  if (connection != connection_ || !socket_ || closing_) return;
  if (!open_) {
    unsent_.push_back(line);
    return;
  }
  emscripten_websocket_send_utf8_text(socket_, line.c_str());
}

void BrowserLink::close(int connection) {
  if (connection != connection_ || !socket_ || closing_) return;
  closing_ = true;
  // A connection still opening closes once it is open, after its queued lines.
  if (open_) emscripten_websocket_close(socket_, 1000, nullptr);
}

void BrowserLink::take(std::vector<LinkEvent>& out) {
  dialIfDue();
  for (LinkEvent& e : events_) out.push_back(std::move(e));
  events_.clear();
}

void BrowserLink::wait(std::chrono::milliseconds most) {
  dialIfDue();
  if (!events_.empty()) return;
  double ms = static_cast<double>(most.count());
  if (!socket_ && reconnect_) ms = std::min(ms, std::max(0.0, retryAt_ - emscripten_get_now()));
  yieldToBrowser(static_cast<int>(ms));
}

}  // namespace vastaron::net
