/*
 * Lists the categories that can be locked and leads the user through the PIN prompts that turn the
 * control on or off or unlock a category. Public calls such as requestEnabled() and
 * toggleCategory() start coroutines in ParentalSettingsFlows, which hold the section by QPointer
 * and stop when it has been destroyed during a wait. busy_ is set before a PIN flow starts and
 * cleared by finish(), so one such flow runs at a time. generation_ lets only the latest load fill
 * the list. Changes to the locked ids show in the rows first and are then handed to the parental
 * control.
 */
#include "features/settings/presentation/parental_control_settings.h"

#include "core/parental/parental_control.h"
#include "l10n/s.h"
#include "platform/log.h"
#include "shared/widgets/pin_dialog.h"

#include <QHash>

#include <algorithm>

namespace {

// Validator of the first prompt: it accepts any entry and leaves it in the shared string, because
// the prompt itself returns only whether an entry was accepted.
QCoro::Task<bool> rememberPin(std::shared_ptr<QString> chosen, QString entry) {
    *chosen = entry;
    co_return true;
}

// Validator of the second prompt. Both strings are parameters by value, so they live in the
// coroutine's frame.
QCoro::Task<bool> samePin(QString chosen, QString entry) { co_return entry == chosen; }

} // namespace

// The section's awaited flows. Each takes what it needs as parameters and checks after every wait
// that the section is still there.
class ParentalSettingsFlows {
public:
    using Section = QPointer<ParentalControlSettings>;
    using Prompt = ParentalControlSettings::PinPrompt;

    // A PIN flow has to end here on each path where the section still exists: busy_ left set would
    // make requestEnabled() and toggleCategory() refuse everything after. A section that is gone
    // is accepted, so callers may pass one without a test.
    static void finish(const Section& section) {
        if (!section) return;
        section->busy_ = false;
        emit section->changed();
    }

    static QCoro::Task<> load(Section section, CategorySources sources, int generation) {
        const QString what = QStringLiteral("Categories to lock");
        const auto lists = co_await CategorySources::tryLoadAll(std::move(sources), what);
        // A newer load has raised the number. If load 1 returns after load 2 has begun, its lists
        // are dropped and loading_ stays set for load 2.
        if (!section || section->generation_ != generation) co_return;
        section->loading_ = false;
        // A failed load leaves the rows that were already there in place.
        section->failed_ = !lists;
        if (lists) {
            section->beginResetModel();
            section->categories_ = ParentalControlSettings::mergeCategories(*lists);
            section->endResetModel();
        }
        emit section->changed();
    }

    static QCoro::Task<> enable(Section section, Prompt prompt, std::shared_ptr<ParentalControl> parental) {
        const auto texts = S::of();
        // Shared between this coroutine and the validator, which the prompt may copy.
        auto chosen = std::make_shared<QString>();
        // Validators and texts are named locals: a temporary inside a co_await expression is not safe here.
        PinDialogController::Validator remember = [chosen](QString entry) { return rememberPin(chosen, entry); };
        const QString choose = texts->choosePinCode(), create = texts->createPin();
        const bool picked = co_await prompt(remember, choose, create);
        if (!picked || !section) co_return finish(section);
        const QString pin = *chosen;
        PinDialogController::Validator same = [pin](QString entry) { return samePin(pin, entry); };
        const QString reenter = texts->reenterPinCode(), confirm = texts->confirmPin();
        const bool confirmed = co_await prompt(same, reenter, confirm);
        if (!confirmed || !section) co_return finish(section);
        // Stays empty when the PIN is taken. A failure is kept as text and told after the try
        // block, because the section has to be checked again after this wait.
        QString refusal;
        try {
            // A missing parental control is made an exception, so it ends in the same message as
            // any other unexpected failure.
            if (!parental) throw std::runtime_error("no parental control");
            co_await parental->setPIN(pin);
        } catch (const ParentalPinException& e) { refusal = e.message(); } catch (const std::exception&) {
            refusal = texts->errorUnexpected();
        }
        if (!section) co_return;
        if (!refusal.isEmpty()) {
            emit section->notice(refusal, QStringLiteral("error"));
            co_return finish(section);
        }
        section->enabled_ = true;
        section->setLocked(parental->lockedCategoryIds());
        // setDependencies() loads no categories while the control is off, so turning it on has to
        // fetch them.
        section->load();
        emit section->notice(texts->parentalControlActivated(), QStringLiteral("success"));
        finish(section);
    }

