/*
 * Turns the stored channel lists and the provider's guides into rows of ready-to-draw blocks.
 * start() fixes the window, load() reads the categories, and reloadChannels() fills chips and rows
 * and queues the channels whose guide is not held yet; pump() and fetch() then drive each other
 * until the queue is empty. The page may be destroyed while a coroutine waits, so each one copies
 * alive_ and the services it uses, and looks at the flag after waiting before it touches a member.
 * Answers stay in programmes_ across category changes, and drawRow() rebuilds a row from them.
 */
#include "features/epg/presentation/epg_guide_page.h"

#include "core/epg/epg_reminder_service.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/utils/category_sorter.h"
#include "features/epg/domain/epg_repository.h"
#include "features/epg/presentation/epg_guide_layout.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QVariantMap>

namespace {

const QString kGuideOpened = QStringLiteral("epg_reader");

} // namespace

EpgGuidePage::EpgGuidePage(QObject* parent) : QObject(parent), rows_(this) {}

// The flag outlives the page through the copies held by waiting coroutines, which read false when
// they resume and stop.
EpgGuidePage::~EpgGuidePage() { *alive_ = false; }

void EpgGuidePage::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    hasDependencies_ = true;
}

void EpgGuidePage::componentComplete() {
    // Dependencies handed in before completion are kept; the wired ones only fill the gap.
    if (!hasDependencies_) setDependencies(wiredDependencies<EpgGuidePage>());
    start();
}

void EpgGuidePage::start() {
    // A second call would connect lockChanged twice and count the opening again.
    if (started_) return;
    started_ = true;
    if (!services_.clock) services_.clock = Clock::system();
    // Set before anything loads, because drawRow() places blocks against it. It stays fixed for
    // the life of the page, so block positions never shift under the user.
    windowStart_ = epg_guide::windowStart(services_.clock->now());
    if (services_.parental)
        connect(services_.parental.get(), &ParentalControl::lockChanged, this, [this] { reloadChannels(); });
    if (services_.reportAchievement) services_.reportAchievement(kGuideOpened);
    Q_EMIT changed();
    load();
}

QStringList EpgGuidePage::hourLabels() const {
    return windowStart_.isValid() ? epg_guide::hourLabels(windowStart_) : QStringList();
}

int EpgGuidePage::nowX() const {
    if (!windowStart_.isValid() || !services_.clock) return 0;
    // Opened at 14:25, the window starts at 14:00 and the line stands at 25 * 4 = 100; once six
    // hours have passed it stays at the right edge, 1440.
    return int(std::clamp<qint64>(epg_guide::xOf(windowStart_, services_.clock->now()), 0, epg_guide::kTimelineWidth));
}

void EpgGuidePage::showChips() {
    QList<CategoryChip> chips;
    chips.reserve(categories_.size() + 1);
    // The chip without an id stands for all categories and is the selected one while selected_ is
    // empty; an empty optional equals no category id, so exactly one kind of chip lights up.
    chips << CategoryChip{std::nullopt, QString(), !selected_};
    for (const Category& c : categories_) chips << CategoryChip{c.id, c.name, selected_ == c.id};
    chips_.setChips(std::move(chips));
}

QSet<QString> EpgGuidePage::excluded() const {
    return services_.preferences ? ExcludedCategories::current(*services_.preferences, services_.parental.get()).all()
                                 : QSet<QString>();
}

QCoro::Task<> EpgGuidePage::load() {
    auto alive = alive_;
    auto useCase = services_.categories;
    QList<Category> categories;
    try {
        // A failure (or no use case at all) leaves no chips; the grid still shows.
        if (useCase) {
            QList<Category> answer = co_await useCase->call();
            categories = std::move(answer);
        }
    } catch (...) { categories.clear(); }
    if (!*alive) co_return;
    // Kept unfiltered, so that a category hidden by the lock can come back after unlocking without
    // another category read.
    allCategories_ = std::move(categories);
    // A lock change or a choice during the wait above has already read channels, but against an
    // empty allCategories_; this read has a higher number and replaces that result.
    co_await reloadChannels();
}

