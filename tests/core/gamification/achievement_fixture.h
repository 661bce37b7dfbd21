#pragma once

#include "game_fixture.h"

#include "core/gamification/achievement_notifier.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/achievements_catalog.h"

#include <QJsonDocument>
#include <QJsonObject>

inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(", ").toStdString() << ']'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.typeName() << ' '
        << QJsonDocument::fromVariant(QVariantList{v}).toJson(QJsonDocument::Compact).toStdString();
}

// The tracker over the game services of GameTest, queuing in its own notifier. The day starts on a
// Wednesday at 10:00, an hour that lights none of the time-of-day achievements.
class AchievementTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        at(QDate(2026, 1, 14), QTime(10, 0));
        notifier = std::make_shared<AchievementNotifier>();
        makeTracker();
    }
    void TearDown() override {
        drainEvents();
        tracker.reset();
        GameTest::TearDown();
    }

    void makeTracker() {
        tracker = std::make_shared<AchievementTracker>(prefs, db, stats, clock, [n = notifier] { return n; });
    }

    // The ids waiting in the notifier, oldest first (the queue is emptied).
    QStringList drainQueue() {
        QStringList ids;
        while (notifier->hasPending()) ids << notifier->dequeue().value<Achievement>().id;
        return ids;
    }
    static QStringList idsOf(const QList<Achievement>& list) {
        QStringList ids;
        for (const auto& a : list) ids << a.id;
        return ids;
    }
    AchievementProgress progressOf(const QString& id) {
        for (const auto& p : runTask(tracker->getAllProgress()))
            if (p.achievement->id == id) return p;
        ADD_FAILURE() << "no entry " << id.toStdString();
        return {};
    }
    QJsonObject object(const QString& key) {
        return QJsonDocument::fromJson(prefs->getString(key).value_or("").toUtf8()).object();
    }
    void setObject(const QString& key, const QJsonObject& value) {
        prefs->setString(key, QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)));
    }
    void setCounter(const QString& id, int value) {
        QJsonObject counters = object(AchievementTracker::kProgress);
        counters.insert(id, value);
        setObject(AchievementTracker::kProgress, counters);
    }
    // A score operation at a moment past the reuse of the previous result.
    void later() { clock->setNow(clock->now().addSecs(11)); }

    std::shared_ptr<AchievementNotifier> notifier;
    std::shared_ptr<AchievementTracker> tracker;
};