    // Always through the PIN while on: an unreadable PIN refuses every entry, so only the reset
    // described in the README turns it off then.
    static QCoro::Task<> disable(Section section, Prompt prompt, std::shared_ptr<ParentalControl> parental) {
        const auto texts = S::of();
        const PinDialogController::Validator check = PinDialog::parentalValidator(parental);
        const QString why = texts->toDisableParental(), title = texts->enterPin();
        const bool accepted = co_await prompt(check, why, title);
        if (!accepted || !section) co_return finish(section);
        bool ok = true;
        try {
            if (!parental) throw std::runtime_error("no parental control");
            co_await parental->disable();
        } catch (const std::exception& e) {
            klog::line(QStringLiteral("[SETTINGS] Parental control not turned off: ") + QString::fromUtf8(e.what()));
            ok = false;
        }
        if (!section) co_return;
        // On failure enabled_ stays true, and the changed() signal from finish() lets the switch
        // show that again.
        if (!ok) {
            emit section->notice(texts->errorUnexpected(), QStringLiteral("error"));
            co_return finish(section);
        }
        section->enabled_ = false;
        // setLocked() is used and not storeLocked(): the rows lose their locks on screen without
        // an empty list being written.
        section->setLocked({});
        finish(section);
    }

    static QCoro::Task<> unlockCategory(Section section, Prompt prompt, std::shared_ptr<ParentalControl> parental,
                                        QString id) {
        const auto texts = S::of();
        const PinDialogController::Validator check = PinDialog::parentalValidator(std::move(parental));
        const QString why = texts->parentalPinRequired(), title = texts->enterPin();
        const bool accepted = co_await prompt(check, why, title);
        if (!accepted || !section) co_return finish(section);
        // The ids are read after the prompt, so a change made to them during the wait is not
        // overwritten.
        QStringList ids = section->locked_;
        ids.removeAll(id);
        section->storeLocked(ids);
        finish(section);
    }
};

// Empty dependencies leave wired_ false, so componentComplete() fetches the application's own.
ParentalControlSettings::ParentalControlSettings(QObject* parent) : ParentalControlSettings({}, {}, parent) {}

ParentalControlSettings::ParentalControlSettings(Dependencies dependencies, PinPrompt prompt, QObject* parent)
    : QAbstractListModel(parent), prompt_(std::move(prompt)) {
    if (!prompt_) {
        // The context and the parental control are read when the prompt opens, so values set after
        // construction count. The lambda holds a bare pointer to the section, which is why
        // enable() checks the section before its second prompt.
        prompt_ = [this](PinDialogController::Validator validator, QString subtitle, QString title) {
            return PinDialog::show(context_ ? context_.data() : static_cast<QObject*>(this), parental_,
                                   std::move(validator), std::move(subtitle), std::move(title));
        };
    }
    if (dependencies.sources.live || dependencies.sources.movies || dependencies.sources.series ||
        dependencies.parental)
        setDependencies(std::move(dependencies));
}

ParentalControlSettings::~ParentalControlSettings() = default;

void ParentalControlSettings::setDependencies(Dependencies dependencies) {
    sources_ = std::move(dependencies.sources);
    // The lock-now button follows the session: a PIN accepted elsewhere, or the inactivity lock.
    followParentalLock(parental_, std::move(dependencies.parental), this, &ParentalControlSettings::changed);
    wired_ = true;
    enabled_ = parental_ && parental_->isEnabled();
    locked_ = parental_ ? parental_->lockedCategoryIds() : QStringList();
    // subtitle() shows the size of this list, so an id held twice would be counted twice.
    locked_.removeDuplicates();
    emit changed();
    if (enabled_) load();
}

void ParentalControlSettings::componentComplete() {
    // A flag of its own is needed here, since dependencies that were set may still hold a null
    // parental control.
    if (!wired_) setDependencies(wiredDependencies<ParentalControlSettings>());
}

void ParentalControlSettings::setDialogContext(QObject* context) {
    if (context_ == context) return;
    context_ = context;
    emit dialogContextChanged();
}

