/*
 * Tests the reminder service and the local-time text it stores, without any user interface. The
 * fixture's service keeps one JSON list under the "epg_reminders" preference, and the tests work
 * on it from both ends: through the service's methods, or by writing that text directly and
 * watching how it is read. Starting the service makes a first check at once, and later checks come
 * as the fake clock advances. The Paris tests switch the time zone of the whole process while they
 * run, so their local times must be built after the switch.
 */
#include "core/epg/epg_reminder_service.h"
#include "core/epg/local_time_text.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <time.h>

using namespace std::chrono_literals;

// Declared in the global namespace, where QString lives, so that GoogleTest finds it by
// argument-dependent lookup and prints readable text in failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Local time is that zone's while it lives (the C library and Qt read TZ afresh).
class ScopedTimeZone {
public:
    // The initialisers save the old value before the body overwrites it. Calling tzset makes the C
    // library take up the new zone.
    explicit ScopedTimeZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // An unset TZ and an empty one are different settings, so a variable that was absent is
    // removed again rather than put back as empty text.
    ~ScopedTimeZone() {
        if (had_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// Takes an instant in UTC but returns it in local time, so the result depends on the zone in force
// at the call. Use it after creating the ScopedTimeZone.
QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toLocalTime();
}
QDateTime local(int h, int m, int s = 0) { return QDateTime(QDate(2026, 1, 5), QTime(h, m, s)); }

class Reminders : public ::testing::Test {
protected:
    void startRecording() {
        service.start([this](const EpgReminder& r) { fired << r.programTitle; });
    }
    // Moves by the real time elapsed between two instants, not by the difference on the wall
    // clock, so it stays right across a clock change: 02:30 summer time to 02:30 winter time is
    // one hour.
    void advanceTo(const QDateTime& time) { clock->advance(std::chrono::milliseconds(clock->now().msecsTo(time))); }
    // The marker tells a preference that was never written from one holding an empty list, which
    // reads "[]".
    QString stored() const { return prefs->getString("epg_reminders").value_or("<missing>"); }
    QJsonArray storedArray() const { return QJsonDocument::fromJson(stored().toUtf8()).array(); }
    void store(const QJsonArray& records) {
        prefs->setString("epg_reminders", QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)));
    }
    // Builds a stored record by hand, bypassing addReminder, so tests can put in times and shapes
    // the service would not write itself. Its id uses the title, while the service's own ids use
    // the start time.
    static QJsonObject record(const QString& title, const QString& start, const QString& end) {
        return QJsonObject{{"id", "7_" + title}, {"channelId", "7"}, {"channelName", "Arte"}, {"programTitle", title},
                           {"startTime", start}, {"endTime", end},   {"minutesBefore", 5},    {"fired", false}};
    }

    // The ten seconds keep checks off the full minute: a reminder due at 19:55:00 is still waiting
    // at 19:55:09 and fires with the check at 19:55:10.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(local(19, 0, 10));
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    EpgReminderService service{prefs, clock};
    QStringList fired;
};

} // namespace

TEST_F(Reminders, FiresOnceAtTheFirstCheckAfterFiveMinutesBeforeAndGoesAfterTheEnd) {
    runTask(service.addReminder("2", "France 2", "Le Journal", local(20, 0), local(21, 0)));
    EXPECT_TRUE(service.hasReminder("2", local(20, 0)));
    EXPECT_FALSE(service.hasReminder("2", local(20, 1)));
    const QJsonObject saved = storedArray().at(0).toObject();
    // The id is the channel id, an underscore and the start in milliseconds since the epoch. The
    // times are stored as local text with no offset, so reading them back depends on the current
    // zone.
    EXPECT_EQ(saved, (QJsonObject{{"id", "2_" + QString::number(local(20, 0).toMSecsSinceEpoch())},
                                  {"channelId", "2"},
                                  {"channelName", "France 2"},
                                  {"programTitle", "Le Journal"},
                                  {"startTime", "2026-01-05T20:00:00.000"},
                                  {"endTime", "2026-01-05T21:00:00.000"},
                                  {"minutesBefore", 5},
                                  {"fired", false}}));

    startRecording();
    advanceTo(local(19, 55, 9));
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(service.getActiveReminders().size(), 1);
    advanceTo(local(19, 55, 10));
    EXPECT_EQ(fired, QStringList({"Le Journal"}));
    // A fired reminder no longer counts as active, but its record stays in the list, marked as
    // fired, until a check after the programme's end removes it.
    EXPECT_FALSE(service.hasReminder("2", local(20, 0)));
    EXPECT_TRUE(service.getActiveReminders().isEmpty());
    EXPECT_TRUE(storedArray().at(0).toObject().value("fired").toBool());

    advanceTo(local(21, 0, 0));
    EXPECT_EQ(storedArray().size(), 1); // ends at 21:00 sharp: not yet expired
    advanceTo(local(21, 0, 10));
    EXPECT_EQ(stored(), "[]");
    EXPECT_EQ(fired.size(), 1);

    service.stop();
    EXPECT_EQ(clock->activeTimers(), 0);
}

