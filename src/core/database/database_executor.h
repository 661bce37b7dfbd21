#pragma once

#include "core/database/database_connection.h"
#include "core/database/table_definition.h"

#include <QCoro/QCoroTask>

#include <array>
#include <atomic>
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

// Runs functions over the database's connections on background workers and hands their results back on the
// thread that made the executor (the UI thread); nothing here blocks that thread. Writes (and reads that must
// see the writer's open transaction) run in order on the writer; plain reads run on a read-only connection
// on a thread of their own once the writer has opened the file in WAL mode, so they never wait behind a long
// write and see the last committed state. After each job, the tables its committed writes touched are
// announced to the watchers, on the UI thread.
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
    // The same for a job that only reads: on the reader when it is there, else on the writer. A read sees
    // every write whose result was handed back before the read was asked.
    void submitRead(std::function<Completion(DatabaseConnection&)> job);

    // Runs `fn(DatabaseConnection&)` on the worker; the awaiting coroutine resumes on the UI thread with
    // its result or its exception (an open that failed gives its error to every call).
    template <class F>
    auto run(F fn) -> QCoro::Task<std::invoke_result_t<F&, DatabaseConnection&>> {
        using R = std::invoke_result_t<F&, DatabaseConnection&>;
        // Named, not a temporary inside the co_await expression: GCC 12 destroys such temporaries twice.
        Call<R> call(this, std::function<R(DatabaseConnection&)>(std::move(fn)), false);
        if constexpr (std::is_void_v<R>) {
            co_await call;
        } else {
            R result = co_await call;
            co_return result;
        }
    }
    // As run, for a function that only reads (see submitRead).
    template <class F>
    auto read(F fn) -> QCoro::Task<std::invoke_result_t<F&, DatabaseConnection&>> {
        using R = std::invoke_result_t<F&, DatabaseConnection&>;
        Call<R> call(this, std::function<R(DatabaseConnection&)>(std::move(fn)), true);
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
    // Lets the queued jobs finish and ends the workers; a derived class whose members its jobs use calls it
    // first thing in its destructor. Nothing may be submitted afterwards.
    void stopWorkers();
    // Jobs submitted whose results have not yet been handed back on the UI thread.
    int pendingJobs() const { return pending_.load(std::memory_order_acquire); }
    // Near the end of the run: a job waiting for another program's lock on the file fails now, and later
    // ones fail at once while that lock lasts, so their callers still hear of it and log what was lost.
    void stopWaitingForLocks();
    // The end of the run: lets the queued jobs finish, ends the workers and closes both connections (the
    // last one out folds the write-ahead log back into the file). A job submitted afterwards is dropped
    // and never answered; a call awaited afterwards fails at once.
    void close();
    bool isClosed() const { return closed_.load(std::memory_order_acquire); }
    // Counts the committed writes to a table (its ordinal): a value read before a read and found again
    // after it means no write to that table committed in between that the read could have missed.
    quint64 writeGeneration(int ordinal) const { return generations_[size_t(ordinal)].load(std::memory_order_acquire); }

private:
    template <class R>
    class Call {
    public:
        using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
        // Everything lives here, shared: GCC 12 may await a copy of the Call, and a function left in the
        // named one would keep its captures (a whole catalogue's records) alive until the caller resumes,
        // to be freed on the UI thread instead of the worker's.
        struct State {
            std::function<R(DatabaseConnection&)> fn;
            std::optional<Stored> value;
            std::exception_ptr error;
            std::coroutine_handle<> handle;
        };

        Call(DatabaseExecutor* executor, std::function<R(DatabaseConnection&)> fn, bool readOnly)
            : executor_(executor), state_(std::make_shared<State>()), readOnly_(readOnly) {
            state_->fn = std::move(fn);
        }

        bool await_ready() const noexcept { return false; }
        // False (the caller goes on at once) when the database is already closed: the call fails with a
        // DatabaseStateException instead of waiting for an answer that will never come.
        bool await_suspend(std::coroutine_handle<> handle) {
            if (executor_->isClosed()) {
                state_->fn = nullptr;
                state_->error = std::make_exception_ptr(
                    DatabaseStateException(QStringLiteral("the database is closed: the call was not made")));
                return false;
            }
            state_->handle = handle;
            auto job = [state = state_](DatabaseConnection& c) -> Completion {
                // Taken out so it and its captures end here, on the worker.
                const std::function<R(DatabaseConnection&)> fn = std::move(state->fn);
                try {
                    c.ensureOpen();
                    if constexpr (std::is_void_v<R>) {
                        fn(c);
                        state->value.emplace();
                    } else {
                        state->value.emplace(fn(c));
                    }
                } catch (...) { state->error = std::current_exception(); }
                return [state] { state->handle.resume(); };
            };
            if (readOnly_) executor_->submitRead(std::move(job));
            else executor_->submit(std::move(job));
            return true;
        }
        R await_resume() {
            if (state_->error) std::rethrow_exception(state_->error);
            if constexpr (!std::is_void_v<R>) return std::move(*state_->value);
        }

    private:
        DatabaseExecutor* executor_;
        std::shared_ptr<State> state_;
        bool readOnly_;
    };

    void notifyChanged(TableSet tables);
    void post(DatabaseWorker& worker, DatabaseConnection& connection,
              std::function<Completion(DatabaseConnection&)> job);

    std::unique_ptr<DatabaseConnection> connection_;
    std::unique_ptr<DatabaseConnection> reader_;
    std::unique_ptr<DatabaseWorker> worker_;
    std::unique_ptr<DatabaseWorker> readerWorker_;
    // Set by the writer once the file is open in WAL mode; cleared for good if the reader cannot open.
    std::atomic<bool> readerReady_{false};
    std::atomic<bool> readerFailed_{false};
    std::atomic<int> pending_{0};
    std::atomic<bool> closed_{false};
    std::array<std::atomic<quint64>, sizeof(TableSet) * 8> generations_{};
    QObject* ui_;
    std::vector<std::weak_ptr<DatabaseWatcher>> watchers_;
};
