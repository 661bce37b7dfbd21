#include "core/database/database_executor.h"

#include "core/database/database_worker.h"
#include "core/database/tables.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

DatabaseExecutor::DatabaseExecutor(std::function<QString()> pathProvider)
    : connection_(std::make_unique<DatabaseConnection>(std::move(pathProvider))),
      // The reader opens the file the writer opened, once the writer has set it up.
      reader_(std::make_unique<DatabaseConnection>([this] { return connection_->path(); },
                                                   DatabaseConnection::Role::Reader)),
      worker_(std::make_unique<DatabaseWorker>()),
      readerWorker_(std::make_unique<DatabaseWorker>()),
      ui_(new QObject) {
    auto view = std::make_shared<CatalogueView>();
    connection_->shareCatalogueView(view);
    reader_->shareCatalogueView(std::move(view));
}

DatabaseExecutor::~DatabaseExecutor() {
    stopWorkers();
    reader_.reset();
    connection_.reset();
    delete ui_;
}

void DatabaseExecutor::stopWorkers() {
    // Queued jobs finish; their completions are dropped with ui_. The reader goes first: a read job may
    // still be handed back to the writer.
    readerWorker_.reset();
    worker_.reset();
}

void DatabaseExecutor::stopWaitingForLocks() {
    if (isClosed()) return;
    connection_->stopWaitingForLocks();
    reader_->stopWaitingForLocks();
}

void DatabaseExecutor::close() {
    if (closed_.exchange(true, std::memory_order_acq_rel)) return;
    stopWorkers();
    reader_.reset();
    connection_.reset();
}

void DatabaseExecutor::submit(std::function<Completion(DatabaseConnection&)> job) {
    if (isClosed()) return;
    post(*worker_, *connection_, std::move(job));
}

void DatabaseExecutor::submitRead(std::function<Completion(DatabaseConnection&)> job) {
    if (isClosed()) return;
    if (!readerReady_.load(std::memory_order_acquire)) {
        submit(std::move(job));
        return;
    }
    post(*readerWorker_, *reader_, [this, job = std::move(job)](DatabaseConnection& c) mutable -> Completion {
        try {
            c.ensureOpen();
        } catch (...) {
            // The writer can still serve every read: hand this one and all later ones back to it.
            readerFailed_.store(true, std::memory_order_release);
            readerReady_.store(false, std::memory_order_release);
            submit(std::move(job));
            return {};
        }
        return job(c);
    });
}

void DatabaseExecutor::post(DatabaseWorker& worker, DatabaseConnection& connection,
                            std::function<Completion(DatabaseConnection&)> job) {
    pending_.fetch_add(1, std::memory_order_acq_rel);
    worker.post([this, &connection, job = std::move(job)] {
        DatabaseConnection& c = connection;
        Completion done;
        try {
            done = job(c);
        } catch (...) {
            // Jobs hand their own errors to their callers; nothing may escape into the worker loop.
        }
        if (&c == connection_.get() && c.isOpen() && c.walMode() && !readerFailed_.load(std::memory_order_acquire))
            readerReady_.store(true, std::memory_order_release);
        const TableSet changed = c.takeCommittedChanges();
        // A change of active profile changes the catalogue every later read shows, before anyone is told.
        if (&c == connection_.get() && (changed & (TableSet(1) << tables::profiles)) && c.isOpen()) {
            try {
                c.readCatalogueProfile();
            } catch (...) {
                // The last value stays: the next write to the profiles reads it again.
            }
        }
        for (size_t i = 0; i < generations_.size(); ++i)
            if (changed & (TableSet(1) << i)) generations_[i].fetch_add(1, std::memory_order_acq_rel);
        QMetaObject::invokeMethod(
            ui_,
            [this, changed, done = std::move(done)] {
                if (changed) notifyChanged(changed);
                // A completion may end the executor's owner, and with it the executor and ui_.
                const QPointer<QObject> alive(ui_);
                if (done) done();
                // After the completion: the next step it submits is counted before this one stops being.
                if (alive) pending_.fetch_sub(1, std::memory_order_acq_rel);
            },
            Qt::QueuedConnection);
    });
}

void DatabaseExecutor::addWatcher(const std::shared_ptr<DatabaseWatcher>& watcher) { watchers_.push_back(watcher); }

bool DatabaseExecutor::workerStarted() const { return worker_ && worker_->started(); }

void DatabaseExecutor::notifyChanged(TableSet tables) {
    std::vector<std::shared_ptr<DatabaseWatcher>> live;
    std::erase_if(watchers_, [&](const std::weak_ptr<DatabaseWatcher>& w) {
        auto s = w.lock();
        if (!s) return true;
        if (s->tables() & tables) live.push_back(std::move(s));
        return false;
    });
    for (const auto& w : live) w->refresh();
}