// Gives one row per id across the three lists, the later category replacing the earlier. With 1
// "News", then 2 "Film", then 1 "Sport", the merge holds 1 "Sport" and 2 "Film", and sorting puts
// "Film" first. The sort is stable, so equal names keep their merge order, and it comes last
// because it would upset the positions kept in the hash.
QList<Category> ParentalControlSettings::mergeCategories(const std::array<QList<Category>, 3>& lists) {
    QHash<QString, qsizetype> position;
    QList<Category> merged;
    for (const auto& list : lists) {
        for (const Category& category : list) {
            const auto it = position.constFind(category.id);
            if (it != position.cend()) {
                // Replacing in place moves no other row, so the stored positions stay right.
                merged[*it] = category;
            } else {
                position.insert(category.id, merged.size());
                merged.append(category);
            }
        }
    }
    // QString's operator< compares UTF-16 code units: capitals before small letters, accents after z.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Category& a, const Category& b) { return a.name < b.name; });
    return merged;
}

int ParentalControlSettings::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(categories_.size());
}

QHash<int, QByteArray> ParentalControlSettings::roleNames() const {
    return {{IdRole, "categoryId"}, {NameRole, "name"}, {LockedRole, "locked"}};
}

QVariant ParentalControlSettings::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= categories_.size()) return {};
    const Category& category = categories_[index.row()];
    switch (role) {
    case IdRole: return category.id;
    case NameRole: return category.name;
    case LockedRole: return locked_.contains(category.id);
    default: return {};
    }
}

bool ParentalControlSettings::sessionUnlocked() const { return parental_ && parental_->sessionUnlocked(); }

QString ParentalControlSettings::subtitle() const {
    const auto texts = S::of();
    return enabled_ ? texts->parentalEnabled(int(locked_.size())) : texts->parentalDisabled();
}

void ParentalControlSettings::load() {
    loading_ = true;
    failed_ = false;
    emit changed();
    // The flow gets its own copy of the sources and the raised number, which makes any load still
    // waiting out of date.
    ParentalSettingsFlows::load(QPointer(this), sources_, ++generation_);
}

void ParentalControlSettings::retry() {
    // A retry during a load is ignored, so repeated presses start no second one.
    if (!loading_) load();
}

void ParentalControlSettings::setLocked(QStringList ids) {
    locked_ = std::move(ids);
    // With no rows the last index would be -1, which is no valid range to announce. Otherwise the
    // range covers rows 0 to the last, for the lock role alone.
    if (!categories_.isEmpty()) emit dataChanged(index(0), index(int(categories_.size()) - 1), {LockedRole});
    emit changed();
}

// The write is not awaited: the rows already show the change.
void ParentalControlSettings::storeLocked(QStringList ids) {
    setLocked(std::move(ids));
    // The ids were moved into locked_ by the call above, so the member is what is passed on.
    if (parental_) parental_->setLockedCategories(locked_);
}

void ParentalControlSettings::requestEnabled(bool on) {
    if (busy_ || on == enabled_) {
        emit changed(); // the switch shows the flag again
        return;
    }
    // Set before the flow starts, because the flow runs at once up to its first real wait and
    // might already have finished: setting it afterwards would undo the clearing in finish().
    busy_ = true;
    emit changed();
    if (on) ParentalSettingsFlows::enable(QPointer(this), prompt_, parental_);
    else ParentalSettingsFlows::disable(QPointer(this), prompt_, parental_);
}

void ParentalControlSettings::toggleCategory(const QString& id) {
    if (busy_) return;
    QStringList ids = locked_;
    // Adding a lock asks for no PIN; only removing one can.
    if (!ids.contains(id)) {
        ids.append(id);
        storeLocked(ids);
        return;
    }
    // With the control on and the session locked, the id stays in the list until the flow has an
    // accepted PIN.
    if (parental_ && parental_->isEnabled() && parental_->isLocked()) {
        busy_ = true;
        emit changed();
        ParentalSettingsFlows::unlockCategory(QPointer(this), prompt_, parental_, id);
        return;
    }
    // Reached for a locked id when no PIN is due: there is no parental control, it is off, or its
    // session is not locked.
    ids.removeAll(id);
    storeLocked(ids);
}

void ParentalControlSettings::lockNow() {
    // Without an unlocked session there is nothing to lock, and leaving here keeps the notice from
    // appearing.
    if (!parental_ || !parental_->sessionUnlocked()) return;
    parental_->lockSession();
    emit changed();
    emit notice(S::of()->sessionLocked(), QStringLiteral("locked"));
}