TEST_F(Reminders, OneReminderPerProgrammeAndAFreshOneFiresAgain) {
    runTask(service.addReminder("2", "France 2", "Le Journal", local(20, 0), local(21, 0)));
    // Same channel and same start give the same id, so the second call leaves one record instead
    // of two.
    runTask(service.addReminder("2", "France 2", "Le Journal", local(20, 0), local(21, 0)));
    EXPECT_EQ(storedArray().size(), 1);

    // 19:58 is past the due time of 19:55, so the check inside start() fires without the clock
    // having to advance.
    clock->setNow(local(19, 58));
    startRecording();
    EXPECT_EQ(fired, QStringList({"Le Journal"}));
    // Adding it again replaces the fired record with an unfired one. The reminder is still
    // overdue, so the next check, within 30 seconds, fires it a second time.
    runTask(service.addReminder("2", "France 2", "Le Journal", local(20, 0), local(21, 0)));
    EXPECT_TRUE(service.hasReminder("2", local(20, 0)));
    clock->advance(30s);
    EXPECT_EQ(fired, QStringList({"Le Journal", "Le Journal"}));

    runTask(service.addReminder("3", "TF1", "Météo", local(20, 30), local(20, 40)));
    runTask(service.removeReminder("2_" + QString::number(local(20, 0).toMSecsSinceEpoch())));
    EXPECT_EQ(storedArray().size(), 1);
    EXPECT_TRUE(service.hasReminder("3", local(20, 30)));
}

TEST_F(Reminders, SameStartFiresInListOrderAndActiveOnesSortByStart) {
    // B and A share a start and are added in that order, so a sort by start must keep B first. C
    // is added last but starts earliest.
    runTask(service.addReminder("9", "M6", "B", local(20, 0), local(21, 0)));
    runTask(service.addReminder("1", "TF1", "A", local(20, 0), local(21, 0)));
    runTask(service.addReminder("5", "France 5", "C", local(19, 30), local(20, 0)));
    QStringList active;
    for (const auto& r : service.getActiveReminders()) active << r.programTitle;
    EXPECT_EQ(active, QStringList({"C", "B", "A"}));

    // All three are due by 19:56: C since 19:25, B and A since 19:55. Firing follows the stored
    // list, not the start times. C still fires although its programme began at 19:30, because it
    // has not ended yet.
    clock->setNow(local(19, 56));
    startRecording();
    EXPECT_EQ(fired, QStringList({"B", "A", "C"}));
}

TEST_F(Reminders, StoredListReadsWholeOrNotAtAll) {
    EXPECT_TRUE(service.getActiveReminders().isEmpty()); // no preference at all

    // A missing minutesBefore reads as 5, and null is accepted for the channel name and the fired
    // flag, giving an empty name and an unfired reminder.
    QJsonObject withoutMinutes = record("sans minutes", "2026-01-05T20:00:00.000", "2026-01-05T21:00:00.000");
    withoutMinutes.remove("minutesBefore");
    withoutMinutes.insert("channelName", QJsonValue::Null);
    withoutMinutes.insert("fired", QJsonValue::Null);
    store({withoutMinutes});
    const auto read = service.getActiveReminders();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].minutesBefore, 5);
    EXPECT_EQ(read[0].channelName, "");
    EXPECT_EQ(read[0].fireAt(), local(19, 55));

    struct Case {
        const char* name;
        QByteArray text;
    };
    QJsonObject numericStart = record("bad", "x", "2026-01-05T21:00:00.000");
    numericStart.insert("startTime", 1767639600000.0);
    QJsonObject textMinutes = record("bad", "2026-01-05T20:00:00.000", "2026-01-05T21:00:00.000");
    textMinutes.insert("minutesBefore", "5");
    // Puts a readable record before the bad one. An empty result then shows that a single bad
    // element discards the whole list, the good record included.
    const auto withGood = [&](const QJsonObject& bad) {
        return QJsonDocument(QJsonArray{record("good", "2026-01-05T20:00:00.000", "2026-01-05T21:00:00.000"), bad})
            .toJson(QJsonDocument::Compact);
    };
    const std::vector<Case> unreadable{
        {"start time not a string", withGood(numericStart)},
        {"start time not ISO", withGood(record("bad", "20h00", "2026-01-05T21:00:00.000"))},
        {"minutes as text", withGood(textMinutes)},
        {"element not an object", withGood(QJsonObject{}).replace("{}", "3")},
        {"an object", R"({"0":{}})"},
        {"not JSON", "[{"},
    };
    LogCapture log;
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        prefs->setString("epg_reminders", QString::fromUtf8(c.text));
        EXPECT_TRUE(service.getActiveReminders().isEmpty());
        EXPECT_FALSE(service.hasReminder("7", local(20, 0)));
        service.check();
        EXPECT_EQ(stored(), QString::fromUtf8(c.text)); // a check writes nothing over it
    }
    EXPECT_EQ(log.count("[EPG]"), int(unreadable.size())); // once per stored text, not per read

    // Adding does write over unreadable text: the list starts afresh and holds only the new
    // reminder.
    runTask(service.addReminder("2", "France 2", "Le Journal", local(20, 0), local(21, 0)));
    ASSERT_EQ(storedArray().size(), 1);
    EXPECT_EQ(storedArray().at(0).toObject().value("channelId").toString(), "2");
}

