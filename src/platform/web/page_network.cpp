// The page's side of a network game.
#include "platform/web/page_network.h"

#include <cstdio>

namespace vastaron::web {
namespace {

// Ties a browser link to a network session and passes the session's lines to the console and the
// page. Only a joiner gets a seat secret, read and stored under the game's code; a watcher has
// none.
net::SessionSettings sessionSettings(const PageJoin& join) {
  net::SessionSettings s;
  s.side = join.side;
  s.code = join.code;
  s.recordDirectory = "/tmp";
  if (join.side == net::Side::joiner) {
    if (const auto kept = keptSecret(join.code); kept && net::validSecret(*kept)) s.secret = *kept;
    // The code is copied into the callback, which can run after `join` is gone.
    s.keepSecret = [code = join.code](const std::string& secret) { keepSecret(code, secret); };
  }
  return s;
}

}  // namespace

// The session uses the link, so `link_` must stay declared before `session_`; `status` is captured
// by reference and must outlive the session's use of it.
PageNetwork::PageNetwork(const PageJoin& join, StatusWatch& status)
    : link_(join.host, join.port),
      session_(link_, sessionSettings(join),
               [](const std::string& line) {
                 std::puts(line.c_str());
                 networkNews("playing", line);
               }),
      joiner_(join.side == net::Side::joiner) {
  session_.setStatus([&status](const std::string& text) { status.setNote(text); });
}

bool PageNetwork::join(std::chrono::milliseconds most, std::string& problem) {
  if (session_.awaitWelcome(most, problem)) return true;
  // Without this the link could go on trying a host the page has given up on.
  link_.stopReconnecting();
  return false;
}

void PageNetwork::attach(KeyJournal& journal, KeySource* localKeys) {
  session_.setLocalKeys(localKeys);
  session_.attach(journal);
}

void PageNetwork::finish(const std::string& reason) {
  link_.stopReconnecting();
  session_.finish(reason);
}

}  // namespace vastaron::web
