/*
 * Runs access to the secure store one operation at a time, in order of request. Each operation
 * calls acquire(), and its Turn calls release() on leaving.
 */
#include "core/network/account_tokens.h"

#include "platform/secure_store.h"

#include <QCoroSignal>

#include <functional>

AccountTokens::AccountTokens(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

QCoro::Task<> AccountTokens::acquire() {
    if (!busy_) {
        busy_ = true;
        co_return;
    }
    auto turn = std::make_shared<AccountTokensTurn>();
    waiting_.push_back(turn);
    co_await qCoro(turn.get(), &AccountTokensTurn::opened); // busy_ stays set: the turn is handed over
}

void AccountTokens::release() {
    // With someone waiting, busy_ stays true, so a newcomer cannot overtake the queue.
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    const auto next = waiting_.front();
    waiting_.pop_front();
    emit next->opened();
}

namespace {
struct Turn {
    AccountTokens* owner;
    std::function<void()> done;
    // Releasing in the destructor also frees the turn when the store call throws; otherwise later
    // operations would wait forever. Create it only after acquire() has finished.
    ~Turn() { done(); }
};
} // namespace

QCoro::Task<std::optional<QString>> AccountTokens::read(QString key) {
    co_await acquire();
    Turn turn{this, [this] { release(); }};
    auto value = co_await store_->read(key);
    co_return std::optional<QString>(value);
}

QCoro::Task<> AccountTokens::write(QString key, QString value) {
    co_await acquire();
    Turn turn{this, [this] { release(); }};
    co_await store_->write(key, value);
}

QCoro::Task<> AccountTokens::remove(QString key) {
    co_await acquire();
    Turn turn{this, [this] { release(); }};
    co_await store_->remove(key);
}

// Relies on QCoro tasks starting at once: each remove() has claimed or queued its turn before the
// first is awaited.
QCoro::Task<> AccountTokens::removeAll() {
    // Three turns taken at once, so nothing asked later can slip between the deletions.
    auto first = remove(kAccessToken);
    auto second = remove(kRefreshToken);
    auto third = remove(kUserId);
    co_await std::move(first);
    co_await std::move(second);
    co_await std::move(third);
}
