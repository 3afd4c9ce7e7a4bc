// A throwaway PostgreSQL cluster for tests: initdb and pg_ctl from Debian's
// postgresql in a scratch folder, listening only on a Unix socket in that
// folder (so parallel runs never meet), run as an unprivileged user when the
// tests run as root. Each test takes a database of its own.
#pragma once

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace vastaron::server::testing {

class PgCluster {
 public:
  // The running cluster, started on first use; nullptr, with why() telling,
  // where this machine cannot start one.
  static PgCluster* shared() {
    static std::unique_ptr<PgCluster> cluster = [] {
      auto c = std::unique_ptr<PgCluster>(new PgCluster);
      c->start();
      return c;
    }();
    return cluster->running_ ? cluster.get() : nullptr;
  }
  static const std::string& why() {
    shared();
    return whyNot();
  }

  ~PgCluster() {
    if (running_) shell(asUser(bin_ / "pg_ctl") + " -D " + data() + " -m immediate -w stop >/dev/null 2>&1");
  }

  // A new, empty database; its libpq address.
  std::string freshDatabase() {
    const std::string name = "t" + std::to_string(++databases_);
    runSql(address("postgres"), "CREATE DATABASE " + name);
    return address(name);
  }

  std::string address(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + folder_.str() + "&user=vastaron";
  }

  // Runs statements on a database of the cluster; false when they fail.
  static bool runSql(const std::string& address, const std::string& sql) {
    PGconn* db = PQconnectdb(address.c_str());
    bool ok = PQstatus(db) == CONNECTION_OK;
    if (ok) {
      PGresult* r = PQexec(db, sql.c_str());
      ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
      PQclear(r);
    }
    PQfinish(db);
    return ok;
  }

 private:
  PgCluster() : folder_("pg") {}

  static std::string& whyNot() {
    static std::string text;
    return text;
  }

  static int shell(const std::string& command) { return std::system(command.c_str()); }

  std::string data() const { return (folder_.path / "data").string(); }

  std::string asUser(const std::filesystem::path& program) const {
    return user_.empty() ? program.string() : "runuser -u " + user_ + " -- " + program.string();
  }

  // The newest server Debian installed.
  static std::optional<std::filesystem::path> binFolder() {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
    if (found.empty()) return std::nullopt;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
    });
    return found.back();
  }

  void start() {
    const auto bin = binFolder();
    if (!bin) {
      whyNot() = "no PostgreSQL server here (Debian package postgresql)";
      return;
    }
    bin_ = *bin;
    if (geteuid() == 0) {
      // initdb refuses root: the cluster belongs to the postgres user, or
      // to nobody where there is none.
      for (const char* name : {"postgres", "nobody"}) {
        if (const passwd* pw = getpwnam(name)) {
          user_ = name;
          if (chown(folder_.path.c_str(), pw->pw_uid, pw->pw_gid) != 0) user_.clear();
          break;
        }
      }
      if (user_.empty() || shell("command -v runuser >/dev/null") != 0) {
        whyNot() = "running as root with no unprivileged user to run PostgreSQL as";
        return;
      }
    }
    const std::string log = (folder_.path / "log").string();
    if (shell(asUser(bin_ / "initdb") + " -D " + data() + " -A trust -U vastaron -E UTF8 --no-sync >" + log +
              " 2>&1") != 0) {
      whyNot() = "initdb failed (see " + log + ")";
      return;
    }
    // No TCP at all; fsync off, as the cluster is thrown away (the store's
    // own durability rule is its synchronous commits, tested either way).
    const std::string options =
        "-c listen_addresses='' -c unix_socket_directories='" + folder_.str() + "' -c fsync=off -c max_connections=200";
    const std::string serverLog = (folder_.path / "server.log").string();
    if (shell(asUser(bin_ / "pg_ctl") + " -D " + data() + " -l " + serverLog + " -w -t 60 -o \"" + options +
              "\" start >/dev/null 2>&1") != 0) {
      whyNot() = "the PostgreSQL server did not start (see " + serverLog + ")";
      return;
    }
    running_ = true;
  }

  vastaron::testing::TempDir folder_;
  std::filesystem::path bin_;
  std::string user_;
  bool running_ = false;
  int databases_ = 0;
};

}  // namespace vastaron::server::testing
