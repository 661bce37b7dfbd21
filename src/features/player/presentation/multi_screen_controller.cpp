/*
 * Runs a view of up to four players side by side. The start checks the number of entries and the
 * parental lock, builds the cells and opens them one after the other in a coroutine; after that,
 * calls from QML change focus, expansion, exchange and grid size. Focus, expansion and swap source
 * are positions in the model rather than cells, so code that removes rows has to keep them in
 * range. The coroutines that use members after a wait hold a copy of the shared alive flag and
 * test it first.
 */
#include "features/player/presentation/multi_screen_controller.h"

#include "core/player/player_manager.h"
#include "core/utils/playable_schemes.h"
#include "features/player/presentation/playback_recorder.h"
#include "l10n/s.h"
#include "platform/log.h"
#include "shared/widgets/pin_dialog.h"

#include <QJSValue>
#include <QPointer>

#include <algorithm>

MultiScreenController::MultiScreenController(QObject* parent) : QObject(parent) {}

// The flag is cleared first: a coroutine still waiting shares it, sees false when it resumes and
// stops before it touches the freed controller.
MultiScreenController::~MultiScreenController() {
    *alive_ = false;
    // Every player goes with the view; the cells are freed before the model that listed them.
    const QList<MultiScreenCell*> cells = model_.takeAll();
    qDeleteAll(cells);
}

void MultiScreenController::setDependencies(Dependencies dependencies) {
    deps_ = std::move(dependencies);
    hasDependencies_ = true;
}

void MultiScreenController::setEntries(const QVariant& entries) {
    // From QML the route's list arrives as a script array.
    entries_ = entries.metaType() == QMetaType::fromType<QJSValue>() ? entries.value<QJSValue>().toVariant() : entries;
    Q_EMIT entriesChanged();
}

void MultiScreenController::componentComplete() {
    // A value that cannot be read as a list counts as an empty one, so the start leaves with the
    // message about the minimum number of channels.
    start(PlayerArgs::listFromVariant(entries_).value_or(QList<PlayerArgs>{}));
}

// Three cells in grid mode 3 give min(max(2, 3), 3) = 3; before the cells are built the row count
// makes this 0.
int MultiScreenController::shownCount() const { return std::min(std::max(2, gridMode_), model_.rowCount()); }

QCoro::Task<> MultiScreenController::start(QList<PlayerArgs> entries) {
    // The flag is set before the first wait, so a second call made while the PIN is being asked
    // for returns at once.
    if (started_) co_return;
    started_ = true;
    if (!hasDependencies_) {
        Dependencies wired = wiredDependencies<MultiScreenController>();
        if (!wired.askPin) {
            // The prompt can outlive the controller, so it holds a QPointer, which turns null by
            // itself, instead of a plain pointer.
            wired.askPin = [context = QPointer<QObject>(this), parental = wired.parentalControl]() {
                return PinDialog::show(context.data(), parental, PinDialog::parentalValidator(parental),
                                       S::of()->enterPin(), S::of()->parentalPinRequired());
            };
        }
        setDependencies(std::move(wired));
    }
    // The copy lives in the coroutine frame and can still be read after the controller and its
    // member are gone.
    auto alive = alive_;
    if (entries.size() < 2) {
        klog::line(QStringLiteral("[Player] Multi-screen opened with %1 entries").arg(entries.size()));
        leave(S::of()->multiScreenMinChannels());
        co_return;
    }
    // The layout has four slots: further entries are left out.
    if (entries.size() > kMaxCells) entries = entries.first(kMaxCells);
    const bool allowed = co_await entriesAllowed(entries);
    if (!*alive) co_return;
    if (!allowed) {
        leave({});
        co_return;
    }
    // Three entries give grid mode 3, which the toggle treats like 4: it shrinks the view to two
    // cells.
    gridMode_ = std::clamp(int(entries.size()), 2, kMaxCells);
    buildCells(entries);
    status_ = Ready;
    Q_EMIT changed();
    // Only one cell is heard from the first sound on; the opening below does not hold the view up.
    applyAudioFocus();
    openAll();
}

