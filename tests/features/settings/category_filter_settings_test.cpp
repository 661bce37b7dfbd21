/*
 * Tests the settings that hide content: the category picker, the region picker, the device filter
 * switch and the manager that stores hidden ids. The picker tests give the model three in-memory
 * coroutine sources (live, movies, series, which are sections 0, 1 and 2), change the hidden set
 * through the model's commands and read it back as rows, roles or state. The hidden ids leave the
 * model through its confirmed signal. The other controls work on a preferences store, and their
 * tests check what was written there. A load may end on a later event loop turn, so a test waits
 * for it before judging the catalogue.
 */
#include "core/di/service_locator.h"
#include "features/settings/presentation/category_picker_model.h"
#include "features/settings/presentation/device_auto_filter_switch.h"
#include "features/settings/presentation/hidden_category_manager.h"
#include "features/settings/presentation/region_picker.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "support/hidden_ids.h"
#include "support/run_task.h"

#include <QAbstractItemModelTester>
#include <QCoroTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Ids and names go through fromUtf8 because some names hold accents or Arabic letters, which a
// Latin-1 conversion would garble.
QList<Category> cats(std::initializer_list<std::pair<const char*, const char*>> list) {
    QList<Category> out;
    for (const auto& [id, name] : list) out.append({QString::fromUtf8(id), QString::fromUtf8(name)});
    return out;
}

QCoro::Task<QList<Category>> give(QList<Category> list) { co_return list; }
// A load that ends on a later turn of the event loop, and says so.
QCoro::Task<QList<Category>> later(QList<Category> list, std::shared_ptr<bool> done) {
    // The timer suspends the load, so the caller gets control back and can dismiss the dialog
    // while this list is still on its way.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    *done = true;
    co_return list;
}
// The co_return makes this a coroutine even though it is not reached: the exception is then kept
// in the task and thrown to whoever awaits it, instead of escaping from the call itself.
QCoro::Task<QList<Category>> fail() {
    throw std::runtime_error("offline");
    co_return {};
}

// Each lambda owns a copy of its list and builds a new task per call, so a source can be asked
// again.
CategorySources fixed(QList<Category> live, QList<Category> movies, QList<Category> series) {
    return {[live] { return give(live); }, [movies] { return give(movies); }, [series] { return give(series); }};
}

// Live, movies and series of one profile: "7" is in live and in series, under a French and a foreign name.
const QList<Category> kLive =
    cats({{"1", "FR"}, {"2", "France"}, {"7", "TF1 | FR"}, {"3", "تلفزيون"}, {"4", "Sport UK"}});
// "12" has an empty name and "13" has capital accented letters, for the French test and the search
// on names outside ASCII.
const QList<Category> kMovies = cats({{"10", "frAnCe TV"}, {"11", "VOSTFR Films"}, {"12", ""}, {"13", "Cinéma ÉTÉ"}});
const QList<Category> kSeries = cats({{"7", "Netflix US"}, {"20", "Séries FR"}});

// A picker whose load has ended, with a record of what it handed over. The connected lambda holds
// this object's address, so the object has to stay where it was built.
struct OpenPicker {
    CategoryPickerModel model;
    QStringList saved;
    // Tells a confirmed empty list from no confirmation at all; `saved` is empty in both cases.
    bool savedOnce = false;

    explicit OpenPicker(const QStringList& hidden, CategorySources sources = fixed(kLive, kMovies, kSeries)) {
        // The sources have to be in place before open(), which starts the loads. The signal is
        // connected first too, so no confirmation can be missed.
        model.setDependencies({std::move(sources)});
        QObject::connect(&model, &CategoryPickerModel::confirmed, [this](const QStringList& ids) {
            saved = ids;
            savedOnce = true;
        });
        model.open(hidden);
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which GoogleTest
        // does not allow in a constructor.
        EXPECT_TRUE(spinUntil([&] { return !model.loading(); }));
    }
    const CategoryPickerState& state() const { return model.state(); }
    QStringList kinds() const {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r), CategoryPickerModel::KindRole).toString();
        return out;
    }
    // Searches by section instead of by row number, since rows shift when a section opens or a
    // query removes one. A section without a header gives an invalid QVariant, which toInt() would
    // turn into 0.
    QVariant header(int section, int role) const {
        for (int r = 0; r < model.rowCount(); ++r) {
            const auto i = model.index(r);
            if (model.data(i, CategoryPickerModel::KindRole) == "header" &&
                model.data(i, CategoryPickerModel::SectionRole).toInt() == section)
                return model.data(i, role);
        }
        return {};
    }
};

} // namespace

