/*
 * Checks how CollectionsService turns the stored JSON text into collections. A test puts the text
 * under the service's key and calls init through load, then looks at the list, the change signal
 * and the log. Missing optional fields get defaults, while one invalid part leaves the list empty
 * and adds a log line.
 */
#include "core/collections/collections_service.h"
#include "platform/preferences_store.h"

#include "support/fake_clock.h"
#include "support/log_capture.h"

#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class CollectionsTest : public ::testing::Test {
protected:
    // With nullopt the key is not written at all, which differs from storing unusable text.
    // Repeated calls overwrite the text and run init again on the same service.
    void load(const std::optional<QString>& stored) {
        if (stored) prefs.setString(QString::fromLatin1(CollectionsService::kKey), *stored);
        service.init(prefs, clock);
    }

    CollectionsService service;
    PreferencesStore prefs;
    FakeClock clock;
    LogCapture log;
};

} // namespace

TEST_F(CollectionsTest, NoKeyLeavesTheListEmptyWithoutAWord) {
    load(std::nullopt);
    EXPECT_TRUE(service.collections().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CollectionsTest, DefaultsFillWhatIsMissing) {
    int notices = 0;
    // Connected before load, so it sees the signal. Two collections arrive with a single notice.
    QObject::connect(&service, &CollectionsService::collectionsChanged, [&] { ++notices; });
    load(QStringLiteral(R"([
        {"id":"c1","name":"Soirée","items":[{"contentId":"42","title":"Film"},
                                             {"contentId":"s_7","title":"Série","type":"series","posterUrl":"https://p/x.jpg",
                                              "addedAt":"2026-03-01T20:15:00.000Z"}],
         "createdAt":"not a date"},
        {"id":"c2","name":"Vide","emoji":null,"items":null,"createdAt":"2026-01-02T03:04:05"}])"));

    const auto& list = service.collections();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(list[0].emoji, "📁");
    EXPECT_EQ(list[0].createdAt, clock.now()); // no date: the moment of loading
    ASSERT_EQ(list[0].items.size(), 2);
    EXPECT_EQ(list[0].items[0].type, "vod");
    EXPECT_EQ(list[0].items[0].posterUrl, std::nullopt);
    EXPECT_EQ(list[0].items[0].addedAt, std::nullopt);
    EXPECT_EQ(list[0].items[1].type, "series");
    // The trailing Z makes this UTC; the date of the second collection has no zone and is read as
    // local time.
    EXPECT_EQ(list[0].items[1].addedAt, QDateTime(QDate(2026, 3, 1), QTime(20, 15), QTimeZone::utc()));
    EXPECT_EQ(list[1].emoji, "📁");
    EXPECT_TRUE(list[1].items.isEmpty());
    EXPECT_EQ(list[1].createdAt, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(log.lines().isEmpty());

    // Written back with the same keys; an item without a date gets the present time.
    const QJsonObject json = list[0].toJson(clock.now());
    // QJsonObject returns its keys sorted, so this checks which keys exist and not the order they
    // were added in.
    EXPECT_EQ(json.keys(), (QStringList{"createdAt", "emoji", "id", "items", "name"}));
    EXPECT_EQ(UserCollection::fromJson(json, clock.now()).items[0].addedAt, clock.now());
}

// One flaw abandons the whole load.
TEST_F(CollectionsTest, AnyFlawLoadsNothingAndIsLogged) {
    // The first and last rows hold a valid collection before the flawed element, and it must not
    // be kept either.
    const struct {
        const char* name;
        const char* stored;
    } cases[] = {
        {"a collection without name", R"([{"id":"c1","name":"Bon"},{"id":"c2"}])"},
        {"a name that is not a text", R"([{"id":"c1","name":3}])"},
        {"an item without title", R"([{"id":"c1","name":"A","items":[{"contentId":"1"}]}])"},
        {"not JSON", "collections"},
        {"an object", R"({"id":"c1","name":"A"})"},
        {"an element that is no object", R"([{"id":"c1","name":"A"}, 4])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows across the loop, so each case is measured against the count before it.
        const int before = log.count("[Collections] Failed to load: ");
        load(QString::fromUtf8(c.stored));
        EXPECT_TRUE(service.collections().isEmpty());
        EXPECT_EQ(log.count("[Collections] Failed to load: "), before + 1);
    }
}
