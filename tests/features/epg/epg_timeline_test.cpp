/*
 * Tests the programme strip, first as a bare model and then as the QML item drawn in a scene. A
 * fake repository answers from fields the tests set, records what was asked, and can fail or hold
 * an answer back on the same fake clock that times the model's refreshes. Answers arrive through
 * coroutines, so the tests drain the event loop after starting and before reading results. The
 * model tests pass the dependencies in directly, while the scene test registers them in the
 * service locator.
 */
#include "support/qml_harness.h"
#include "features/epg/domain/epg_repository.h"
#include "features/epg/presentation/epg_timeline_model.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

#include <stdexcept>

// Pulls the statically linked QML module into this test program, which the scene below needs for
// its "import Korvalune".
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QDateTime at(int h, int m) { return QDateTime(QDate(2026, 1, 5), QTime(h, m)); }
EpgProgram programme(const QString& title, QDateTime start, QDateTime end) {
    return EpgProgram{"tf1", title, std::nullopt, std::move(start), std::move(end)};
}

// Answers with `next`, or fails while `fail` is set; an answer can be held back on the clock.
class FakeEpgRepository final : public EpgRepository {
public:
    explicit FakeEpgRepository(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {}
    // The request is noted first, so failed ones count too. The answer and the failure flag are
    // copied before the wait: changing `next` or `fail` during a delay affects later requests, not
    // the one under way. The channel id is taken by value because the coroutine may outlive the
    // caller's string.
    QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, int limit) override {
        asked << channelId + "/" + QString::number(limit);
        const auto answer = next;
        const bool failing = fail;
        // With no delay there is no suspension here, and no timer appears on the clock.
        if (delay.count() > 0) co_await clock_->delay(delay);
        if (failing) throw std::runtime_error("réseau");
        co_return answer;
    }
    QStringList asked;
    QList<EpgProgram> next;
    bool fail = false;
    std::chrono::milliseconds delay{0};

private:
    std::shared_ptr<FakeClock> clock_;
};

class EpgTimeline : public ::testing::Test {
protected:
    // The locator is shared by the whole process, so it is emptied on both sides of each test;
    // otherwise the scene test's registrations would reach the next one.
    void SetUp() override { serviceLocator().reset(); }
    void TearDown() override { serviceLocator().reset(); }

    // The channel and the dependencies are set before start(), which sends the first request.
    // Draining the events lets an undelayed answer arrive, so callers can read the model straight
    // away.
    std::unique_ptr<EpgTimelineModel> startedModel() {
        auto model = std::make_unique<EpgTimelineModel>();
        model->setChannelId("tf1");
        model->setDependencies({repository, clock});
        model->start();
        drainEvents();
        return model;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(at(12, 0));
    std::shared_ptr<FakeEpgRepository> repository = std::make_shared<FakeEpgRepository>(clock);
};

} // namespace