TEST(CategoryPicker, OkWithoutChangesDropsUnknownIdsAndRepeats) {
    // "99" belongs to no current catalogue (another profile, or a category that went away).
    OpenPicker picker({"99", "4", "7", "4", "12"});
    // 5 live + 4 movies + 2 series = 11: "7" counts once in each of its two sections.
    EXPECT_EQ(picker.state().total(), 11);
    picker.model.confirm();
    ASSERT_TRUE(picker.savedOnce);
    // The first occurrence sets the order: "99" is dropped as unknown, and the second "4" as a
    // repeat.
    EXPECT_EQ(picker.saved, QStringList({"4", "7", "12"}));
    // Confirming twice (OK, then the close button) hands over once.
    picker.savedOnce = false;
    picker.model.confirm();
    EXPECT_FALSE(picker.savedOnce);
}

TEST(CategoryPicker, LeavingAnyOtherWaySavesNothing) {
    // Built without OpenPicker, which would wait for the load to end; here the dialog has to go
    // while the live list is still pending.
    CategoryPickerModel model;
    auto loaded = std::make_shared<bool>(false);
    model.setDependencies(
        {{[loaded] { return later(kLive, loaded); }, [] { return give(kMovies); }, [] { return give(kSeries); }}});
    bool saved = false;
    QObject::connect(&model, &CategoryPickerModel::confirmed, [&] { saved = true; });
    model.open({"99"});
    model.dismiss();
    ASSERT_TRUE(spinUntil([&] { return *loaded; }));
    // The flag is set inside the source, before the model gets the list. Draining the events lets
    // the rest of the load run, so a late save or pruning would show below.
    drainEvents();
    EXPECT_FALSE(saved);
    // A load that ends after the dialog went changes nothing (no pruning).
    EXPECT_EQ(model.state().hiddenIds(), QStringList({"99"}));
}

TEST(CategoryPicker, SharedIdTogglesInBothSectionsAndFranceDecidesByLastOccurrence) {
    OpenPicker picker({});
    picker.model.toggleExpanded(0);
    picker.model.toggleExpanded(2);
    // One hidden id lowers both counts, live from 5 to 4 and series from 2 to 1, because the set
    // holds ids and not pairs of section and id.
    picker.model.toggle("7");
    EXPECT_EQ(picker.header(0, CategoryPickerModel::ShownRole).toInt(), 4);
    EXPECT_EQ(picker.header(2, CategoryPickerModel::ShownRole).toInt(), 1);
    picker.model.toggle("7");
    EXPECT_EQ(picker.header(2, CategoryPickerModel::ShownRole).toInt(), 2);

    picker.model.applyFranceFilter();
    // The filter hides what does not read as French. "7" is "TF1 | FR" in live but "Netflix US" in
    // series, and the later section wins, so it ends hidden. "1" is hidden as well, since a bare
    // "FR" does not pass the French test.
    const struct {
        const char* id;
        bool hidden;
    } cases[] = {{"1", true},  {"2", false}, {"3", true},   {"4", true}, {"10", false}, {"11", false},
                 {"12", true}, {"13", true}, {"20", false}, {"7", true}}; // "7": French in live, not in series
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(picker.state().isHidden(c.id), c.hidden);
    }
}

