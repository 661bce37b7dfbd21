/*
 * Drives the models and controllers behind the live screens directly: channel rows, the saved
 * channel order, the mosaic, the category chips and the recognition of held select keys. Pure
 * functions are checked against tables of inputs and results; the stateful classes are changed
 * through their setters and read back through model roles and signal spies. The mosaic and chip
 * fixtures both build on LiveControllerParts, whose preferences and parental control they share
 * with the object under test. Some results arrive through the event loop, so the tests call
 * drainEvents() between a change and its expectation, and the key tests step a fake clock instead
 * of waiting.
 */
#include "core/di/service_locator.h"
#include "core/state/playback_state.h"
#include "core/state/player_args.h"
#include "features/live/presentation/channel_list_model.h"
#include "features/live/presentation/channel_picker_controller.h"
#include "features/live/presentation/mosaic_controller.h"
#include "shared/widgets/category_chip_row.h"
#include "shared/widgets/key_hold.h"
#include "support/hidden_ids.h"

#include "live_screen_support.h"
#include "shared/load_status.h"

#include <QAbstractItemModelTester>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QString lives. Moved into the unnamed namespace below, it would no longer be picked up.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace std::chrono_literals;

// The name may stay empty for tests that compare ids alone. The default category "a" is also the
// id of the mosaic fixture's first category.
Channel channel(const QString& id, const QString& name = {}, const QString& category = QStringLiteral("a")) {
    return liveChannel(id, name, category);
}

QList<Channel> channels(const QStringList& ids) {
    QList<Channel> out;
    for (const QString& id : ids) out << channel(id);
    return out;
}

QStringList idsOf(const QList<Channel>& list) {
    QStringList out;
    for (const Channel& c : list) out << c.id;
    return out;
}

// ---- the rows

TEST(ChannelRows, AFlagOnlyForANameThatNamesACountryAndOnlyWithFlagsOn) {
    ChannelListModel model;
    model.setChannels({channel("1", "TF1 HD"), channel("2", "Xyzzy"), channel("3", "<b>TF1</b> & co")});
    // Reads the model afresh at each call, so the same lambda serves before and after the flags
    // are switched off.
    const auto flag = [&](int row) { return model.data(model.index(row), ChannelListModel::FlagRole).toString(); };
    EXPECT_FALSE(flag(0).isEmpty());
    EXPECT_EQ(flag(1), "");
    EXPECT_EQ(model.data(model.index(2), ChannelListModel::NameRole).toString(), "<b>TF1</b> & co");
    // Created after setChannels(), so it counts what the switch alone emits: one signal for the
    // three rows together, not one per row.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setFlagsEnabled(false);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(flag(0), "");
}

// ---- the organiser

