// vastaron-server: the game server's program.
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <iostream>

#include "platform/server/http_server.h"
#include "platform/server/rooms.h"
#include "platform/server/server_config.h"
#include "platform/server/server_log.h"
#include "platform/server/sqlite_store.h"
#include "platform/server/store_worker.h"
#include "platform/server/web_files.h"

namespace {

using namespace vastaron::server;

// Runs the server from its parsed options to its end. main turns the arguments into a ServerConfig
// and the outcome into an exit status: 0 for help, version or a normal end, 2 for wrong options, 1
// for a failure while starting or running. serve opens the store, hands it to the worker, and
// builds the rooms and the HTTP server around one io_context, whose loop runs until SIGINT or
// SIGTERM.
int serve(const ServerConfig& config) {
  ServerLog log(std::cout);
  std::error_code e;
  std::filesystem::create_directories(config.data, e);
  if (e) {
    std::cerr << "vastaron-server: cannot make the data folder " << config.data << ": " << e.message() << "\n";
    return 1;
  }
  const std::filesystem::path webFolder = config.web.empty() ? VASTARON_SERVER_WEB_DIR : config.web;
  const WebFiles web = loadWebFiles(webFolder);
  // A page that cannot be loaded is only logged; the server still starts.
  if (!web.problem.empty()) log.event("no-page", {{"why", web.problem}});

  boost::asio::io_context io(1);
  std::unique_ptr<GameStore> store;
  try {
    store = openSqliteStore(config.data / "games.sqlite3", config.durable, config.limits.storeBytes);
  } catch (const StoreError& error) {
    std::cerr << "vastaron-server: " << error.what() << "\n";
    return 1;
  }
  // The worker takes over the store. Work it passes to this function is posted to `io` and so runs
  // in the loop below, which is why `io` is declared before it and outlives it.
  StoreWorker worker(std::move(store), [&io](std::function<void()> f) { boost::asio::post(io, std::move(f)); });
  Rooms rooms(worker, config.limits, log, [&io](std::function<void()> f) { boost::asio::post(io, std::move(f)); });
  HttpServer server(io, config, rooms, web, worker, log);
  try {
    server.start();
  } catch (const std::exception& error) {
    std::cerr << "vastaron-server: " << error.what() << "\n";
    return 1;
  }
  // With port 0 the system picks the port, so the logged URL is built from a copy holding the port
  // really bound.
  ServerConfig bound = config;
  bound.listenPort = server.port();
  log.event("listening", {{"address", config.listenHost},
                          {"port", std::to_string(server.port())},
                          {"url", config.publicUrl.empty() ? serverOrigin(bound) : config.publicUrl},
                          {"data", config.data.string()},
                          {"tls", config.tlsCert.empty() ? "no" : "yes"}});

  boost::asio::signal_set ending(io, SIGINT, SIGTERM);
  ending.async_wait([&](const boost::system::error_code& e, int signal) {
    if (e) return;
    log.event("stopping", {{"signal", std::to_string(signal)}});
    server.stop();
    io.stop();
  });
  boost::asio::signal_set hangup(io, SIGHUP);
  // A wait delivers one signal only, so the handler starts the next one itself. It refers to this
  // function object, which must therefore live as long as the loop runs.
  std::function<void()> awaitHangup = [&] {
    hangup.async_wait([&](const boost::system::error_code& e, int) {
      if (e) return;
      server.reloadTls();
      awaitHangup();
    });
  };
  awaitHangup();
  io.run();
  // Reached once the loop has ended, while the rooms and the server still exist.
  worker.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ServerConfig config;
  // No default file is passed, so a config file is read only when --config names it.
  const ConfigOutcome outcome = readServerConfig(args, {}, config);
  switch (outcome.kind) {
    case ConfigOutcome::Kind::help: std::cout << outcome.message; return 0;
    case ConfigOutcome::Kind::version: std::cout << outcome.message << "\n"; return 0;
    case ConfigOutcome::Kind::error: std::cerr << "vastaron-server: " << outcome.message << "\n"; return 2;
    case ConfigOutcome::Kind::run: break;
  }
  try {
    return serve(config);
  } catch (const std::exception& error) {
    std::cerr << "vastaron-server: " << error.what() << "\n";
    return 1;
  }
}