// The category ids and the first channels come from two reads that leave out the excluded categories
// in SQL, so the 100 rows are all allowed ones; a newer read (a category chosen, the lock changed)
// makes an older one's answer void.
QCoro::Task<> EpgGuidePage::reloadChannels() {
    auto alive = alive_;
    auto useCase = services_.channels;
    // If read 1 is waiting when a category is chosen, read 2 raises readNumber_ to 2; read 1 then
    // resumes, finds 1 != 2 and leaves without changing anything.
    const quint64 number = ++readNumber_;
    const QSet<QString> leftOut = excluded();
    std::optional<QString> selected = selected_;
    try {
        // Thrown into the handler below, so that a page without a catalogue still stops loading.
        if (!useCase) throw std::runtime_error("no live catalogue");
        const QStringList ids = co_await useCase->categoryIdsWithChannels(leftOut);
        if (!*alive || number != readNumber_) co_return;
        // A category that the lock now hides cannot stay chosen.
        if (selected && !ids.contains(*selected)) selected.reset();
        QList<Channel> channels = co_await useCase->first(selected, kMaxChannels, leftOut);
        if (!*alive || number != readNumber_) co_return;
        QList<Category> shown;
        for (const Category& c : allCategories_)
            if (ids.contains(c.id)) shown << c;
        const QStringList regions = services_.preferences
                                        ? services_.preferences->getStringList(QStringLiteral("preferred_regions"))
                                              .value_or(QStringList{QStringLiteral("FR")})
                                        : QStringList{QStringLiteral("FR")};
        categories_ = CategorySorter::sort(shown, regions);
        // Taken from the ids over all allowed categories, not from the rows of the chosen one.
        hasChannels_ = !ids.isEmpty();
        selected_ = selected;
        // The chips are built from categories_ and selected_, so both must be set first.
        showChips();
        showChannels(std::move(channels));
        co_return;
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[EPG] Guide channels not loaded: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) { klog::line(QStringLiteral("[EPG] Guide channels not loaded")); }
    // An outdated read that fails leaves the loading state to the newer one. For the current read,
    // the rows and chips shown before stay.
    if (!*alive || number != readNumber_) co_return;
    loading_ = false;
    Q_EMIT changed();
}

void EpgGuidePage::showChannels(QList<Channel> channels) {
    displayed_ = std::move(channels);
    QList<EpgGuideRows::Row> rows;
    rows.reserve(displayed_.size());
    for (const Channel& c : displayed_) rows << EpgGuideRows::Row{c.id, c.name, {}};
    rows_.reset(std::move(rows));
    // Channels whose guide arrived under an earlier category get their blocks at once; the others
    // stay bare until fetch() draws them.
    for (int i = 0; i < displayed_.size(); ++i) drawRow(i);
    loading_ = false;
    Q_EMIT changed();
    askGuides();
}

void EpgGuidePage::selectCategory(const QString& id) {
    std::optional<QString> next;
    // With "5" selected, choosing "5" again leaves next empty, which means all categories.
    if (!id.isEmpty() && selected_ != id) next = id;
    if (next == selected_) return;
    selected_ = next;
    chips_.select(selected_);
    Q_EMIT changed();
    reloadChannels();
}

// What waits is what is displayed now: channels of a category left before their turn are not asked.
void EpgGuidePage::askGuides() {
    queue_.clear();
    for (const Channel& c : displayed_) {
        // A channel listed twice is queued once; its answer is drawn in both rows through
        // rowsOf().
        if (!programmes_.contains(c.id) && !inFlight_.contains(c.id) && !queue_.contains(c.id)) queue_ << c.id;
    }
    pump();
}

void EpgGuidePage::pump() {
    if (!services_.guide) {
        // Ids left waiting with nobody to ask would keep guideEmpty() false for good.
        queue_.clear();
        return;
    }
    while (inFlight_.size() < kMaxInFlight && !queue_.isEmpty()) {
        const QString id = queue_.takeFirst();
        // Must come before fetch(): a QCoro task starts running at once, and if the answer is
        // ready it removes the id and calls pump() again before returning here.
        inFlight_.insert(id);
        fetch(id);
    }
}

// A failed answer leaves no entry, so the channel is asked again the next time the rows change.
QCoro::Task<> EpgGuidePage::fetch(QString channelId) {
    auto alive = alive_;
    auto guide = services_.guide;
    std::optional<QList<EpgProgram>> answer;
    try {
        QList<EpgProgram> programmes = co_await guide->getShortEpg(channelId, kProgrammesPerChannel);
        answer = std::move(programmes);
    } catch (...) { answer.reset(); }
    if (!*alive) co_return;
    // Frees the slot on failure as well as success; otherwise pump() would have one fewer for the
    // rest of the screen's life.
    inFlight_.remove(channelId);
    if (answer) {
        // An empty list is stored too and counts as answered. The rows may have changed meanwhile:
        // with no row for this channel nothing is drawn, but the programmes are ready if it is
        // shown again.
        programmes_.insert(channelId, std::move(*answer));
        for (int row : rows_.rowsOf(channelId)) drawRow(row);
    }
    pump();
    // The present-time lines follow each redraw, and the last answer may leave the guide empty.
    Q_EMIT changed();
}

bool EpgGuidePage::guideEmpty() const {
    // While anything is queued or in flight the question is still open. After that, a channel
    // whose request failed has no entry and counts as one without programmes.
    if (loading_ || displayed_.isEmpty() || !queue_.isEmpty() || !inFlight_.isEmpty()) return false;
    for (const Channel& c : displayed_)
        if (!programmes_.value(c.id).isEmpty()) return false;
    return true;
}

