// The store's own thread. The network thread hands it jobs; it runs every job
// that has come since its last commit in one transaction, commits, and then
// hands each job's ending back (through `post`, onto the network thread), in
// the order the jobs came. So a line is passed on only once it is on the disk,
// and a batch of many games' keys costs one commit.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/server/game_store.h"

namespace vastaron::server {

struct StoreTimes {
  std::atomic<std::uint64_t> commits{0}, failures{0}, jobs{0};
  std::atomic<std::uint64_t> microseconds{0};   // spent in all commits together
  std::atomic<std::uint64_t> slowestMicros{0};  // the slowest batch yet
};

class StoreWorker {
 public:
  using Work = std::function<void(GameStore&)>;
  // "" when the job's batch was committed, else what went wrong.
  using Done = std::function<void(const std::string& error)>;
  using Post = std::function<void(std::function<void()>)>;

  StoreWorker(std::unique_ptr<GameStore> store, Post post);
  ~StoreWorker();
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;

  void submit(Work work, Done done);
  // Runs what is queued, then ends the thread.
  void stop();
  const StoreTimes& times() const { return times_; }
  // The store last failed: its error, "" when the last batch went through.
  std::string lastError() const;

 private:
  struct Job {
    Work work;
    Done done;
  };
  void run();
  void runBatch(std::vector<Job>& jobs);

  std::unique_ptr<GameStore> store_;
  Post post_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> queue_;
  bool stopping_ = false;
  std::string lastError_;
  StoreTimes times_;
  std::thread thread_;
};

}  // namespace vastaron::server
