// The server's network side: one listening socket (plain, or TLS when it has
// a certificate), HTTP for the page, new games, /healthz and /metrics, and
// WebSocket games at /g/CODE/ws. It all runs on the one network thread that
// runs the io_context; the store has a thread of its own.
#pragma once

#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/server/rooms.h"
#include "platform/server/server_config.h"
#include "platform/server/server_log.h"
#include "platform/server/store_worker.h"
#include "platform/server/web_files.h"

namespace vastaron::server {

class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, const ServerConfig& config, Rooms& rooms, const WebFiles& web,
             StoreWorker& store, ServerLog& log);
  ~HttpServer();
  // Binds and starts taking connections. Throws std::runtime_error (with the
  // address) when it cannot, or when the certificate cannot be read.
  void start();
  std::uint16_t port() const;
  // Reads the certificate and key again (SIGHUP): new connections use them;
  // when they cannot be read the old ones stay, and the log says why.
  void reloadTls();
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vastaron::server
