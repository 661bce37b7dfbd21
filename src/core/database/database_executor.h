#pragma once

#include "core/database/database_connection.h"
#include "core/database/table_definition.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

class DatabaseWorker;
class QObject;

// A watched read's hook: re-run when a committed write touched one of its tables.
class DatabaseWatcher {
public:
    virtual ~DatabaseWatcher() = default;
    virtual TableSet tables() const = 0;
    virtual void refresh() = 0;
};

// Runs functions over the one DatabaseConnection on the background worker and hands their results back
// on the thread that made the executor (the UI thread); nothing here blocks that thread. After each job,
// the tables its committed writes touched are announced to the watchers, on the UI thread.
class DatabaseExecutor {
public:
    using Completion = std::function<void()>;

    explicit DatabaseExecutor(std::function<QString()> pathProvider);
    virtual ~DatabaseExecutor();
    DatabaseExecutor(const DatabaseExecutor&) = delete;
    DatabaseExecutor& operator=(const DatabaseExecutor&) = delete;

    // Runs `job` on the worker (it calls ensureOpen itself so it can hand an open failure to its caller);
    // the completion it returns runs on the UI thread.
    void submit(std::function<Completion(DatabaseConnection&)> job);

    // Runs `fn(DatabaseConnection&)` on the worker; the awaiting coroutine resumes on the UI thread with
    // its result or its exception (an open that failed gives its error to every call).
    template <class F>
    auto run(F fn) -> QCoro::Task<std::invoke_result_t<F&, DatabaseConnection&>> {
        using R = std::invoke_result_t<F&, DatabaseConnection&>;
        // Named, not a temporary inside the co_await expression: GCC 12 destroys such temporaries twice.
        Call<R> call(this, std::function<R(DatabaseConnection&)>(std::move(fn)));
        if constexpr (std::is_void_v<R>) {
            co_await call;
        } else {
            R result = co_await call;
            co_return result;
        }
    }

    // Watchers are held weakly: a watched read stops when its subscription goes.
    void addWatcher(const std::shared_ptr<DatabaseWatcher>& watcher);
    bool workerStarted() const;

private:
    template <class R>
    class Call {
    public:
        using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
        struct State {
            std::optional<Stored> value;
            std::exception_ptr error;
            std::coroutine_handle<> handle;
        };

        Call(DatabaseExecutor* executor, std::function<R(DatabaseConnection&)> fn)
            : executor_(executor), fn_(std::move(fn)), state_(std::make_shared<State>()) {}

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            state_->handle = handle;
            executor_->submit([state = state_, fn = std::move(fn_)](DatabaseConnection& c) -> Completion {
                try {
                    c.ensureOpen();
                    if constexpr (std::is_void_v<R>) {
                        fn(c);
                        state->value.emplace();
                    } else {
                        state->value.emplace(fn(c));
                    }
                } catch (...) {
                    state->error = std::current_exception();
                }
                return [state] { state->handle.resume(); };
            });
        }
        R await_resume() {
            if (state_->error) std::rethrow_exception(state_->error);
            if constexpr (!std::is_void_v<R>) return std::move(*state_->value);
        }

    private:
        DatabaseExecutor* executor_;
        std::function<R(DatabaseConnection&)> fn_;
        std::shared_ptr<State> state_;
    };

    void notifyChanged(TableSet tables);

    std::unique_ptr<DatabaseConnection> connection_;
    std::unique_ptr<DatabaseWorker> worker_;
    QObject* ui_;
    std::vector<std::weak_ptr<DatabaseWatcher>> watchers_;
};
