/*
 * Backs the add-friend form: it loads the viewer's own code and sends a new friend's code to the
 * repository. The page checks input and sets its flags synchronously, then hands the waiting to
 * the static coroutines of AddFriendPageTasks, which write the outcome back into the page's fields
 * and emit `changed`. `open` has to come before `submit`, unless dependencies were set by hand,
 * because `submit` does nothing without a repository. After `close`, results still on their way
 * are dropped.
 */
#include "features/friends/presentation/add_friend_page.h"

#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/friends/data/friend_code_generator.h"
#include "features/friends/domain/friend_errors.h"
#include "features/friends/domain/friend_repository.h"
#include "l10n/s.h"

#include <QPointer>

// Static coroutines that take all they need by value, so the repository and the strings outlive a
// page destroyed during a wait.
class AddFriendPageTasks {
public:
    using Page = QPointer<AddFriendPage>;
    // The page can be destroyed, which empties the QPointer, or closed while the object still
    // exists; both count as gone.
    static bool gone(const Page& page) { return !page || page->closed_; }

    static QCoro::Task<> loadCode(Page page, std::shared_ptr<FriendRepository> repository, qint64 subProfileId) {
        QString code;
        std::exception_ptr error;
        try {
            auto reading = repository->getOrCreateFriendCode(subProfileId);
            code = (co_await std::move(reading)).code;
        } catch (...) { error = std::current_exception(); }
        // Nothing of the page may be touched between the wait and this check. Errors are kept in
        // `error` until here, so one check covers success and failure alike.
        if (gone(page)) co_return;
        page->loading_ = false;
        if (error) page->loadError_ = shownFailureText(QStringLiteral("[Friends] Friend code not read"), error);
        else page->myCode_ = code;
        Q_EMIT page->changed();
    }

    static QCoro::Task<> add(Page page, std::shared_ptr<FriendRepository> repository, qint64 subProfileId, QString code,
                             QString name) {
        std::exception_ptr error;
        try {
            auto adding = repository->addFriend(subProfileId, code, name);
            co_await std::move(adding);
        } catch (...) { error = std::current_exception(); }
        if (gone(page)) co_return;
        page->submitting_ = false;
        // A successful add leaves `errorText_` as it is; only a failure writes it.
        if (error) page->errorText_ = AddFriendPage::failureText(error);
        Q_EMIT page->changed();
        // Emitted last, when `submitting_` is already false and `changed` has told the form so.
        if (!error) Q_EMIT page->added(S::of()->friendRequestSent());
    }
};

AddFriendPage::AddFriendPage(QObject* parent) : QObject(parent) {}

AddFriendPage::~AddFriendPage() = default;

void AddFriendPage::setDependencies(Dependencies dependencies) {
    repository_ = std::move(dependencies.repository);
    subProfiles_ = std::move(dependencies.subProfiles);
}

// Only the ends are trimmed: "  ab 12 " becomes "AB 12", with the inner space kept.
QString AddFriendPage::normalizedCode(const QString& typed) { return typed.trimmed().toUpper(); }

// Rethrows the stored exception to sort it by type. The two refusals have fixed texts; the empty
// catch-all lets any other error fall through to the general text below.
QString AddFriendPage::failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OwnFriendCodeException&) {
        return S::of()->ownFriendCode();
    } catch (const DuplicateFriendCodeException&) { return S::of()->friendAlreadyAdded(); } catch (...) {
    }
    return shownFailureText(QStringLiteral("[Friends] Friend not added"), error);
}

// -1 stands for no viewer, both when the service is absent and when no sub-profile is active.
qint64 AddFriendPage::activeSubProfileId() const {
    return subProfiles_ ? subProfiles_->activeSubProfileId().value_or(-1) : -1;
}

void AddFriendPage::open() {
    // Dependencies set earlier win, and wired ones are taken only if they bring a repository.
    if (!repository_) {
        auto wired = wiredDependencies<AddFriendPage>();
        if (wired.repository) setDependencies(std::move(wired));
    }
    if (!repository_) return;
    loading_ = true;
    // Clearing the old error lets a retry go through `open` again and show loading instead of the
    // failure.
    loadError_.clear();
    Q_EMIT changed();
    launchGuarded(AddFriendPageTasks::loadCode(QPointer(this), repository_, activeSubProfileId()));
}

void AddFriendPage::submit(const QString& code, const QString& name) {
    // A second submit while one is running is ignored, so a double tap sends one request.
    if (submitting_ || !repository_) return;
    const QString normalized = normalizedCode(code);
    const QString trimmedName = name.trimmed();
    // The code is checked before the name, so with both wrong only the code's message shows.
    // Either refusal returns before `submitting_` is set, leaving the form ready for another try.
    if (!FriendCodeGenerator::isValid(normalized)) {
        errorText_ = S::of()->friendCodeInvalid();
        Q_EMIT changed();
        return;
    }
    if (trimmedName.isEmpty()) {
        errorText_ = S::of()->friendName();
        Q_EMIT changed();
        return;
    }
    submitting_ = true;
    Q_EMIT changed();
    launchGuarded(AddFriendPageTasks::add(QPointer(this), repository_, activeSubProfileId(), normalized, trimmedName));
}

// Nothing sets this back, so a closed page stays closed. An add already started still runs to its
// end in the repository; only its result goes unshown.
void AddFriendPage::close() { closed_ = true; }
