/*
 * A mutex-guarded queue drained by one lazily started thread: post appends and wakes, loop takes
 * from the front, and the destructor raises the stop flag, then joins.
 */
#include "core/database/database_worker.h"

DatabaseWorker::~DatabaseWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DatabaseWorker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { loop(); });
            threadId_ = thread_.get_id();
        }
    }
    wake_.notify_one();
}

bool DatabaseWorker::started() const {
    std::lock_guard lock(mutex_);
    return thread_.joinable();
}

void DatabaseWorker::loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping and drained
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run with the mutex released, so a job may itself post and other threads can queue work
        // meanwhile.
        job();
    }
}
