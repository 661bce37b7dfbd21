/*
 * Checks the controller behind the PIN dialog: digits gather into an entry, the fourth starts a
 * validator, and the answer either finishes the dialog or leaves an error text. The fixture joins
 * the controller to a real ParentalControl, whose count of failures feeds the text and the
 * lockout, and both share one fake clock. Tests press digits, move the clock and read the state,
 * while `results` gathers what `finished` reports.
 */
#include "shared/widgets/pin_dialog_controller.h"

#include "core/parental/parental_control.h"
#include "support/keeping_secure_store.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in the global namespace
// beside QString and not in the unnamed one below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class PinDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before setPIN(), since the setting applies to PINs made afterwards.
        parental->setIterationsForNewPins(1000);
        runTask(parental->setPIN("1234"));
    }

    std::unique_ptr<PinDialogController> dialog(PinDialogController::Validator validator = {}) {
        // The default lambda reads `parental` through the fixture at each call, while the
        // controller is handed the pointer as it is now. A test that replaces `parental` must do
        // so before calling dialog().
        if (!validator) validator = [this](QString pin) { return parental->verifyPIN(pin); };
        auto d =
            std::make_unique<PinDialogController>(std::move(validator), parental, "Entrez le code", "Code PIN", clock);
        QObject::connect(d.get(), &PinDialogController::finished, [this](bool ok) { results.push_back(ok); });
        return d;
    }
    // Types four digits and lets the validation finish.
    void type(PinDialogController& d, const QString& pin) {
        for (QChar c : pin) d.pressDigit(c.digitValue());
        // A failed ASSERT_TRUE in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(spinUntil([&] { return !d.isValidating(); }));
    }
    // Adds failures directly in ParentalControl, to bring the count to a chosen value before a
    // dialog exists.
    void wrongPins(int n) {
        for (int i = 0; i < n; ++i) runTask(parental->verifyPIN("0000"));
    }

    // The order of these members matters: `parental` is built from the three above it.
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<ParentalControl> parental = std::make_shared<ParentalControl>(secure, prefs, clock);
    std::vector<bool> results;
};

TEST_F(PinDialogTest, ValidatorRunsOncePerFourDigitsAndWrongEntriesCount) {
    QStringList seen;
    auto d = dialog([&](QString pin) -> QCoro::Task<bool> {
        seen << pin;
        co_await clock->delay(1s); // still checking when the next key comes
        co_return co_await parental->verifyPIN(pin);
    });
    d->pressDigit(1);
    d->pressDigit(2);
    EXPECT_EQ(d->entryLength(), 2);
    d->pressDelete();
    EXPECT_EQ(d->entryLength(), 1);
    d->pressDigit(9);
    d->pressDigit(9);
    d->pressDigit(9);
    d->pressDigit(7); // a fifth digit is ignored
    EXPECT_EQ(d->entryLength(), 4);
    // Ends the validator's one-second delay. The fifth digit above therefore came while the check
    // was still running.
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return !d->isValidating(); }));
    EXPECT_EQ(seen, QStringList({"1999"}));
    EXPECT_EQ(d->entryLength(), 0);
    EXPECT_TRUE(d->errorFlag());
    EXPECT_EQ(d->errorText(), "PIN incorrect (1/5)");
    d->pressDelete(); // nothing to delete: the red state stays
    EXPECT_TRUE(d->errorFlag());

    // A new entry can be typed straight over the error state, without clearing it first.
    for (QChar c : QString("1234")) d->pressDigit(c.digitValue());
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>({true}));
    EXPECT_TRUE(d->isClosed());
}

TEST_F(PinDialogTest, FifthWrongPinShowsTheCountdownWhichTicksAndEnds) {
    wrongPins(4);
    auto d = dialog();
    // Four failures plus this one make five, which starts the 30-second lockout.
    type(*d, "5555");
    EXPECT_EQ(d->errorText(), "Trop de tentatives. Réessayez dans 30s");
    EXPECT_TRUE(d->isCountingDown());
    clock->advance(1s);
    EXPECT_EQ(d->errorText(), "Trop de tentatives. Réessayez dans 29s");

    // Digits during the lockout restart the display and add nothing.
    clock->advance(500ms);
    d->pressDigit(1);
    EXPECT_EQ(d->entryLength(), 0);
    EXPECT_TRUE(d->errorFlag());
    // 1.5 of the 30 seconds have passed; the 28.5 left are shown as 28.
    EXPECT_EQ(d->errorText(), "Trop de tentatives. Réessayez dans 28s");

    // 29 seconds exceed the 28.5 left, so the lockout ends and the error clears without a key
    // press.
    clock->advance(29s);
    EXPECT_FALSE(d->errorFlag());
    EXPECT_FALSE(d->isCountingDown());

    // The count was not reset by the end of the lockout: the next wrong PIN locks again at once.
    EXPECT_EQ(parental->failedAttempts(), 5);
    type(*d, "5555");
    EXPECT_EQ(d->errorText(), "Trop de tentatives. Réessayez dans 30s");
}

TEST_F(PinDialogTest, LockoutAlsoHoldsForAValidatorOutsideParentalControl) {
    wrongPins(5);
    int calls = 0;
    auto d = dialog([&](QString) -> QCoro::Task<bool> {
        ++calls;
        co_return true;
    });
    EXPECT_FALSE(d->errorFlag()) << "looks normal until the first digit";
    // The lockout is checked before the validator is called, so even a PIN it would accept leaves
    // `calls` at 0 and the dialog unfinished.
    type(*d, "1234");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(d->errorText().startsWith("Trop de tentatives."));
    EXPECT_TRUE(results.empty());
}

TEST_F(PinDialogTest, ConfirmationValidatorShowsTheCurrentCount) {
    auto d = dialog([](QString pin) -> QCoro::Task<bool> { co_return pin == "4321"; });
    type(*d, "1111");
    // This validator compares by itself and records nothing in ParentalControl, so the wrong PIN
    // shows 0 and not 1.
    EXPECT_EQ(d->errorText(), "PIN incorrect (0/5)");
    d->cancel();
    EXPECT_EQ(results, std::vector<bool>({false}));
}

TEST_F(PinDialogTest, UnreadablePinSaysWhy) {
    secure->failing = true;
    // SetUp stored the PIN while the store still worked; the new object has to load it from the
    // failing one.
    parental = std::make_shared<ParentalControl>(secure, prefs, clock); // a restart
    runTask(parental->load());
    auto d = dialog();
    type(*d, "1234");
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(d->errorText(), ParentalControl::unavailableMessage());
}

} // namespace