QCoro::Task<bool> MultiScreenController::entriesAllowed(QList<PlayerArgs> entries) {
    if (!deps_.parental.isLocked || !deps_.parental.isLocked()) co_return true;
    const QStringList locked = deps_.parental.lockedCategoryIds ? deps_.parental.lockedCategoryIds() : QStringList();
    if (locked.isEmpty()) co_return true;
    auto alive = alive_;
    // Both functions are copied to the frame, because deps_ may be gone once a wait is over.
    const CategoryLookup lookup = deps_.categoryOf;
    const PinPrompt ask = deps_.askPin;
    bool needsPin = false;
    for (const PlayerArgs& entry : entries) {
        if (!entry.categoryId.isEmpty() && locked.contains(entry.categoryId)) needsPin = true;
        // The category carried by the entry is checked first and costs no lookup. An entry whose
        // own category is not locked is still looked up by its channel id.
        if (!needsPin && entry.channelId && lookup) {
            try {
                const std::optional<QString> category = co_await lookup(*entry.channelId);
                needsPin = category && locked.contains(*category);
            } catch (...) {
                // A channel whose category cannot be read while the lock is on is treated as locked.
                needsPin = true;
            }
            if (!*alive) co_return false;
        }
        // One locked entry is enough, and a single PIN then covers the whole list.
        if (needsPin) break;
    }
    if (!needsPin) co_return true;
    if (!ask) co_return false;
    bool accepted = false;
    // A prompt that throws counts as a refusal.
    try {
        accepted = co_await ask();
    } catch (...) { accepted = false; }
    co_return *alive&& accepted;
}

void MultiScreenController::leave(const QString& message) {
    status_ = Leaving;
    Q_EMIT changed();
    // After the screen that made this controller is complete: going back while it is being built would
    // pull it down under its own creation.
    QMetaObject::invokeMethod(
        this, [this, message] { Q_EMIT leaveRequested(message); }, Qt::QueuedConnection);
}

MultiScreenCell* MultiScreenController::makeCell(const PlayerArgs& entry) {
    std::unique_ptr<PlayerEngine> engine =
        deps_.engines ? deps_.engines(PlayerManager::defaultEngineConfig()) : nullptr;
    auto* cell = new MultiScreenCell(entry, std::move(engine), this);
    connect(cell, &MultiScreenCell::firstFrame, this, &MultiScreenController::creditViewing);
    return cell;
}

void MultiScreenController::creditViewing() {
    // The view is in use once one of its streams is seen, not when it opens.
    if (credited_ || !deps_.recorder) return;
    // Cells made later by the toggle or a replacement are connected to this slot too, so the flag
    // keeps the credit to one per controller.
    credited_ = true;
    deps_.recorder->triggerSpecial(QStringLiteral("multi_screen"));
}

void MultiScreenController::buildCells(const QList<PlayerArgs>& entries) {
    for (const PlayerArgs& entry : entries) model_.append(makeCell(entry));
}

QCoro::Task<> MultiScreenController::openAll() {
    auto alive = alive_;
    const MultiScreenCell::Resolver resolve = deps_.resolve;
    // The order is a snapshot of weak pointers: while one cell is opening, the toggle or a
    // replacement may dispose of others or change the model's list. Cells added meanwhile are not
    // in it and are opened by whoever added them.
    QList<QPointer<MultiScreenCell>> order;
    for (MultiScreenCell* cell : model_.cells()) order << cell;
    for (const QPointer<MultiScreenCell>& cell : order) {
        if (!*alive) co_return;
        if (!cell || cell->isDisposed()) continue;
        co_await cell->open(resolve);
    }
    if (!*alive) co_return;
    openingDone_ = true;
    applyAudioFocus();
}

void MultiScreenController::openWithoutWaiting(MultiScreenCell* cell) { cell->open(deps_.resolve); }

void MultiScreenController::applyAudioFocus() {
    const auto& cells = model_.cells();
    for (int i = 0; i < cells.size(); ++i) cells[i]->setVolume(i == focused_ ? 100.0 : 0.0);
}

void MultiScreenController::selectCell(int index) {
    if (!model_.at(index)) return;
    // During an exchange the selected cell is its second half, and the focused position does not
    // change.
    if (swapSource_) {
        swapCells(*swapSource_, index);
        return;
    }
    focused_ = index;
    applyAudioFocus();
    Q_EMIT changed();
}