void EpgGuidePage::drawRow(int row) {
    if (row < 0 || row >= rows_.rows().size()) return;
    const QString channelId = rows_.rows().at(row).channelId;
    const QList<EpgProgram> list = programmes_.value(channelId);
    const QDateTime now = services_.clock->now();
    QVariantList blocks;
    blocks.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const EpgProgram& p = list.at(i);
        // A 20-minute programme starting 30 minutes into the window gets left 120 and width 80:
        // not above 80, so no times, but above 50, so a bell if it has a reminder. One starting
        // after the window is held at left 1440 and marked not visible.
        const auto at = epg_guide::place(windowStart_, p.startTime, p.endTime);
        const bool reminder = services_.reminders && services_.reminders->hasReminder(channelId, p.startTime);
        blocks << QVariantMap{
            {"index", i},
            {"title", p.title},
            {"times",
             epg_guide::hoursMinutes(p.startTime) + QStringLiteral(" - ") + epg_guide::hoursMinutes(p.endTime)},
            {"left", at.left},
            {"width", at.width},
            {"now", p.isNowPlaying(*services_.clock)},
            {"reminder", reminder},
            {"tappable", p.startTime > now},
            {"showTimes", at.width > epg_guide::kTimeLineMinWidth},
            {"showBell", reminder && at.width > epg_guide::kBellMinWidth},
            {"visible", at.left < epg_guide::kTimelineWidth},
        };
    }
    rows_.setBlocks(row, std::move(blocks));
}

void EpgGuidePage::drawAll() {
    for (int i = 0; i < rows_.rows().size(); ++i) drawRow(i);
}

void EpgGuidePage::redraw() {
    drawAll();
    Q_EMIT changed();
}

void EpgGuidePage::toggleReminder(int row, int block) {
    if (row < 0 || row >= rows_.rows().size() || !services_.reminders) return;
    const auto& target = rows_.rows().at(row);
    const QList<EpgProgram> list = programmes_.value(target.channelId);
    // The block number is the index drawRow() gave it in this same list, which is not replaced
    // once stored.
    if (block < 0 || block >= list.size()) return;
    const EpgProgram& programme = list.at(block);
    // "tappable" dates from the last drawing, and the programme may have started since, so the
    // clock is read again.
    if (!(programme.startTime > services_.clock->now())) return;
    toggle(target.channelId, target.channelName, programme);
}

QCoro::Task<> EpgGuidePage::toggle(QString channelId, QString channelName, EpgProgram programme) {
    auto alive = alive_;
    auto reminders = services_.reminders;
    // Read before the change, since afterwards hasReminder() no longer tells which of the two
    // notices is due.
    const bool had = reminders->hasReminder(channelId, programme.startTime);
    if (had) co_await reminders->removeReminder(EpgReminder::idFor(channelId, programme.startTime));
    else
        co_await reminders->addReminder(channelId, channelName, programme.title, programme.startTime,
                                        programme.endTime);
    if (!*alive) co_return;
    for (int row : rows_.rowsOf(channelId)) drawRow(row);
    const auto texts = S::of();
    if (had) Q_EMIT notice(texts->reminderDeleted(programme.title), false);
    else Q_EMIT notice(texts->reminderAdded(programme.title, epg_guide::hoursMinutes(programme.startTime)), true);
}

int EpgGuidePage::goToNowOffset(int maxOffset) const {
    if (!windowStart_.isValid() || !services_.clock) return 0;
    // Two hours into the window the present time is at 480, so the offset is 380, or maxOffset if
    // that is smaller.
    return epg_guide::goToNowOffset(windowStart_, services_.clock->now(), maxOffset);
}

QVariantList EpgGuidePage::activeReminders() const {
    QVariantList out;
    if (!services_.reminders) return out;
    for (const EpgReminder& r : services_.reminders->getActiveReminders()) {
        out << QVariantMap{{"id", r.id},
                           {"title", r.programTitle},
                           {"channelName", r.channelName},
                           {"startText", epg_guide::hoursMinutes(r.startTime)}};
    }
    return out;
}

void EpgGuidePage::deleteReminder(const QString& id) {
    if (services_.reminders) removeFromDialog(id);
}

QCoro::Task<> EpgGuidePage::removeFromDialog(QString id) {
    auto alive = alive_;
    auto reminders = services_.reminders;
    co_await reminders->removeReminder(id);
    if (!*alive) co_return;
    // Only the reminder's id is known here, not its channel, so all rows are redrawn to clear its
    // bell.
    drawAll();
    Q_EMIT reminderDeleted();
}