TEST(CategoryPicker, FrenchTestOnNames) {
    // "FR" alone fails while "TF1 | FR" and "Films-FR" pass, so the short mark counts after a
    // separator but not as the whole name. "AFRICA" and "FRISSON" show that the letters inside or
    // at the start of a longer word are not enough.
    const std::pair<const char*, bool> names[] = {
        {"FR", false},        {"France", true},     {"frAnCe TV", true}, {"TF1 | FR", true}, {"VOSTFR Films", true},
        {"|VF Cinéma", true}, {"AFRICA", false},    {"FRANCAIS", false}, {"", false},        {"تلفزيون", false},
        {"Films-FR", true},   {"truefrench", true}, {"Movies VF", true}, {"FRISSON", false}};
    for (const auto& [name, french] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CategoryPickerState::isFrench(QString::fromUtf8(name)), french);
    }
    // The mark sits after 5000 other letters, so a test that read only the beginning of a name
    // would miss it.
    const QString longName = QString(5000, QLatin1Char('x')) + QStringLiteral(" fr");
    EXPECT_TRUE(CategoryPickerState::isFrench(longName));
}

TEST(CategoryPicker, SearchIgnoresCaseAndHidesSectionsWithoutMatch) {
    OpenPicker picker({});
    EXPECT_EQ(picker.kinds(), QStringList({"summary", "header", "header", "header"}));
    picker.model.setQuery("FRANCE");
    EXPECT_EQ(picker.model.query(), "france");
    // Live ("France") and movies ("frAnCe TV") match; series has none and disappears.
    EXPECT_EQ(picker.kinds(), QStringList({"summary", "header", "header"}));
    // With a query the count covers matches only: of the five live names just "France" contains
    // "france".
    EXPECT_EQ(picker.header(0, CategoryPickerModel::CountRole).toInt(), 1);
    EXPECT_EQ(picker.header(2, CategoryPickerModel::CountRole), QVariant());
    // A section that shows again while a query is typed opens.
    picker.model.setQuery("Netflix");
    EXPECT_EQ(picker.kinds(), QStringList({"summary", "header", "actions", "chips"}));
    // Lower-casing has to work beyond ASCII: "ÉTÉ" must find "Cinéma ÉTÉ".
    picker.model.setQuery(QString::fromUtf8("ÉTÉ"));
    EXPECT_EQ(picker.header(1, CategoryPickerModel::CountRole).toInt(), 1);
    picker.model.setQuery("");
    EXPECT_EQ(picker.header(2, CategoryPickerModel::CountRole).toInt(), 2);
}

TEST(CategoryPicker, ChipsAreLaidOutByColumnsWithTheirSelection) {
    OpenPicker picker({"2"});
    picker.model.setColumns(2);
    picker.model.toggleExpanded(0);
    // Five live chips in two columns take three rows, 2 + 2 + 1. With the summary, header and
    // actions at rows 0 to 2, the chips are at rows 3 to 5.
    EXPECT_EQ(picker.kinds(),
              QStringList({"summary", "header", "actions", "chips", "chips", "chips", "header", "header"}));
    const QVariantList first = picker.model.data(picker.model.index(3), CategoryPickerModel::ChipsRole).toList();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].toMap()["name"], "FR");
    // Selected means visible: "1" is not in the hidden set, while "2", the second chip, is.
    EXPECT_TRUE(first[0].toMap()["selected"].toBool());
    EXPECT_FALSE(first[1].toMap()["selected"].toBool());
    EXPECT_EQ(picker.model.data(picker.model.index(5), CategoryPickerModel::ChipsRole).toList().size(), 1);
}

TEST(CategoryPicker, BadgeColourFollowsVisibleCount) {
    OpenPicker picker({});
    // The steps run in order on one picker and build on each other: "shown again" only proves
    // something because the step before hid all five. Green stands for all visible, blue for some,
    // red for none.
    const struct {
        const char* step;
        std::function<void(CategoryPickerModel&)> act;
        const char* badge;
        int shown;
    } steps[] = {
        {"all visible", [](CategoryPickerModel&) {}, "green", 5},
        {"one hidden", [](CategoryPickerModel& m) { m.toggle("1"); }, "blue", 4},
        {"all hidden", [](CategoryPickerModel& m) { m.hideAll(0); }, "red", 0},
        {"shown again", [](CategoryPickerModel& m) { m.showAll(0); }, "green", 5},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act(picker.model);
        EXPECT_EQ(picker.header(0, CategoryPickerModel::BadgeRole).toString(), s.badge);
        EXPECT_EQ(picker.header(0, CategoryPickerModel::ShownRole).toInt(), s.shown);
        EXPECT_EQ(picker.header(0, CategoryPickerModel::CountRole).toInt(), 5);
    }
}

