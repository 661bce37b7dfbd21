/*
 * Drives the parental control section of the settings the way a user would. The section asks for a
 * PIN through a callback, which opens a PinDialogController; the test presses digits or cancels,
 * and the pad's result goes back to the section through a coroutine. The pads and the
 * ParentalControl under test share one FakeClock, so a lockout counts down when a test advances
 * that clock. A test has to wait for a pad to open before typing, and for the section to be idle
 * before it compares section, preferences and secure store.
 */
#include "core/di/service_locator.h"
#include "core/parental/parental_control.h"
#include "features/settings/presentation/parental_control_settings.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <QCoroSignal>

#include <gtest/gtest.h>

namespace {

QList<Category> cats(std::initializer_list<std::pair<const char*, const char*>> list) {
    QList<Category> out;
    for (const auto& [id, name] : list) out.append({QString::fromUtf8(id), QString::fromUtf8(name)});
    return out;
}

// The parameters are taken by value because a coroutine copies them into its frame, where they
// outlive the lambda call that made the task. The counter lets a test prove when loading starts.
QCoro::Task<QList<Category>> give(QList<Category> list, std::shared_ptr<int> calls) {
    ++*calls;
    co_return list;
}

// The throw happens inside a coroutine, so the failure is kept in the task and surfaces where the
// section awaits it, like a failed download, not at the call.
QCoro::Task<QList<Category>> failOr(bool failing, QList<Category> list) {
    if (failing) throw std::runtime_error("offline");
    co_return list;
}

// The PIN pads the section opens, driven by the test as a user would: one open pad at a time.
struct PinPads {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<ParentalControl> parental; // the lockout the pads show
    // Turns null by itself once the pad is deleted, which type() and waitOpen() test for.
    QPointer<PinDialogController> open;
    QStringList titles;

    // Static, with the shared pointer as a parameter, so the suspended coroutine keeps the pads
    // alive itself and does not depend on a this pointer.
    static QCoro::Task<bool> show(std::shared_ptr<PinPads> pads, PinDialogController::Validator validator,
                                  QString subtitle, QString title) {
        auto* pad =
            new PinDialogController(std::move(validator), pads->parental, std::move(subtitle), title, pads->clock);
        pads->titles << title;
        pads->open = pad;
        // Suspends until the pad is accepted or cancelled; the signal's bool becomes the answer
        // the section receives.
        const bool accepted = co_await qCoro(pad, &PinDialogController::finished);
        // The pad has no parent, so it has to be deleted here. Deferring that to the event loop
        // lets code still running in the pad return first.
        pad->deleteLater();
        co_return accepted;
    }

    // The title tells the creation pad from the confirmation pad. The isClosed() test skips a pad
    // that has finished but is not deleted yet.
    bool waitOpen(const QString& title) {
        return spinUntil([&] { return open && !open->isClosed() && open->title() == title; });
    }
    // Types four digits and waits for the validator's answer.
    void type(const char* pin) {
        for (const char* c = pin; *c; ++c) open->pressDigit(*c - '0');
        // The null test comes first, because an accepted PIN can close and delete the pad during
        // the spin.
        spinUntil([&] { return !open || !open->isValidating(); });
    }
};

class ParentalSection : public ::testing::Test {
protected:
    void SetUp() override {
        serviceLocator().reset();
        // A single iteration keeps the PIN hashing quick.
        parental->setIterationsForNewPins(1);
        // Set here and not in PinPads, because ParentalControl is itself built from the clock of
        // the pads.
        pads->parental = parental;
    }

