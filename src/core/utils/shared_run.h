#pragma once

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// One run of an operation at a time, shared: a caller that comes while it runs awaits the same outcome (its
// value or its exception) instead of running it again; once it has ended, the next caller runs it anew.
// Its state is shared with the running coroutine, so the owner may go before the run ends.
template <class T>
class SharedRun {
public:
    bool running() const { return slot_->future.has_value(); }

    // `operation` is called (once, by the first caller) and must return a QCoro::Task<T>; it is copied into
    // the run, so what it captures lives as long as the run does.
    template <class Operation>
    QCoro::Task<T> run(Operation operation) {
        return runIn(slot_, std::move(operation));
    }

private:
    struct Slot {
        std::optional<QFuture<T>> future;
    };

    template <class Operation>
    static QCoro::Task<T> runIn(std::shared_ptr<Slot> slot, Operation operation) {
        if (slot->future) {
            QFuture<T> pending = *slot->future;
            co_return co_await pending;
        }
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        slot->future = promise->future();
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
        try {
            auto running = operation();
            if constexpr (std::is_void_v<T>) {
                co_await running;
                result = true;
            } else {
                result = co_await running;
            }
        } catch (...) { error = std::current_exception(); }
        slot->future.reset();
        if (error) {
            promise->setException(error);
            promise->finish();
            std::rethrow_exception(error);
        }
        if constexpr (std::is_void_v<T>) {
            promise->finish();
            co_return;
        } else {
            promise->addResult(*result);
            promise->finish();
            co_return std::move(*result);
        }
    }

    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};