TEST(LocalTimeText, ParisAcrossItsClockChanges) {
    ScopedTimeZone paris("Europe/Paris");
    const auto at = [](int y, int mo, int d, int h, int mi, int sec = 0, int ms = 0) {
        return std::optional<QDateTime>(QDateTime(QDate(y, mo, d), QTime(h, mi, sec, ms), Qt::UTC));
    };
    struct Case {
        const char* text;
        std::optional<QDateTime> instant; // none when the text must not read
    };
    // Text without an offset is read as Paris time, two hours ahead of UTC in summer and one in
    // winter. A bare date means local midnight, so 2025-07-14 is 22:00 UTC the day before. An
    // explicit offset wins over the zone: 21:00 at +05:30 is 15:30 UTC. Impossible dates and hours
    // are refused, not rolled over to the next valid one.
    const std::vector<Case> cases{
        {"2025-10-26T02:30:00.000", at(2025, 10, 26, 0, 30)}, // repeated hour: the first time round
        {"2025-10-26T01:59:59.999", at(2025, 10, 25, 23, 59, 59, 999)},
        {"2025-10-26T03:00:00.000", at(2025, 10, 26, 2, 0)},
        {"2025-03-30T02:30:00.000", at(2025, 3, 30, 1, 30)}, // skipped hour: the offset before it
        {"2025-07-14T21:00:00", at(2025, 7, 14, 19, 0)},
        {"2025-07-14", at(2025, 7, 13, 22, 0)},
        {"2025-07-14T21:00:00.5Z", at(2025, 7, 14, 21, 0, 0, 500)},
        {"2025-07-14T21:00:00+05:30", at(2025, 7, 14, 15, 30)},
        {"+012025-01-01T00:00:00.000", at(12024, 12, 31, 23, 0)},
        {"2025-02-30T10:00:00.000", std::nullopt},
        {"2025-07-14T25:00:00.000", std::nullopt},
        {"14/07/2025 21:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = local_time_text::parse(QString::fromLatin1(c.text));
        // Stops the test on a mismatch, so that once the text has read, the expected instant below
        // is known to exist.
        ASSERT_EQ(read.has_value(), c.instant.has_value());
        if (read) { EXPECT_EQ(read->toMSecsSinceEpoch(), c.instant->toMSecsSinceEpoch()); }
    }

    // Both instants of the repeated hour are written alike; far years keep their sign and six digits.
    EXPECT_EQ(local_time_text::format(utc("2025-10-26T00:30:00.000Z")), "2025-10-26T02:30:00.000");
    EXPECT_EQ(local_time_text::format(utc("2025-10-26T01:30:00.000Z")), "2025-10-26T02:30:00.000");
    // This is 100 million days after the epoch, at midnight UTC, which Paris summer time shows as
    // 02:00.
    const QDateTime far = QDateTime::fromMSecsSinceEpoch(8'640'000'000'000'000LL);
    EXPECT_EQ(local_time_text::format(far), "+275760-09-13T02:00:00.000");
    EXPECT_EQ(local_time_text::parse(local_time_text::format(far)), far);
}

TEST_F(Reminders, ParisReminderInTheRepeatedHourFiresBeforeItsFirstTimeRound) {
    ScopedTimeZone paris("Europe/Paris");
    // 02:20:10 summer time; clocks go back from 03:00 summer time to 02:00 winter time.
    clock->setNow(utc("2025-10-26T00:20:10.000Z"));
    store({record("Nuit", "2025-10-26T02:30:00.000", "2025-10-26T03:30:00.000"),
           record("Après", "2025-10-26T03:10:00.000", "2025-10-26T04:00:00.000")});
    startRecording();
    // 02:30 is taken as summer time, 00:30 UTC, so the reminder is due at 00:25 UTC. Reading it as
    // winter time would delay it by an hour.
    advanceTo(utc("2025-10-26T00:24:59.000Z"));
    EXPECT_TRUE(fired.isEmpty());
    advanceTo(utc("2025-10-26T00:25:10.000Z")); // 02:25:10 summer time
    EXPECT_EQ(fired, QStringList({"Nuit"}));

    // Across the change: 03:10 winter time is 02:10 UTC, so its reminder waits for 03:05 winter time.
    advanceTo(utc("2025-10-26T02:04:59.000Z"));
    EXPECT_EQ(fired, QStringList({"Nuit"}));
    // "Nuit" ends at 03:30 winter time, 02:30 UTC, so its fired record is still first in the list
    // for the check below.
    advanceTo(utc("2025-10-26T02:05:10.000Z"));
    EXPECT_EQ(fired, QStringList({"Nuit", "Après"}));
    // The stored form stays local text, first time round for the repeated hour.
    EXPECT_EQ(storedArray().at(0).toObject().value("startTime").toString(), "2025-10-26T02:30:00.000");
}