void MultiScreenController::startSwap(int index) {
    if (!model_.at(index)) return;
    swapSource_ = index;
    Q_EMIT changed();
}

void MultiScreenController::swapCells(int a, int b) {
    if (a != b && model_.at(a) && model_.at(b)) {
        model_.swap(a, b);
        // The focused position keeps the focus, and what is heard follows it.
        applyAudioFocus();
    }
    // Cleared even when nothing was exchanged, so choosing the source cell again cancels the
    // exchange.
    swapSource_.reset();
    Q_EMIT changed();
}

void MultiScreenController::toggleExpand(int index) {
    if (!model_.at(index)) return;
    if (expanded_ == index) expanded_.reset();
    else expanded_ = index;
    // Expanding a cell also gives it the sound; collapsing it leaves the focus where it is.
    if (expanded_) focused_ = *expanded_;
    applyAudioFocus();
    Q_EMIT changed();
}

void MultiScreenController::activateCell(int index) {
    if (!model_.at(index)) return;
    // With an exchange pending even the focused cell goes through selectCell, which ends the
    // exchange instead of expanding.
    if (!swapSource_ && index == focused_) toggleExpand(index);
    else selectCell(index);
}

void MultiScreenController::toggleGridMode() {
    if (status_ != Ready) return;
    if (gridMode_ == 2) {
        while (model_.rowCount() < kMaxCells) {
            const int position = model_.rowCount();
            // The added cells repeat the streams of the first two, each with an engine of its own:
            // position 2 takes the entry of cell 0 and position 3 that of cell 1.
            MultiScreenCell* cell = makeCell(model_.at(position % 2)->args());
            model_.append(cell);
            openWithoutWaiting(cell);
        }
        gridMode_ = 4;
    } else {
        // Rows go from the end, so cells 0 and 1 keep their places and their players.
        while (model_.rowCount() > 2) {
            MultiScreenCell* cell = model_.take(model_.rowCount() - 1);
            // The player is ended now, but the object lives until the event loop deletes it. The
            // opening coroutine can still hold a valid pointer to it in between, which is why it
            // also checks isDisposed.
            cell->dispose();
            cell->deleteLater();
        }
        // A focus on position 2 or 3 would point at no cell and leave the view silent, so it falls
        // back to the first.
        if (focused_ > 1) focused_ = 0;
        if (swapSource_ && *swapSource_ > 1) swapSource_.reset();
        gridMode_ = 2;
    }
    expanded_.reset();
    applyAudioFocus();
    Q_EMIT changed();
}

void MultiScreenController::replaceCellStream(int index, PlayerArgs entry) {
    if (status_ != Ready || !model_.at(index)) return;
    MultiScreenCell* old = model_.take(index);
    old->dispose();
    old->deleteLater();
    MultiScreenCell* cell = makeCell(entry);
    // The new cell takes the same row, so focus, expansion and swap source still point at the
    // right position without being adjusted.
    model_.insert(index, cell);
    openWithoutWaiting(cell);
    applyAudioFocus();
    Q_EMIT changed();
}

std::optional<PlayerArgs> MultiScreenController::typedEntry(const QString& name, const QString& address,
                                                            QString* error) {
    if (error) error->clear();
    const QString url = address.trimmed();
    if (url.isEmpty()) return std::nullopt;
    if (!PlayableSchemes::isAllowed(url)) {
        if (error) *error = S::of()->invalidUrl();
        return std::nullopt;
    }
    PlayerArgs entry;
    entry.streamUrl = url;
    const QString title = name.trimmed();
    // A name made of blanks alone is empty after trimming and gets the localized channel text.
    entry.title = title.isEmpty() ? S::of()->channel() : title;
    entry.isLive = true;
    return entry;
}

QVariantMap MultiScreenController::applyTypedStream(int index, const QString& name, const QString& address) {
    QString error;
    const std::optional<PlayerArgs> entry = typedEntry(name, address, &error);
    if (entry) replaceCellStream(index, *entry);
    return {{QStringLiteral("close"), entry.has_value()}, {QStringLiteral("error"), error}};
}
