// The store's thread and its batches.
#include "platform/server/store_worker.h"

#include <chrono>

namespace vastaron::server {

// Runs store jobs on a thread of its own, a transaction for each batch. Submitted jobs gather in a
// queue under the mutex while the thread is busy; it then takes them all, runs them, commits or
// rolls back, and posts their endings with one shared error text. The thread starts inside the
// constructor, so it must stay the last member: the others have to exist before run() touches
// them.
StoreWorker::StoreWorker(std::unique_ptr<GameStore> store, Post post)
    : store_(std::move(store)), post_(std::move(post)), thread_([this] { run(); }) {}

StoreWorker::~StoreWorker() { stop(); }

void StoreWorker::submit(Work work, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{std::move(work), std::move(done)});
  }
  wake_.notify_one();
}

void StoreWorker::stop() {
  {
    std::lock_guard lock(mutex_);
    // A second call, such as the destructor's after an explicit stop, finds the thread joined and
    // returns.
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

std::string StoreWorker::lastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

void StoreWorker::run() {
  std::vector<Job> jobs;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Awake with an empty queue means stopping, so jobs queued before the stop still run.
      if (queue_.empty()) return;
      // Swapping frees the lock before the disk work, so submit() need not wait for a commit.
      jobs.swap(queue_);
    }
    runBatch(jobs);
    jobs.clear();
  }
}

void StoreWorker::runBatch(std::vector<Job>& jobs) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  try {
    store_->begin();
    // One job that throws skips the rest and undoes the whole batch; every ending then gets that
    // error.
    for (Job& job : jobs) job.work(*store_);
    store_->commit();
  } catch (const std::exception& e) {
    error = e.what();
    if (error.empty()) error = "the game store failed";
    try {
      store_->rollback();
    } catch (const std::exception&) {
      // The transaction is gone with the error that ended it.
    }
  }
  const auto micros = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  times_.commits += 1;
  times_.jobs += jobs.size();
  times_.microseconds += micros;
  if (micros > times_.slowestMicros) times_.slowestMicros = micros;
  if (!error.empty()) times_.failures += 1;
  {
    std::lock_guard lock(mutex_);
    lastError_ = error;
  }
  std::vector<Done> endings;
  endings.reserve(jobs.size());
  for (Job& job : jobs)
    if (job.done) endings.push_back(std::move(job.done));
  post_([endings = std::move(endings), error] {
    for (const Done& done : endings) done(error);
  });
}

}  // namespace vastaron::server