TEST(CategoryPicker, BulkButtonsUnderAQueryTouchOnlyTheMatches) {
    OpenPicker picker({"1", "4"});
    picker.model.setQuery("fr");
    picker.model.showAll(0); // live matches: "FR", "France", "TF1 | FR"
    // "4" is "Sport UK", which does not match "fr", so it stays hidden although its section was
    // just shown in bulk.
    EXPECT_EQ(picker.state().hiddenIds(), QStringList({"4"}));
    picker.model.hideAll(1); // movies matches: "frAnCe TV", "VOSTFR Films"
    EXPECT_EQ(picker.state().hiddenIds(), QStringList({"4", "10", "11"}));
    // Unlike the bulk buttons, reset ignores the query: it also frees "4", which does not match.
    picker.model.reset();
    EXPECT_EQ(picker.state().hiddenCount(), 0);
}

TEST(CategoryPicker, FailedLoadKeepsTheSetAndStillSaves) {
    // One failing source fails the whole load: the live and series lists arrive, yet the total is
    // 0 and an error row replaces the sections.
    const CategorySources failing{[] { return give(kLive); }, [] { return fail(); }, [] { return give(kSeries); }};
    OpenPicker picker({"99", "1"}, failing);
    EXPECT_TRUE(picker.model.failed());
    EXPECT_EQ(picker.model.total(), 0);
    EXPECT_EQ(picker.kinds(), QStringList({"summary", "error"}));
    // Without a catalogue no id can be called unknown, so "99" is kept. Pruning here would lose
    // the user's choices whenever the network is down.
    EXPECT_EQ(picker.state().hiddenIds(), QStringList({"99", "1"}));
    // With no names to judge, the French filter leaves the set as it was.
    picker.model.applyFranceFilter();
    EXPECT_EQ(picker.state().hiddenCount(), 2);
    picker.model.reset();
    picker.model.confirm();
    ASSERT_TRUE(picker.savedOnce);
    EXPECT_TRUE(picker.saved.isEmpty());
}

TEST(CategoryPicker, RetryAfterAFailedLoad) {
    // The counter is shared because the sources are copied into the picker: each copy of the
    // lambda must see the same number of attempts. Only the first live load fails.
    auto attempts = std::make_shared<int>(0);
    const CategorySources flaky{[attempts] { return ++*attempts == 1 ? fail() : give(kLive); },
                                [] { return give(kMovies); }, [] { return give(kSeries); }};
    OpenPicker picker({"99"}, flaky);
    ASSERT_TRUE(picker.model.failed());
    picker.model.retry();
    ASSERT_TRUE(spinUntil([&] { return !picker.model.loading(); }));
    EXPECT_FALSE(picker.model.failed());
    EXPECT_EQ(picker.model.total(), 11);
    // The successful retry prunes what the failed load had kept: "99" is not in the catalogue.
    EXPECT_EQ(picker.state().hiddenCount(), 0);
}

class FilterControls : public ::testing::Test {
protected:
    // The service locator is global to the process, so it is emptied before each test to keep one
    // test's services out of the next.
    void SetUp() override { serviceLocator().reset(); }
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
};

