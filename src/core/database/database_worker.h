#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The background thread of the database: runs posted jobs one at a time, in the order they arrive.
// The thread starts with the first job; the destructor lets queued jobs finish, then joins.
class DatabaseWorker {
public:
    using Job = std::function<void()>;

    DatabaseWorker() = default;
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    void post(Job job);
    bool started() const;
    bool isWorkerThread() const { return std::this_thread::get_id() == threadId_; }

private:
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};
