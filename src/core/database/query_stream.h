#pragma once

#include "core/database/database_executor.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>

// Ends a watched read when it goes (or when cancel() is called).
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            cancel();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { cancel(); }
    void cancel() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }

private:
    std::function<void()> cancel_;
};

// A watched read: delivers the query's result on the UI thread as soon as it is listened to, and again after
// every committed write (a statement, a batch or a transaction: once, at its end) to one of its tables.
template <class T>
class QueryStream {
public:
    using Query = std::function<T(DatabaseConnection&)>;

    QueryStream(DatabaseExecutor* executor, TableSet tables, Query query)
        : executor_(executor), tables_(tables), query_(std::move(query)) {}

    TableSet tables() const { return tables_; }

    // Delivers to `onData` (and errors to `onError`) while the subscription and `context` live.
    [[nodiscard]] Subscription listen(QObject* context, std::function<void(const T&)> onData,
                                      std::function<void(std::exception_ptr)> onError = {}) const {
        auto w = std::make_shared<Watcher>(executor_, tables_, query_, context, std::move(onData), std::move(onError));
        executor_->addWatcher(w);
        w->refresh();
        return Subscription([w] { w->cancelled = true; });
    }

    // The current result once (the readers that take only a stream's first result).
    QCoro::Task<T> first() const { return executor_->read(query_); }

    // The same watched read with each result converted by `convert` (run on the worker: keep it pure).
    template <class F>
    auto map(F convert) const -> QueryStream<std::invoke_result_t<F&, const T&>> {
        using U = std::invoke_result_t<F&, const T&>;
        return QueryStream<U>(executor_, tables_,
                              [query = query_, convert = std::move(convert)](DatabaseConnection& c) mutable {
                                  return convert(query(c));
                              });
    }

private:
    struct Watcher : DatabaseWatcher, std::enable_shared_from_this<Watcher> {
        Watcher(DatabaseExecutor* e, TableSet t, Query q, QObject* ctx, std::function<void(const T&)> d,
                std::function<void(std::exception_ptr)> err)
            : executor(e),
              watched(t),
              query(std::move(q)),
              context(ctx),
              hasContext(ctx != nullptr),
              onData(std::move(d)),
              onError(std::move(err)) {}

        TableSet tables() const override { return watched; }

        void refresh() override {
            if (cancelled) return;
            if (running) {
                dirty = true; // the running read may miss this change: read again when it ends
                return;
            }
            running = true;
            auto self = this->shared_from_this();
            executor->submitRead([self](DatabaseConnection& c) -> DatabaseExecutor::Completion {
                auto result = std::make_shared<std::optional<T>>();
                std::exception_ptr error;
                try {
                    c.ensureOpen();
                    result->emplace(self->query(c));
                } catch (...) { error = std::current_exception(); }
                return [self, result, error] { self->deliver(*result, error); };
            });
        }

        void deliver(const std::optional<T>& result, std::exception_ptr error) {
            running = false;
            if (cancelled || (hasContext && !context)) return;
            if (dirty) {
                dirty = false;
                refresh();
                return;
            }
            if (error) {
                if (onError) onError(error);
            } else {
                onData(*result);
            }
        }

        DatabaseExecutor* executor;
        TableSet watched;
        Query query;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void(const T&)> onData;
        std::function<void(std::exception_ptr)> onError;
        bool running = false;
        bool dirty = false;
        bool cancelled = false;
    };

    DatabaseExecutor* executor_;
    TableSet tables_;
    Query query_;
};