    std::unique_ptr<ParentalControlSettings> makeSection() {
        // Local copies let the lambdas share ownership of the pads and the counter without
        // capturing the fixture.
        auto pads_ = pads;
        auto calls = loads;
        CategorySources sources{[calls] { return give(live, calls); }, [calls] { return give(movies, calls); },
                                [calls] { return give(series, calls); }};
        auto section = std::make_unique<ParentalControlSettings>(
            ParentalControlSettings::Dependencies{sources, parental},
            [pads_](PinDialogController::Validator v, QString sub, QString title) {
                return PinPads::show(pads_, std::move(v), std::move(sub), std::move(title));
            });
        QObject::connect(section.get(), &ParentalControlSettings::notice,
                         [this](const QString& text, const QString& tone) { notices << tone + ":" + text; });
        return section;
    }
    // An accepted PIN can be followed by a load, so both flags must be down. The assertion leaves
    // this helper alone; the calling test goes on with the failure recorded.
    void idle(ParentalControlSettings& section) {
        ASSERT_TRUE(spinUntil([&] { return !section.busy() && !section.loading(); }));
    }
    // Switches on with the same code twice.
    void enableWith(ParentalControlSettings& section, const char* pin) {
        section.requestEnabled(true);
        ASSERT_TRUE(pads->waitOpen(S::of()->createPin()));
        pads->type(pin);
        ASSERT_TRUE(pads->waitOpen(S::of()->confirmPin()));
        pads->type(pin);
        idle(section);
    }
    QStringList names(const ParentalControlSettings& section) {
        QStringList out;
        for (const auto& c : section.categories()) out << c.name;
        return out;
    }

    std::shared_ptr<KeepingSecureStore> store = std::make_shared<KeepingSecureStore>();
    // Locks are the active profile's.
    std::shared_ptr<PreferencesStore> prefs = [] {
        auto store = std::make_shared<PreferencesStore>();
        store->setInt("active_profile_id", 1);
        return store;
    }();
    std::shared_ptr<PinPads> pads = std::make_shared<PinPads>();
    // Has to stay below store, prefs and pads: members are initialised in order of declaration,
    // and this one uses all three.
    std::shared_ptr<ParentalControl> parental = std::make_shared<ParentalControl>(store, prefs, pads->clock);
    std::shared_ptr<int> loads = std::make_shared<int>(0);
    QStringList notices;
    // Id 5 is in both live and movies under different names, so six entries merge into five
    // categories.
    static inline QList<Category> live = cats({{"1", "abc"}, {"2", "Zoo"}, {"5", "Kids FR"}});
    static inline QList<Category> movies = cats({{"3", "zèbre"}, {"5", "Dessins animés"}});
    static inline QList<Category> series = cats({{"4", "été"}});
};

} // namespace

TEST_F(ParentalSection, MergedByIdUnderTheLastNameAndSortedByCodeUnits) {
    // The movies come after the live channels, so id 5 ends up as "Dessins animés" and not "Kids
    // FR". The first letters then sort as D (0x44), Z (0x5A), a (0x61), z (0x7A), é (0xE9).
    const auto merged = ParentalControlSettings::mergeCategories({live, movies, series});
    QStringList got;
    for (const auto& c : merged) got << c.id + "=" + c.name;
    // Capitals before small letters, accented letters after z.
    EXPECT_EQ(got, QStringList({"5=Dessins animés", "2=Zoo", "1=abc", "3=zèbre", "4=été"}));
}

TEST_F(ParentalSection, SetUpWithTwoCodesKeepsConfirmationOpenAndCancelStoresNothing) {
    auto section = makeSection();
    EXPECT_EQ(*loads, 0) << "nothing is loaded before a PIN is set";
    section->requestEnabled(true);
    ASSERT_TRUE(pads->waitOpen(S::of()->createPin()));
    pads->type("1234");
    ASSERT_TRUE(pads->waitOpen(S::of()->confirmPin()));
    // A second code that differs from the first is refused in the same pad, which stays open for
    // another try.
    pads->type("4321");
    EXPECT_FALSE(pads->open->isClosed());
    EXPECT_TRUE(pads->open->errorFlag());
    pads->open->cancel();
    idle(*section);
    EXPECT_FALSE(section->enabled());
    EXPECT_FALSE(parental->isEnabled());
    EXPECT_TRUE(store->values.empty());
    EXPECT_EQ(*loads, 0);
}