TEST_F(EpgTimeline, ChoosesTheCurrentAndNextProgrammes) {
    struct Case {
        const char* name;
        QList<EpgProgram> answer;
        QString current, until;
        double progress;
        QString nextStart, next;
    };
    const auto onNow = programme("Journal", at(11, 30), at(12, 30));
    const auto later = programme("Film", at(13, 0), at(14, 45));
    const auto after = programme("Série", at(14, 45), at(15, 30));
    const auto ended = programme("Matin", at(9, 0), at(11, 0));
    // The clock stands at 12:00. The programme on now becomes the current one wherever it is in
    // the answer; failing that, the first in the list does, even if it is over. The next one is
    // the other entry, unless it merely repeats the current one. Progress runs from 0 to 1: 11:30
    // to 12:30 gives 30 of 60 minutes, 0.5, while a programme ahead gives 0 and an ended one 1.
    // The next start time carries two trailing spaces as a gap before the title.
    const std::vector<Case> cases{
        {"one on now", {onNow}, "Journal", "jusqu'à 12:30", 0.5, "", ""},
        {"both ahead", {later, after}, "Film", "jusqu'à 14:45", 0.0, "14:45  ", "Série"},
        {"twice the same", {later, later}, "Film", "jusqu'à 14:45", 0.0, "", ""},
        {"first one over", {ended, later}, "Matin", "jusqu'à 11:00", 1.0, "13:00  ", "Film"},
        {"the one on now wins", {ended, onNow}, "Journal", "jusqu'à 12:30", 0.5, "09:00  ", "Matin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        repository->next = c.answer;
        const auto model = startedModel();
        EXPECT_TRUE(model->hasProgramme());
        EXPECT_EQ(model->currentTitle(), c.current);
        EXPECT_EQ(model->currentEndText(), c.until);
        EXPECT_DOUBLE_EQ(model->progress(), c.progress);
        EXPECT_EQ(model->hasNext(), !c.next.isEmpty());
        EXPECT_EQ(model->nextStartText(), c.nextStart);
        EXPECT_EQ(model->nextTitle(), c.next);
    }
    repository->next = {};
    EXPECT_FALSE(startedModel()->hasProgramme());
}

TEST_F(EpgTimeline, RefreshesEveryFiveMinutesKeepingTheListOnErrors) {
    repository->next = {programme("Journal", at(11, 30), at(12, 30))};
    const auto model = startedModel();
    // Each entry is the channel id and the limit, so the model asks for two programmes.
    EXPECT_EQ(repository->asked, QStringList({"tf1/2"}));

    model->setChannelId("m6"); // asked for at the next refresh only
    repository->fail = true;
    // The two steps of 299 and 1 seconds show that the refresh comes at 300 seconds and not
    // earlier.
    clock->advance(299s);
    EXPECT_EQ(repository->asked.size(), 1);
    clock->advance(1s);
    EXPECT_EQ(repository->asked, QStringList({"tf1/2", "m6/2"}));
    EXPECT_EQ(model->currentTitle(), "Journal");
    // The clock is now at 12:05, so 35 of the programme's 60 minutes have passed, even though the
    // refresh failed.
    EXPECT_DOUBLE_EQ(model->progress(), 35.0 / 60.0); // read from the clock at each draw

    repository->fail = false;
    // An empty answer that succeeds clears the strip, unlike a failure, which keeps the old list.
    repository->next = {};
    clock->advance(300s);
    EXPECT_EQ(repository->asked.size(), 3);
    EXPECT_FALSE(model->hasProgramme());
    EXPECT_EQ(model->currentTitle(), "");
}

TEST_F(EpgTimeline, AnAnswerAfterTheStripWentIsDropped) {
    repository->next = {programme("Journal", at(11, 30), at(12, 30))};
    repository->delay = 2s;
    auto model = startedModel();
    // One timer is the answer held back for two seconds, the other the next refresh.
    EXPECT_EQ(clock->activeTimers(), 2);
    model.reset();
    EXPECT_EQ(clock->activeTimers(), 1); // the refresh went with the strip
    clock->advance(2s);                  // the answer finds nobody
    // The late answer comes back after the model is destroyed and must neither touch it nor lead
    // to another request.
    EXPECT_EQ(repository->asked.size(), 1);
}

TEST_F(EpgTimeline, ControlsFadingInAndOutSendNoNewRequest) {
    repository->next = {programme("<b>Journal</b> & co", at(11, 30), at(12, 30)),
                        programme("Film", at(12, 30), at(14, 0))};
    // The scene gives the item only a channel id, so the repository and the clock must be
    // registered before it loads.
    serviceLocator().registerSingleton<EpgRepository>(std::static_pointer_cast<EpgRepository>(repository));
    serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Rectangle {
            color: "#203040"
            Item {
                id: controls
                objectName: "controls"
                anchors.fill: parent
                EpgTimeline {
                    channelId: "tf1"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                }
            }
        })",
                            640, 240);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    drainEvents();
    auto* controls = scene.find("controls");
    ASSERT_TRUE(controls);
    // Events are drained after hiding and again after showing, so that each change takes effect by
    // itself and the pair cannot cancel out unseen.
    for (int i = 0; i < 10; ++i) {
        controls->setOpacity(0);
        controls->setVisible(false);
        drainEvents();
        controls->setVisible(true);
        controls->setOpacity(1);
        drainEvents();
    }
    EXPECT_EQ(repository->asked, QStringList({"tf1/2"}));

    auto* strip = scene.find("epgTimeline");
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_GT(strip->height(), 0);
    auto* title = scene.find("epgNowTitle");
    ASSERT_TRUE(title);
    // The tags and the ampersand in the title must come through literally, not as formatting.
    EXPECT_EQ(title->property("text").toString(), "<b>Journal</b> & co");
    EXPECT_EQ(title->property("textFormat").toInt(), 0); // plain text
    EXPECT_EQ(scene.find("epgNowUntil")->property("text").toString(), QString::fromUtf8("jusqu'à 12:30"));
    EXPECT_TRUE(scene.find("epgNextRow")->isVisible());
    EXPECT_EQ(scene.find("epgNextTitle")->property("text").toString(), "Film");
    if (const QString out = qEnvironmentVariable("KRV_GALLERY_DIR"); !out.isEmpty()) {
        QDir().mkpath(out + "/epg");
        scene.window->grabWindow().save(out + "/epg/timeline_strip.png");
    }

    // Once a refresh brings an empty list, the strip hides and its implicit height drops to 0, so
    // it asks for no room in the controls.
    repository->next = {};
    clock->advance(300s);
    drainEvents();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->implicitHeight(), 0);
}
