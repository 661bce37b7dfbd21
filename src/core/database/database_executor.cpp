#include "core/database/database_executor.h"

#include "core/database/database_worker.h"

#include <QMetaObject>
#include <QObject>

DatabaseExecutor::DatabaseExecutor(std::function<QString()> pathProvider)
    : connection_(std::make_unique<DatabaseConnection>(std::move(pathProvider))),
      worker_(std::make_unique<DatabaseWorker>()),
      ui_(new QObject) {}

DatabaseExecutor::~DatabaseExecutor() {
    worker_.reset(); // lets queued jobs finish; their completions are dropped with ui_
    connection_.reset();
    delete ui_;
}

void DatabaseExecutor::submit(std::function<Completion(DatabaseConnection&)> job) {
    worker_->post([this, job = std::move(job)] {
        DatabaseConnection& c = *connection_;
        Completion done;
        try {
            done = job(c);
        } catch (...) {
            // Jobs hand their own errors to their callers; nothing may escape into the worker loop.
        }
        const TableSet changed = c.takeCommittedChanges();
        QMetaObject::invokeMethod(
            ui_,
            [this, changed, done = std::move(done)] {
                if (changed) notifyChanged(changed);
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

void DatabaseExecutor::addWatcher(const std::shared_ptr<DatabaseWatcher>& watcher) { watchers_.push_back(watcher); }

bool DatabaseExecutor::workerStarted() const { return worker_->started(); }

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