TEST_F(ParentalSection, EnablingStoresOnlyAHashLoadsAndAnnounces) {
    auto section = makeSection();
    enableWith(*section, "2580");
    EXPECT_TRUE(section->enabled());
    EXPECT_TRUE(parental->isEnabled());
    ASSERT_EQ(store->values.count("parental_pin_hash"), 1u);
    EXPECT_FALSE(store->values["parental_pin_hash"].contains("2580"));
    // Each value is read both as a string and as a list, since a list of several entries converts
    // to an empty string and would hide its content.
    for (const QString& key : prefs->keys())
        EXPECT_FALSE((prefs->value(key).toString() + prefs->value(key).toStringList().join(",")).contains("2580"));
    // One call for each of the three sources.
    EXPECT_EQ(*loads, 3);
    EXPECT_EQ(names(*section), QStringList({"Dessins animés", "Zoo", "abc", "zèbre", "été"}));
    EXPECT_EQ(notices, QStringList({"success:" + S::of()->parentalControlActivated()}));
    EXPECT_EQ(section->subtitle(), S::of()->parentalEnabled(0));
}

TEST_F(ParentalSection, RefusedPinStoreShowsItsTextAndKeepsTheSwitchOff) {
    // Both pads are still answered; the refusal comes when the hash is to be stored, and the error
    // notice is then the sole one.
    store->persistent = false;
    auto section = makeSection();
    enableWith(*section, "2580");
    EXPECT_FALSE(section->enabled());
    EXPECT_FALSE(parental->isEnabled());
    EXPECT_TRUE(store->values.empty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("error:Le stockage sécurisé")) << notices[0].toStdString();
}

TEST_F(ParentalSection, WrongPinsReachTheLockoutAndCancelKeepsControlOn) {
    auto section = makeSection();
    enableWith(*section, "2580");
    // Locking needs no PIN, so these two locks are in place without a pad. They are what the
    // cancelled switch-off has to leave alone.
    section->toggleCategory("2");
    section->toggleCategory("5");
    idle(*section);

    section->requestEnabled(false);
    ASSERT_TRUE(pads->waitOpen(S::of()->enterPin()));
    // A refused PIN leaves the pad open, so the loop types into the same one until the attempts
    // run out.
    for (int i = 0; i < ParentalControl::kMaxAttemptsBeforeLockout; ++i) pads->type("0000");
    EXPECT_TRUE(pads->open->isCountingDown());
    EXPECT_TRUE(pads->open->errorText().contains("30s")) << pads->open->errorText().toStdString();
    // One second on the shared clock takes the text from 30s to 29s without real waiting.
    pads->clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(pads->open->errorText().contains("29s"));
    pads->open->cancel();
    idle(*section);
    EXPECT_TRUE(section->enabled());
    EXPECT_TRUE(parental->isEnabled());
    EXPECT_EQ(parental->lockedCategoryIds(), QStringList({"2", "5"}));
}

TEST_F(ParentalSection, DisableThenEnableLeavesNothingLocked) {
    auto section = makeSection();
    enableWith(*section, "2580");
    section->toggleCategory("1");
    section->requestEnabled(false);
    ASSERT_TRUE(pads->waitOpen(S::of()->enterPin()));
    pads->type("2580");
    idle(*section);
    EXPECT_FALSE(section->enabled());
    EXPECT_TRUE(section->lockedIds().isEmpty());
    EXPECT_FALSE(store->values.count("parental_pin_hash"));

    // A different code shows that nothing of the first set-up is needed. The locks are then
    // compared both in the section and in ParentalControl.
    enableWith(*section, "1357");
    EXPECT_TRUE(section->enabled());
    EXPECT_TRUE(section->lockedIds().isEmpty());
    EXPECT_TRUE(parental->lockedCategoryIds().isEmpty());
}

TEST_F(ParentalSection, UnreadablePinRefusesEveryEntryWhenTurningOff) {
    // The preference says on while the secure store holds no hash: the state in which the PIN
    // counts as unavailable and no entry can be accepted.
    prefs->setBool("parental_enabled", true);
    prefs->setStringList(ParentalControl::lockedCategoriesKey(1), {"2"});
    ASSERT_TRUE(parental->pinUnavailable());
    auto section = makeSection();
    idle(*section);
    EXPECT_EQ(*loads, 3) << "a section created while on loads at once";
    section->requestEnabled(false);
    ASSERT_TRUE(pads->waitOpen(S::of()->enterPin()));
    pads->type("0000");
    EXPECT_EQ(pads->open->errorText(), ParentalControl::unavailableMessage());
    pads->open->cancel();
    idle(*section);
    EXPECT_TRUE(parental->isEnabled());
    EXPECT_TRUE(section->enabled());
}