TEST(ChannelPicker, TheSavedOrderComesFirstAndAnUnreadableOneKeepsTheInputOrder) {
    // Ids missing from the stored order follow in input order, and unknown ids are passed over:
    // ["c","a"] leaves "b" for the end. A single element that is not a string discards the whole
    // order, so ["c",1] does not even put "c" first.
    const struct {
        const char* stored; // nullptr: none stored
        QStringList expected;
    } rows[] = {
        {nullptr, {"a", "b", "c"}},
        {R"(["c","a"])", {"c", "a", "b"}},
        {R"(["b","c","b","a"])", {"c", "b", "a"}}, // a repeated id keeps its last position
        {R"(["x","y"])", {"a", "b", "c"}},
        {"not json", {"a", "b", "c"}},
        {R"({"c":0})", {"a", "b", "c"}},
        {R"(["c",1])", {"a", "b", "c"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored ? r.stored : "none");
        // Keeps "nothing stored" (nullopt) apart from a stored text that cannot be read; both have
        // to end in the input order.
        const auto stored = r.stored ? std::optional<QString>(QString::fromUtf8(r.stored)) : std::nullopt;
        EXPECT_EQ(idsOf(ChannelPickerController::ordered(channels({"a", "b", "c"}), stored)), r.expected);
    }
}

TEST(ChannelPicker, MovesEnableSavingAndASaveReplacesTheStoredOrder) {
    auto prefs = std::make_shared<PreferencesStore>();
    // These ids match none of the channels 1, 2, 3 set below, so the picker opens in input order
    // with a stored value still there to be replaced.
    prefs->setString(ChannelPickerController::kOrderKey, R"(["a","b","c"])");
    ChannelPickerController picker;
    picker.setDependencies({prefs});
    // Checks the model's signals and indexes at each change and aborts on an inconsistency, so
    // moves that end in the right order but announce the wrong rows fail too.
    QAbstractItemModelTester tester(picker.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    picker.setChannels(channels({"1", "2", "3"}));
    EXPECT_FALSE(picker.canSave());

    // The second argument is an insertion point counted before the row is taken out: with three
    // rows, 3 means after the last one, so "1" ends up at index 2.
    picker.move(0, 3);
    EXPECT_EQ(picker.ids(), QStringList({"2", "3", "1"}));
    EXPECT_TRUE(picker.canSave());
    picker.move(2, 0);
    EXPECT_EQ(picker.ids(), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(picker.canSave()) << "a move that restores the opening order still counts";

    // [b, a] replaces the stored [a, b, c]: c's place is forgotten.
    picker.setChannels(channels({"a", "b"}));
    EXPECT_EQ(picker.ids(), QStringList({"a", "b"}));
    picker.move(1, 0);
    // Attached after the moves, so the single notice expected below can come from save() alone.
    QSignalSpy notices(&picker, &ChannelPickerController::notice);
    picker.save();
    EXPECT_EQ(prefs->getString(ChannelPickerController::kOrderKey), std::optional<QString>(R"(["b","a"])"));
    EXPECT_FALSE(picker.canSave());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][1].toString(), "success");
    EXPECT_EQ(notices[0][2].toInt(), 1000);

    // Nothing to order: nothing to save.
    picker.setChannels({});
    // With no rows both positions are out of range; the move has to be ignored and must not enable
    // saving.
    picker.move(0, 1);
    EXPECT_FALSE(picker.canSave());
}

// ---- the mosaic

class MosaicTest : public ::testing::Test, protected LiveControllerParts {
protected:
    // Channel 4 is alone in category "b", so the names shown tell which of the two categories is
    // open.
    void SetUp() override {
        attachParentalControl();
        repo->categories = {{"a", "FR Divertissement"}, {"b", "FR Info"}};
        repo->channels = {channel("1", "Sport Plus", "a"), channel("2", "Motorsport TV", "a"),
                          channel("3", "Cuisine", "a"), channel("4", "Info 24", "b")};
    }
    // The controller goes first: its callback writes to this fixture, and the services in the
    // locator must outlive it. settle() then runs the loop before those services are dropped.
    void TearDown() override {
        mosaic.reset();
        settle();
        serviceLocator().reset();
    }
    // The controller is built here and not in SetUp(), so a test can first store preferences, lock
    // categories or set a playback state. Draining the events lets the first load finish before
    // the controller is returned.
    MosaicController& started() {
        auto bloc = makeBloc();
        mosaic = std::make_unique<MosaicController>();
        mosaic->setDependencies({bloc, [this](const QString& id) { events << id; }, playback});
        drainEvents();
        return *mosaic;
    }
    // Reads the model the tiles are drawn from, so the names reflect the open category, the filter
    // and the order shown.
    QStringList names() const {
        QStringList out;
        for (const Channel& c : mosaic->channels()->channels()) out << c.name;
        return out;
    }

    // Members are destroyed in reverse order, which would end events before this controller whose
    // callback appends to it; TearDown() therefore resets it by hand.
    std::unique_ptr<MosaicController> mosaic;
    // Null unless a test sets it before started(), so the other mosaic tests also cover a
    // controller without a playback state.
    std::shared_ptr<PlaybackState> playback;
    QStringList events;
};

TEST_F(MosaicTest, OpeningReportsTheModeAndShowsTheFirstCategoryInColumnsOfTheWidth) {
    auto& m = started();
    EXPECT_EQ(events, QStringList({"mosaic_mode"}));
    ASSERT_EQ(m.status(), LoadStatus::Success);
    EXPECT_EQ(names(), QStringList({"Sport Plus", "Motorsport TV", "Cuisine"}));
    const struct {
        double width;
        int columns;
    } rows[] = {{500, 3}, {800, 4}, {1200, 6}, {1400, 8}};
    // One controller goes through all the widths, so columns() has to follow each change. The
    // table fixes one width per column count, 800 giving 4 for instance, and leaves the exact
    // thresholds open.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.width);
        m.setWindowWidth(r.width);
        EXPECT_EQ(m.columns(), r.columns);
    }
}