TEST_F(FilterControls, RegionsToggleInOrderAndDeselectingAllStoresAnEmptyList) {
    RegionPicker absent(prefs);
    // Checks the model's consistency at each change it signals and aborts on a breach. It is
    // declared after the picker, so it goes before the model it watches.
    QAbstractItemModelTester tester(absent.regions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(absent.selected(), QStringList({"FR"}));
    const GadgetListModel& regions = *absent.regions();
    ASSERT_EQ(regions.count(), 15);
    EXPECT_EQ(regions.at<RegionChoice>(5).chipText, QString::fromUtf8("AR · العربية"));
    EXPECT_TRUE(regions.at<RegionChoice>(0).selected);

    // A tap changes its own chip only.
    QSignalSpy changedRows(absent.regions(), &QAbstractItemModel::dataChanged);
    absent.toggle("DE");
    ASSERT_EQ(changedRows.count(), 1);
    EXPECT_EQ(regions.at<RegionChoice>(changedRows.at(0).at(0).toModelIndex().row()).code, "DE");
    absent.toggle("EN");
    EXPECT_EQ(prefs->getStringList("preferred_regions"), QStringList({"FR", "DE", "EN"}));
    for (const char* code : {"FR", "DE", "EN"}) absent.toggle(code);
    // The key now holds an empty list, which differs from having no key: an absent key selects
    // "FR", as the first picker showed.
    EXPECT_EQ(prefs->getStringList("preferred_regions"), QStringList());

    prefs->setStringList("preferred_regions", {"IT", "IT", "ES"});
    RegionPicker stored(prefs);
    EXPECT_EQ(stored.selected(), QStringList({"IT", "ES"}));
}

TEST_F(FilterControls, DeviceSwitchSubtitleAndTurningOff) {
    {
        DeviceAutoFilterSwitch noIds(prefs);
        EXPECT_TRUE(noIds.enabled());
        EXPECT_EQ(noIds.subtitle(), S::of()->deviceAutoFilterDesc());
        hideCategories(*prefs, {"1", "2"});
        // No ids were recorded as hidden by the device filter, so turning it off must leave the
        // user's own hidden ids alone.
        noIds.setEnabled(false);
        EXPECT_EQ(hiddenCategories(*prefs), QStringList({"1", "2"}));
        EXPECT_EQ(prefs->getBool("device_auto_filter_enabled"), false);
    }
    prefs->setBool("device_auto_filter_enabled", true);
    prefs->setStringList("device_auto_hidden_ids", {"2", "3"});
    hideCategories(*prefs, {"1", "2", "3"});
    DeviceAutoFilterSwitch withIds(prefs);
    EXPECT_EQ(withIds.subtitle(), S::of()->deviceAutoFilterActive(2));
    withIds.setEnabled(false);
    EXPECT_FALSE(withIds.enabled());
    // Turning off takes the recorded ids out of the hidden set: {"1", "2", "3"} without {"2", "3"}
    // leaves "1". The record itself is removed, not just emptied.
    EXPECT_EQ(hiddenCategories(*prefs), QStringList({"1"}));
    EXPECT_FALSE(prefs->getStringList("device_auto_hidden_ids").has_value());
    EXPECT_EQ(withIds.subtitle(), S::of()->deviceAutoFilterDesc());
}

TEST_F(FilterControls, ManagerCountsAndSavesTheDialogsSet) {
    hideCategories(*prefs, {"5", "5", "6"});
    HiddenCategoryManager manager(prefs);
    EXPECT_EQ(manager.hiddenIds(), QStringList({"5", "6"}));
    EXPECT_EQ(manager.subtitle(), S::of()->hiddenCategoriesCount(2));
    manager.save({});
    EXPECT_EQ(manager.subtitle(), S::of()->allCategoriesVisible());
    EXPECT_EQ(hiddenCategories(*prefs), QStringList());

    // Each profile counts its own list; the dialog's set goes to the profile it was read from, even when
    // another one became active meanwhile.
    HiddenCategories::setIds(*prefs, 2, {"5"});
    prefs->setInt("active_profile_id", 2);
    HiddenCategoryManager second(prefs);
    EXPECT_EQ(second.hiddenIds(), QStringList{"5"});
    // The manager read its list while profile 2 was active, so save() still writes to profile 2
    // after this change, and profile 1 keeps its empty list.
    prefs->setInt("active_profile_id", 1);
    second.save({"5", "8"});
    EXPECT_EQ(HiddenCategories::ids(*prefs, 2), QStringList({"5", "8"}));
    EXPECT_EQ(hiddenCategories(*prefs), QStringList());
}
