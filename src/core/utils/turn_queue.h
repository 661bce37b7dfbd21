#pragma once

#include <coroutine>
#include <deque>
#include <utility>

// Lets asynchronous operations of one owner run one at a time, in the order they asked:
//     const auto turn = co_await turns_.next();
// holds the turn until `turn` goes out of scope, whatever way the operation ends. The queue must outlive
// every turn it hands out.
class TurnQueue {
public:
    class Turn {
    public:
        explicit Turn(TurnQueue* queue) : queue_(queue) {}
        Turn(Turn&& o) noexcept : queue_(std::exchange(o.queue_, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (queue_) queue_->pass();
        }

    private:
        TurnQueue* queue_;
    };

    class Awaiter {
    public:
        explicit Awaiter(TurnQueue* queue) : queue_(queue) {}
        bool await_ready() {
            if (queue_->busy_) return false;
            queue_->busy_ = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiting) { queue_->waiting_.push_back(waiting); }
        Turn await_resume() { return Turn(queue_); }

    private:
        TurnQueue* queue_;
    };

    Awaiter next() { return Awaiter(this); }
    bool busy() const { return busy_; }

private:
    // The turn goes straight to the first waiter (the queue stays busy), else the queue becomes free.
    void pass() {
        if (waiting_.empty()) {
            busy_ = false;
            return;
        }
        const auto next = waiting_.front();
        waiting_.pop_front();
        next.resume();
    }

    bool busy_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
};