TEST_F(MosaicTest, TheNameFilterIgnoresCaseAndAnEmptyOneBringsEveryTileBack) {
    auto& m = started();
    QAbstractItemModelTester tester(m.channels(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setFilterText("SPORT");
    // The match may lie inside a word: "Motorsport TV" stays because it contains "sport".
    EXPECT_EQ(names(), QStringList({"Sport Plus", "Motorsport TV"}));
    m.setFilterText("météo");
    EXPECT_EQ(m.channels()->count(), 0);
    m.setFilterText("");
    EXPECT_EQ(m.channels()->count(), 3);
}

TEST_F(MosaicTest, HealthShowsPerTileAndATapPlaysWithoutCategory) {
    // The record is for channel 2 and carries the fixture clock's current time, so it does not
    // depend on the real date. Channel 1 has no record and therefore reads "unknown".
    prefs->setString(StreamHealthChecker::preferenceKey,
                     QStringLiteral(R"({"2":{"s":1,"t":"%1"}})").arg(clock->now().toString(Qt::ISODateWithMs)));
    // Has to come before started(), which hands the pointer over as it is at that moment.
    playback = std::make_shared<PlaybackState>();
    auto& m = started();
    ChannelListModel* model = m.channels();
    EXPECT_EQ(model->data(model->index(1), ChannelListModel::HealthRole).toString(), "checking");
    EXPECT_EQ(model->data(model->index(0), ChannelListModel::HealthRole).toString(), "unknown");

    // open() returns the arguments as a variant; parsing them back checks that the receiving side
    // can read them. The playback state must hold the same arguments.
    const auto args = PlayerArgs::fromVariant(m.open(0));
    ASSERT_TRUE(args);
    EXPECT_EQ(args->title, "Sport Plus");
    EXPECT_TRUE(args->isLive);
    EXPECT_EQ(args->channelId, std::optional<QString>("1"));
    // Empty although channel 1 belongs to category "a": the mosaic leaves the category out of what
    // it passes on.
    EXPECT_EQ(args->categoryId, "");
    EXPECT_EQ(args->categoryName, "");
    ASSERT_TRUE(playback->currentArgs());
    EXPECT_EQ(*playback->currentArgs(), *args);
    // Row 7 is past the three tiles and gives an invalid variant.
    EXPECT_FALSE(m.open(7).isValid());
}

TEST_F(MosaicTest, LockedCategoriesShowNoChannels) {
    // The lock is in place before started(), so the first load already meets it. With "a" locked,
    // the mosaic opens on "b" and its one channel.
    prefs->setInt("active_profile_id", 1);
    runTask(parental->setLockedCategories({"a"}));
    runTask(parental->setPIN("1234"));
    ASSERT_TRUE(parental->isLocked());
    started();
    EXPECT_EQ(names(), QStringList({"Info 24"}));
}

// ---- the category chips

class ChipsTest : public ::testing::Test, protected LiveControllerParts {
protected:
    void SetUp() override {
        attachParentalControl();
        row.setDependencies({prefs, parental});
        // No QML engine creates this row, so the call an engine makes after setting the initial
        // properties is made by hand.
        row.componentComplete();
    }
    static QList<Category> categories(const QList<QPair<QString, QString>>& list) {
        QList<Category> out;
        for (const auto& [id, name] : list) out << Category{id, name};
        return out;
    }
    // Read through the roles the delegates bind to.
    QStringList labels() {
        // Writes each chip as one short text: "*" for the chip without a category id, the count in
        // brackets, "!" when selected. A selected all chip counting 10 becomes "*(10)!", so one
        // comparison covers order, counts and selection.
        QStringList out;
        CategoryChipModel& model = *row.chips();
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex at = model.index(i);
            const int count = at.data(CategoryChipModel::CountRole).toInt();
            QString label = at.data(CategoryChipModel::CategoryIdRole).isNull()
                                ? "*"
                                : at.data(CategoryChipModel::LabelRole).toString();
            // A negative count means that no number is known, and the brackets are left out; zero
            // would still be shown.
            if (count >= 0) label += QStringLiteral("(%1)").arg(count);
            if (at.data(CategoryChipModel::SelectedRole).toBool()) label += "!";
            out << label;
        }
        return out;
    }

    CategoryChipRow row;
    // Declared after row because it needs row's model to start with, and so that it is destroyed
    // before that model.
    QAbstractItemModelTester tester{row.chips(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ChipsTest, HiddenCategoriesLoseTheirChipButKeepTheirCount) {
    hideCategories(*prefs, {"h"});
    row.setCategories(categories({{"b", "FR Info"}, {"a", "FR Sport"}, {"h", "FR Caché"}}));
    row.setCounts(QVariantMap{{"a", 3}, {"b", 5}, {"h", 2}});
    // The all chip shows 3 + 5 + 2 = 10, including the hidden category, whose own chip is gone.
    EXPECT_EQ(labels(), QStringList({"*(10)!", "FR Info(5)", "FR Sport(3)"}));
    // The row ends with "n catégories masquées" from this count.
    EXPECT_EQ(row.hiddenCount(), 1);
    row.setSelectedId("a");
    EXPECT_EQ(labels(), QStringList({"*(10)", "FR Info(5)", "FR Sport(3)!"}));

    hideCategories(*prefs, {});
    row.setCounts(QVariantMap{{"a", 3}, {"b", 5}});
    // Passed in the opposite order to the first call, yet "FR Info" still leads: the chips follow
    // their names, not the input.
    row.setCategories(categories({{"a", "FR Sport"}, {"b", "FR Info"}}));
    // An invalid variant, not an empty text, selects the all chip.
    row.setSelectedId(QVariant());
    EXPECT_EQ(labels(), QStringList({"*(8)!", "FR Info(5)", "FR Sport(3)"}));
    EXPECT_EQ(row.hiddenCount(), 0);
    // An invalid variant takes the counts away altogether, the total included, instead of setting
    // them to zero.
    row.setCounts(QVariant());
    EXPECT_EQ(labels(), QStringList({"*!", "FR Info", "FR Sport"}));
}

TEST_F(ChipsTest, EveryCategoryHiddenLeavesTheAllChipOrNothingAndSelectsNothing) {
    QSignalSpy firsts(&row, &CategoryChipRow::selectFirst);
    hideCategories(*prefs, {"a", "b"});
    for (const bool showAll : {true, false}) {
        SCOPED_TRACE(showAll);
        row.setShowAll(showAll);
        row.setCategories(categories({{"a", "FR Sport"}, {"b", "FR Info"}}));
        // The request to select a first category is queued, so the zero expected at the end would
        // prove nothing without running the loop here.
        drainEvents();
        EXPECT_EQ(labels(), showAll ? QStringList({"*!"}) : QStringList());
        // Empties the row so that the second pass builds its chips anew.
        row.setCategories({});
    }
    EXPECT_EQ(firsts.size(), 0);
}

TEST_F(ChipsTest, WithoutTheAllChipTheFirstSortedCategoryIsChosenAfterTheFrame) {
    QSignalSpy firsts(&row, &CategoryChipRow::selectFirst);
    row.setShowAll(false);
    row.setCategories(categories({{"u", "UK Sports"}, {"d", "DE Filme"}, {"f", "FR Cinéma"}}));
    EXPECT_EQ(firsts.size(), 0) << "not while the row is being built";
    drainEvents();
    ASSERT_EQ(firsts.size(), 1);
    // "FR Cinéma" is chosen ahead of "DE Filme", so the sorting of chips is not plain alphabetical
    // order.
    EXPECT_EQ(firsts[0][0].toString(), "f");
    // Once a category is selected, no further request may follow, even after the loop has run
    // again.
    row.setSelectedId("f");
    drainEvents();
    EXPECT_EQ(firsts.size(), 1);
}

TEST_F(ChipsTest, LockedChipsGoWhileLockedAndComeBackUnlocked) {
    row.setCategories(categories({{"a", "FR Sport"}, {"b", "FR Adultes"}}));
    row.setCounts(QVariantMap{{"a", 3}, {"b", 5}});
    // The lock arrives after the categories and counts, so the row has to react to it by itself;
    // no setter is called again.
    prefs->setInt("active_profile_id", 1);
    runTask(parental->setLockedCategories({"b"}));
    runTask(parental->setPIN("1234"));
    ASSERT_TRUE(parental->isLocked());
    drainEvents();
    // Unlike a hidden category, a locked one also leaves the total: 3 instead of 3 + 5 = 8.
    EXPECT_EQ(labels(), QStringList({"*(3)!", "FR Sport(3)"}));
    EXPECT_EQ(row.hiddenCount(), 0) << "locked is not hidden";
    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    drainEvents();
    EXPECT_EQ(labels(), QStringList({"*(8)!", "FR Adultes(5)", "FR Sport(3)"}));
}

// Choosing a chip repaints the two chips whose selection changed; new categories replace the rows.
TEST(CategoryChipModelTest, SelectionChangesOnlyTheRowsItMovesAndNewCategoriesReset) {
    CategoryChipModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &CategoryChipModel::countChanged);
    const QList<CategoryChip> chips{
        {std::nullopt, {}, true, 8}, {"a", "FR Sport", false, 3}, {"b", "FR Info", false, 5}};
    model.setChips(chips);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(counts.size(), 1);
    // A QVariant holding nullptr reaches QML as null, whereas an invalid one would arrive as
    // undefined.
    EXPECT_EQ(model.index(0).data(CategoryChipModel::CategoryIdRole), QVariant::fromValue(nullptr));
    EXPECT_EQ(model.index(1).data(CategoryChipModel::CategoryIdRole).toString(), "a");

    model.select(QString("b"));
    // The selection goes from the all chip to "b", so rows 0 and 2 are announced, in that order,
    // and row 1 is not.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changes[1][0].toModelIndex().row(), 2);
    for (const auto& change : changes)
        EXPECT_EQ(change[2].value<QList<int>>(), QList<int>{CategoryChipModel::SelectedRole});
    EXPECT_TRUE(model.index(2).data(CategoryChipModel::SelectedRole).toBool());
    model.select(QString("b"));
    EXPECT_EQ(changes.size(), 2) << "the same choice again changes nothing";

    // The same categories with new counts: updated in place.
    QList<CategoryChip> recounted = model.chips();
    // The copy was taken after select(), so it carries the selection of "b" and this count is its
    // one difference. It therefore yields one more change and no reset.
    recounted[1].count = 4;
    model.setChips(recounted);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(model.index(1).data(CategoryChipModel::CountRole).toInt(), 4);
    EXPECT_EQ(resets.size(), 1);

    // Other category ids cannot be updated in place, so the model resets; countChanged follows
    // because the rows go from three to two.
    model.setChips({{std::nullopt, {}, true, -1}, {"c", "FR Kids", false, -1}});
    EXPECT_EQ(resets.size(), 2);
    EXPECT_EQ(counts.size(), 2);
    EXPECT_EQ(model.index(1).data(CategoryChipModel::LabelRole).toString(), "FR Kids");
    model.setChips({});
    EXPECT_EQ(model.count(), 0);
}

TEST(ChipScrolling, TheWheelMovesWithinTheLimitsAndFocusPlacesAChipAtThirtyPercent) {
    const struct {
        double x, delta, min, max, expected;
    } wheels[] = {
        {300, 50, 0, 300, 300},  // at the right end: ignored
        {300, -50, 0, 300, 250}, // wheel up scrolls left
        {0, -50, 0, 300, 0},     // at the left end
        {280, 50, 0, 300, 300},  // held at the limit
        {0, 50, 0, 0, 0},        // nothing to scroll
    };
    for (const auto& w : wheels) {
        SCOPED_TRACE(w.x + w.delta);
        EXPECT_EQ(CategoryChipRow::wheelTarget(w.x, w.delta, w.min, w.max), w.expected);
    }
    // Right to left, the chips lie at negative positions from the origin (-content width) to 0, the first one
    // at the right, and the row rests at its end; a chip is placed 30 % in from the right.
    const struct {
        // Left to right, the target is chipX minus 30 % of the 400 wide view, held between the two
        // ends: 500 - 120 = 380, while 1900 - 120 = 1780 is cut to 2000 - 400 = 1600.
        double chipX, chipWidth, originX, contentWidth;
        // Right to left, the chip's right edge goes to 280, 30 % in from the right: -560 + 60 -
        // 280 = -780. The resting position is originX + contentWidth - 400, which is -400 for the
        // long row and the short one alike.
        bool rightToLeft;
        double expected;
    } focuses[] = {
        {500, 60, 0, 2000, false, 380},        {50, 60, 0, 2000, false, 0},        // near the start
        {1900, 60, 0, 2000, false, 1600},                                          // near the end
        {100, 60, 0, 300, false, 0},                                               // a short row stays put
        {-560, 60, -2000, 2000, true, -780},   {-60, 60, -2000, 2000, true, -400}, // the first chip: the row at rest
        {-2000, 60, -2000, 2000, true, -2000},                                     // the last one
        {-200, 60, -300, 300, true, -400}, // a short row stays where it rests, not past its chips
    };
    for (const auto& f : focuses) {
        SCOPED_TRACE(testing::Message() << f.chipX << (f.rightToLeft ? " right to left" : ""));
        EXPECT_EQ(CategoryChipRow::focusTarget(f.chipX, f.chipWidth, 400, f.originX, f.contentWidth, f.rightToLeft),
                  f.expected);
    }
}

// ---- held select keys

class KeyHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        activation.setClock(clock);
        activation.attachTo(&item);
        QObject::connect(&activation, &KeyActivation::activated, [this] { ++activations; });
        QObject::connect(&activation, &KeyActivation::held, [this] { ++holds; });
    }
    // sendEvent() delivers before it returns, so the counters can be checked right after a key
    // without running the loop.
    void key(QEvent::Type type, bool repeat = false, int code = Qt::Key_Return) {
        QKeyEvent event(type, code, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(&item, &event);
    }
    void press() { key(QEvent::KeyPress); }
    void release() { key(QEvent::KeyRelease); }
    // What X11 sends while a key stays down: a release and a press, both flagged auto-repeat.
    void x11Repeat() {
        // The auto-repeat flag is what tells this release from the real one; taking it for the end
        // of the press would open the channel while the key is still down.
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QQuickItem item;
    // Declared after item, so it is destroyed while the item it is attached to still exists.
    KeyActivation activation;
    int activations = 0;
    int holds = 0;
};

TEST_F(KeyHoldTest, AShortPressOpensOnReleaseAndAHeldKeyTogglesOnceAndOpensNothing) {
    activation.setHoldInterval(KeyActivation::kHoldMs);
    press();
    // One millisecond short of the hold: the press still counts as short, and nothing opens before
    // the release.
    clock->advance(599ms);
    EXPECT_EQ(activations, 0);
    release();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(holds, 0);

    press();
    clock->advance(300ms);
    x11Repeat();
    // 300 + 300 ms reaches the hold although repeats came in between, so a repeat must not restart
    // the wait.
    clock->advance(300ms);
    EXPECT_EQ(holds, 1);
    // Each round waits another full hold and adds a repeated press without a release. Restarting
    // the wait on any of these would raise the count above one.
    for (int i = 0; i < 5; ++i) {
        x11Repeat();
        key(QEvent::KeyPress, true);
        clock->advance(600ms);
    }
    release();
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(activations, 1);

    // The next short press opens again.
    press();
    release();
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(holds, 1);
}

TEST_F(KeyHoldTest, WithoutAHoldAKeyHeldLongOpensOnceOnRelease) {
    // No hold interval is set here, so even two seconds count as an ordinary press, and the
    // repeated release at the end of them does not open anything by itself.
    press();
    clock->advance(2s);
    x11Repeat();
    release();
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(activations, 1);
    // Other keys pass on.
    key(QEvent::KeyPress, false, Qt::Key_Down);
    key(QEvent::KeyRelease, false, Qt::Key_Down);
    EXPECT_EQ(activations, 1);
}

} // namespace