TEST_F(ParentalSection, UnlockingAsksThePinWhileLockedLockingDoesNotThenLockNow) {
    auto section = makeSection();
    enableWith(*section, "2580");
    ASSERT_TRUE(parental->isLocked());
    // Drops the creation and confirmation titles, so that the list counts just the pads opened
    // from here on.
    pads->titles.clear();

    section->toggleCategory("2"); // locking: no PIN
    EXPECT_TRUE(pads->titles.isEmpty());
    EXPECT_EQ(parental->lockedCategoryIds(), QStringList({"2"}));

    section->toggleCategory("2"); // unlocking: the PIN first; a cancel keeps the lock
    ASSERT_TRUE(pads->waitOpen(S::of()->enterPin()));
    pads->open->cancel();
    idle(*section);
    EXPECT_EQ(section->lockedIds(), QStringList({"2"}));
    EXPECT_FALSE(section->sessionUnlocked());

    section->toggleCategory("2");
    ASSERT_TRUE(pads->waitOpen(S::of()->enterPin()));
    pads->type("2580");
    idle(*section);
    EXPECT_TRUE(section->lockedIds().isEmpty());
    EXPECT_TRUE(parental->lockedCategoryIds().isEmpty());
    EXPECT_TRUE(section->sessionUnlocked()) << "the accepted PIN unlocked the session: lock now shows";

    // Unlocked: taking a lock off no longer asks.
    section->toggleCategory("1");
    section->toggleCategory("1");
    // The two titles are the cancelled pad and the accepted one; the lock and unlock of category 1
    // added none.
    EXPECT_EQ(pads->titles.size(), 2);

    notices.clear();
    section->lockNow();
    EXPECT_FALSE(section->sessionUnlocked());
    EXPECT_TRUE(parental->isLocked());
    EXPECT_EQ(notices, QStringList({"locked:" + S::of()->sessionLocked()}));
}

TEST_F(ParentalSection, FailedLoadKeepsTheListAndRetries) {
    prefs->setBool("parental_enabled", true);
    // Shared with the source lambda, which reads it at each load, so the test can switch between
    // failure and success on a living section.
    auto failing = std::make_shared<bool>(true);
    auto section = std::make_unique<ParentalControlSettings>(
        ParentalControlSettings::Dependencies{
            CategorySources{[failing]() -> QCoro::Task<QList<Category>> { return failOr(*failing, live); },
                            [] { return failOr(false, movies); }, [] { return failOr(false, series); }},
            parental},
        ParentalControlSettings::PinPrompt{});
    idle(*section);
    EXPECT_TRUE(section->failed());
    // Movies and series did load, yet no row shows: one failing source fails the whole load and no
    // partial list appears.
    EXPECT_EQ(section->rowCount(), 0);
    *failing = false;
    section->retry();
    idle(*section);
    EXPECT_FALSE(section->failed());
    EXPECT_EQ(section->rowCount(), 5);
    *failing = true;
    section->retry();
    idle(*section);
    EXPECT_TRUE(section->failed());
    EXPECT_EQ(section->rowCount(), 5) << "the previous list stays";
}

TEST_F(ParentalSection, StoredDuplicatesCountOnce) {
    prefs->setBool("parental_enabled", true);
    // Three stored entries, two distinct ids: the subtitle has to count 2.
    prefs->setStringList(ParentalControl::lockedCategoriesKey(1), {"2", "2", "3"});
    auto section = makeSection();
    idle(*section);
    EXPECT_EQ(section->lockedIds(), QStringList({"2", "3"}));
    EXPECT_EQ(section->subtitle(), S::of()->parentalEnabled(2));
}
