/*
 * Drives the guide page through fakes, without QML or a network, and checks its rows, chips,
 * blocks, reminders and the queue of guide requests. open() builds a new page over services that
 * live as long as the fixture, so what a test changes in them is seen by the next opening. Two
 * clocks are in play: the page and the reminders use the fixture's, while held guide answers wait
 * on the one inside FakeGuide. Most work is asynchronous, so drainEvents() comes between an action
 * and the check of its result.
 */
#include "core/epg/epg_reminder_service.h"
#include "core/parental/parental_control.h"
#include "features/epg/domain/epg_repository.h"
#include "features/epg/presentation/epg_guide_layout.h"
#include "features/epg/presentation/epg_guide_page.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "platform/preferences_store.h"

#include "../live/fake_live_repository.h"
#include "support/fake_clock.h"
#include "support/hidden_ids.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QDateTime at(int h, int m, int day = 5) { return QDateTime(QDate(2026, 1, day), QTime(h, m)); }

// The other fields keep their defaults; these tests rely on no more than id, name and category.
Channel channel(const QString& id, const QString& name, const QString& category) {
    Channel c;
    c.id = id;
    c.name = name;
    c.categoryId = category;
    return c;
}

// Answers each channel with its programmes after `delay` on its own clock (so releasing answers does not
// move the page's present time), or fails for the channels in `failing`. Counts what is in flight.
class FakeGuide final : public EpgRepository {
public:
    // The answer and the failure are settled before the wait, so changing answers or failing later
    // does not affect a call already in flight. With a delay of zero the call does not wait on the
    // clock at all.
    QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, int limit) override {
        asked << channelId;
        limits << limit;
        maxInFlight = std::max(maxInFlight, ++inFlight);
        const QList<EpgProgram> answer = answers.value(channelId);
        const bool fails = failing.contains(channelId);
        if (delay.count() > 0) co_await clock->delay(delay);
        // Counted down before the throw, so a failed call gives its place back just as an answered
        // one does.
        --inFlight;
        if (fails) throw std::runtime_error("réseau");
        co_return answer;
    }
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::chrono::milliseconds delay{0};
    QHash<QString, QList<EpgProgram>> answers;
    QSet<QString> failing;
    QStringList asked;
    QList<int> limits;
    int inFlight = 0;
    // The highest number of calls in flight at once since the fake was made; it is not reset
    // between openings.
    int maxInFlight = 0;
};

class EpgGuide : public ::testing::Test {
protected:
    void SetUp() override {
        // parental is declared above secure, so an initializer at its declaration would read
        // secure before it exists. It is therefore built here.
        parental = std::make_shared<ParentalControl>(secure, prefs, clock);
        parental->setIterationsForNewPins(1000);
        live->categories = {{"news", "FR Info"}, {"sport", "FR Sport"}, {"kids", "FR Jeunesse"}};
        // One channel per category, with names already in sorted order, so c1 lands in row 0.
        live->channels = {channel("c1", "Canal Info", "news"), channel("c2", "Sport Plus", "sport"),
                          channel("c3", "Toon", "kids")};
    }
    // Once the page is gone, moving the guide's clock by an hour, far beyond the one-second delays
    // used here, lets calls that are still waiting finish before the fixture is destroyed.
    void TearDown() override {
        page.reset();
        guide->clock->advance(1h);
        drainEvents();
    }

    // Replaces the page of an earlier opening, if there is one; events, asked and the reminders
    // carry over. When it returns, undelayed answers have arrived, while with a delay only the
    // first requests have gone out.
    EpgGuidePage& open() {
        page = std::make_unique<EpgGuidePage>();
        page->setDependencies({guide, reminders, std::make_shared<GetLiveCategoriesUseCase>(live),
                               std::make_shared<GetLiveChannelsUseCase>(live), prefs, clock,
                               [this](const QString& id) { events << id; }, parental});
        page->start();
        drainEvents();
        return *page;
    }
    // A programme of channel c1 shown in row 0.
    QVariantMap blockOf(const QString& title, QDateTime start, QDateTime end) {
        // Replaces the answer for c1 and opens a new page, because programmes already loaded are
        // not asked for again. Without a block it returns an empty map, so the caller's checks
        // fail instead of reading past the end.
        guide->answers["c1"] = {EpgProgram{"c1", title, std::nullopt, std::move(start), std::move(end)}};
        open();
        const QVariantList blocks = page->rows()->data(page->rows()->index(0), EpgGuideRows::BlocksRole).toList();
        return blocks.isEmpty() ? QVariantMap() : blocks.first().toMap();
    }
    QStringList rowIds() const {
        QStringList out;
        for (const auto& r : page->rows()->rows()) out << r.channelId;
        return out;
    }
    // The chips as drawn: "*" for all categories, "!" after the selected one.
    QStringList chipIds() const {
        // For example "*", "news", "sport!" when sport is chosen, so one comparison covers the
        // order of the chips as well as the selection.
        QStringList out;
        for (const CategoryChip& c : page->categories()->chips()) out << c.id.value_or("*") + (c.selected ? "!" : "");
        return out;
    }
    void lock(const QStringList& categories) {
        // A profile that is already active is kept; otherwise 1 is set before the lock is stored.
        if (!prefs->contains("active_profile_id")) prefs->setInt("active_profile_id", 1);
        runTask(parental->setLockedCategories(categories));
        runTask(parental->setPIN("1234"));
        ASSERT_TRUE(parental->isLocked());
    }

    // 14:37 gives a window from 14:00 to 20:00, 360 minutes or 1440 px wide, with the present time
    // at 37 * 4 = 148.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(at(14, 37));
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<FakeLiveRepository> live = std::make_shared<FakeLiveRepository>(clock);
    std::shared_ptr<FakeGuide> guide = std::make_shared<FakeGuide>();
    std::shared_ptr<EpgReminderService> reminders = std::make_shared<EpgReminderService>(prefs, clock);
    QStringList events;
    std::unique_ptr<EpgGuidePage> page;
};

} // namespace

TEST_F(EpgGuide, WindowHeaderAndPresentTimeFollowTheOpeningHour) {
    open();
    EXPECT_EQ(page->windowStart(), at(14, 0));
    EXPECT_EQ(page->hourLabels(), (QStringList{"14:00", "15:00", "16:00", "17:00", "18:00", "19:00"}));
    EXPECT_EQ(page->nowX(), 148);
    EXPECT_EQ(events, QStringList{"epg_reader"}) << "the opening is counted once";
}

TEST_F(EpgGuide, BlocksArePlacedHeldAndDressedByTheirWidth) {
    struct Case {
        const char* name;
        QDateTime start, end;
        int left, width;
        // visible means that the block starts inside the window, tappable that the programme is
        // still to come at 14:37, and showTimes that the block is wide enough for its hours.
        bool visible, tappable, showTimes;
    };
    // Positions are cut to 0 to 1440 px and a width is at least 2. The first case keeps 14:00 to
    // 14:30 of its hour: 30 * 4 = 120. The second starts 330 minutes in, at 1320, and has 120 px
    // left before the end. A block outside the window, or one that ends before it starts, falls
    // back to 2 px. Times are left out at 60 px and shown at 100.
    const std::vector<Case> cases{
        {"straddles the window start", at(13, 30), at(14, 30), 0, 120, true, false, true},
        {"cut at the window end", at(19, 30), at(21, 0), 1320, 120, true, true, true},
        {"ended before the window", at(12, 0), at(13, 0), 0, 2, true, false, false},
        {"starts after the window", at(21, 0), at(22, 0), 1440, 2, false, true, false},
        {"15 minutes", at(15, 0), at(15, 15), 240, 60, true, true, false},
        {"25 minutes", at(15, 0), at(15, 25), 240, 100, true, true, true},
        {"ends before it starts", at(16, 0), at(15, 0), 480, 2, true, true, false},
        {"spans days", at(22, 0, 4), at(2, 0, 6), 0, 1440, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap block = blockOf("Émission", c.start, c.end);
        EXPECT_EQ(block["left"].toInt(), c.left);
        EXPECT_EQ(block["width"].toInt(), c.width);
        EXPECT_EQ(block["visible"].toBool(), c.visible);
        EXPECT_EQ(block["tappable"].toBool(), c.tappable);
        EXPECT_EQ(block["showTimes"].toBool(), c.showTimes);
        EXPECT_EQ(block["title"].toString(), "Émission");
    }
}

TEST_F(EpgGuide, TappingAFutureProgrammeTwiceAddsThenRemovesItsReminder) {
    guide->answers["c1"] = {EpgProgram{"c1", "Playing", std::nullopt, at(14, 0), at(15, 0)},
                            EpgProgram{"c1", "Court", std::nullopt, at(15, 0), at(15, 15)},
                            EpgProgram{"c1", "Long", std::nullopt, at(15, 15), at(15, 40)}};
    open();
    // Attached after the opening, so the counts below cover the notices of the taps alone.
    SignalRecorder notices(page.get(), &EpgGuidePage::notice);
    // Reads the row from the model on each call, so a check sees the state after the latest change
    // and not an old copy.
    const auto block = [&](int i) {
        return page->rows()->data(page->rows()->index(0), EpgGuideRows::BlocksRole).toList().at(i).toMap();
    };

    page->toggleReminder(0, 1);
    drainEvents();
    EXPECT_TRUE(reminders->hasReminder("c1", at(15, 0)));
    EXPECT_TRUE(block(1)["reminder"].toBool());
    EXPECT_TRUE(block(1)["showBell"].toBool()) << "60 px is wide enough for the bell";
    EXPECT_FALSE(block(1)["showTimes"].toBool());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0)[0].toString(), "Rappel ajouté ! \"Court\" à 15:00");
    EXPECT_TRUE(notices.at(0)[1].toBool());

    page->toggleReminder(0, 1);
    drainEvents();
    EXPECT_FALSE(reminders->hasReminder("c1", at(15, 0)));
    EXPECT_FALSE(block(1)["showBell"].toBool());
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.at(1)[0].toString(), "Rappel supprimé pour \"Court\"");
    EXPECT_FALSE(notices.at(1)[1].toBool());

    // Playing now: not tappable, even when a reminder was set for it elsewhere.
    runTask(reminders->addReminder("c1", "Canal Info", "Playing", at(14, 0), at(15, 0)));
    // The reminder was added through the service and not by a tap, so the row is drawn again
    // before it is read.
    page->redraw();
    EXPECT_FALSE(block(0)["tappable"].toBool());
    EXPECT_TRUE(block(0)["now"].toBool());
    // A programme that has begun is refused without a word: its reminder stays and the count of
    // notices remains at 2.
    page->toggleReminder(0, 0);
    drainEvents();
    EXPECT_TRUE(reminders->hasReminder("c1", at(14, 0)));
    EXPECT_EQ(notices.count(), 2);
}

TEST_F(EpgGuide, GoToNowPutsThePresentTimeAHundredPixelsInWithinTheScrollRange) {
    struct Case {
        QDateTime now;
        int maxOffset, offset;
    };
    // The offset is the present time minus 100 px, held between 0 and the largest scroll offset.
    // 14:10 gives 40 - 100, so 0; 14:37 gives 148 - 100 = 48; 19:50 gives 1400 - 100 = 1300, cut
    // to 700.
    for (const auto& c : std::vector<Case>{{at(14, 10), 1000, 0}, {at(14, 37), 1000, 48}, {at(19, 50), 700, 700}}) {
        SCOPED_TRACE(c.now.toString().toStdString());
        EXPECT_EQ(epg_guide::goToNowOffset(at(14, 0), c.now, c.maxOffset), c.offset);
    }
    // Set before the opening, and still in the same hour, so the window starts at 14:00 as above.
    clock->setNow(at(14, 10));
    open();
    EXPECT_EQ(page->goToNowOffset(1000), 0);
}

TEST_F(EpgGuide, AHundredRowsByNameAndGuidesAskedTenAtATimeSixInFlight) {
    live->channels.clear();
    for (int i = 0; i < 150; ++i)
        live->channels << channel(QString("c%1").arg(i, 3, 10, QChar('0')),
                                  QString("Chaîne %1").arg(i, 3, 10, QChar('0')), i % 2 ? "news" : "sport");
    guide->delay = 1s;
    open();
    ASSERT_EQ(page->rows()->rowCount(), 100);
    EXPECT_EQ(rowIds().first(), "c000");
    EXPECT_EQ(rowIds().last(), "c099");
    // Six of the hundred are in flight and the other 94 wait. The guide's clock has not moved, so
    // no answer has come back yet.
    EXPECT_EQ(guide->asked.size(), 6);
    EXPECT_EQ(page->queued(), 94);
    // Each second answers up to six calls and lets the next ones out. The last four of the hundred
    // are answered in round 17, so 20 rounds leave some room and still end the loop if the queue
    // stalls.
    for (int round = 0; round < 20 && page->inFlight() + page->queued() > 0; ++round) {
        guide->clock->advance(1s);
        drainEvents();
    }
    EXPECT_EQ(guide->asked.size(), 100);
    EXPECT_EQ(guide->maxInFlight, 6);
    // A set of one value proves that each of the hundred calls passed the same limit of 10.
    EXPECT_EQ(QSet<int>(guide->limits.cbegin(), guide->limits.cend()), QSet<int>{10});
}

TEST_F(EpgGuide, ACategoryAndBackAsksNoChannelTwice) {
    // Eleven channels: with answers held back, six are in flight and five wait in the queue.
    for (int i = 0; i < 8; ++i) live->channels << channel(QString("n%1").arg(i), QString("Info %1").arg(i), "news");
    QStringList all;
    for (const Channel& c : live->channels) all << c.id;
    all.sort();
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "after the answers" : "while queued or in flight");
        // The fake outlives the page, so the first pass must be wiped from its log before the
        // second one is counted.
        guide->asked.clear();
        guide->delay = answered ? 0ms : 1s;
        open();
        // By name, Sport Plus is tenth of the eleven, after Canal Info and Info 0 to 7. In the
        // held pass it is therefore still queued when its category is chosen, and must not be
        // queued a second time.
        page->selectCategory("sport");
        drainEvents();
        EXPECT_EQ(rowIds(), QStringList{"c2"});
        EXPECT_EQ(page->selectedCategoryId(), "sport");
        page->selectCategory("sport"); // the selected chip again: all categories
        drainEvents();
        EXPECT_EQ(page->selectedCategoryId(), "");
        EXPECT_EQ(rowIds().size(), 11);
        // Eleven calls at six a time need two seconds; the rest is spare, and a repeated request
        // would have time to appear.
        for (int second = 0; second < 5; ++second) {
            guide->clock->advance(1s);
            drainEvents();
        }
        QStringList sorted = guide->asked;
        sorted.sort();
        // Comparing sorted lists finds a channel asked twice as well as one that was never asked.
        EXPECT_EQ(sorted, all);
        EXPECT_EQ(page->programmes().size(), 11);
    }
}

TEST_F(EpgGuide, AFailedChannelStaysEmptyAndIsAskedAgainAfterTheNextCategoryChange) {
    guide->failing = {"c2"};
    guide->answers["c1"] = {EpgProgram{"c1", "Journal", std::nullopt, at(15, 0), at(15, 30)}};
    open();
    // A failure leaves no entry behind, while an answer without programmes leaves an empty one.
    // That difference decides which channels are asked again.
    EXPECT_FALSE(page->programmes().contains("c2"));
    EXPECT_TRUE(page->programmes().contains("c1"));
    EXPECT_EQ(guide->asked.count("c2"), 1);
    guide->failing.clear();
    page->selectCategory("sport");
    drainEvents();
    // Changing category asks again for channels that have no entry: c2 is asked a second time,
    // while c1 has its programmes and stays at one.
    EXPECT_EQ(guide->asked.count("c2"), 2);
    EXPECT_EQ(guide->asked.count("c1"), 1);
    EXPECT_TRUE(page->programmes().contains("c2"));
}

TEST_F(EpgGuide, LockedCategoriesAreLeftOutAndFollowTheLockWhileOpen) {
    // A hidden category is separate from a locked one: entering the PIN below brings sport back,
    // but kids stays out.
    hideCategories(*prefs, {"kids"});
    lock({"sport"});
    guide->answers["c1"] = {EpgProgram{"c1", "Journal", std::nullopt, at(15, 0), at(15, 30)}};
    open();
    EXPECT_EQ(rowIds(), QStringList{"c1"});
    EXPECT_EQ(chipIds(), (QStringList{"*!", "news"}));
    // Both sets go to the channel read together, so excluded channels take up none of the rows.
    EXPECT_EQ(live->pageExclusions.last(), (QSet<QString>{"kids", "sport"}));

    ASSERT_TRUE(runTask(parental->verifyPIN("1234"))); // unlocked while open
    drainEvents();
    EXPECT_EQ(rowIds(), (QStringList{"c1", "c2"}));
    EXPECT_EQ(chipIds(), (QStringList{"*!", "news", "sport"}));
    page->selectCategory("sport");
    // Checked before the events are drained: the chip must change within the call itself, while
    // the rows follow later.
    EXPECT_EQ(chipIds(), (QStringList{"*", "news", "sport!"})) << "at once, before the channels";
    drainEvents();
    EXPECT_EQ(rowIds(), QStringList{"c2"});

    parental->lockSession(); // locked again: the chosen category goes with it
    drainEvents();
    EXPECT_EQ(rowIds(), QStringList{"c1"});
    // A selection that is no longer allowed falls back to all categories; otherwise the guide
    // would be left on a category without a chip.
    EXPECT_EQ(page->selectedCategoryId(), "");
    EXPECT_EQ(chipIds(), (QStringList{"*!", "news"}));
    EXPECT_TRUE(page->programmes().contains("c1")) << "programmes already loaded stay";
}

TEST_F(EpgGuide, LoadingFailuresAndEmptyCatalogue) {
    // This error stays set for all three openings; the channel error and the empty catalogue are
    // added on top of it in turn.
    live->categoriesError = std::make_exception_ptr(std::runtime_error("catégories"));
    open();
    EXPECT_FALSE(page->loading());
    EXPECT_TRUE(page->hasChannels()) << "a category failure leaves only the chips out";
    EXPECT_EQ(chipIds(), QStringList{"*!"});
    EXPECT_EQ(page->rows()->rowCount(), 3);

    // Without channels there is nothing to show, so this failure ends loading with hasChannels()
    // false, the same result as the empty catalogue below.
    live->pageError = std::make_exception_ptr(std::runtime_error("base"));
    open();
    EXPECT_FALSE(page->loading());
    EXPECT_FALSE(page->hasChannels());

    live->pageError = nullptr;
    live->channels.clear();
    open();
    EXPECT_FALSE(page->loading());
    EXPECT_FALSE(page->hasChannels());
    EXPECT_EQ(guide->asked.size(), 3) << "only the first opening had channels to ask for";
}

TEST_F(EpgGuide, RemindersDialogListsByStartAndADeletionReopensIt) {
    open();
    EXPECT_TRUE(page->activeReminders().isEmpty());
    // The later programme is added first, so the order in the list must come from the start times.
    runTask(reminders->addReminder("c2", "Sport Plus", "Match", at(18, 0), at(20, 0)));
    runTask(reminders->addReminder("c1", "Canal Info", "Journal", at(15, 0), at(15, 30)));
    const QVariantList list = page->activeReminders();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toMap()["title"].toString(), "Journal");
    EXPECT_EQ(list[0].toMap()["channelName"].toString(), "Canal Info");
    EXPECT_EQ(list[0].toMap()["startText"].toString(), "15:00");
    EXPECT_EQ(list[1].toMap()["title"].toString(), "Match");

    SignalRecorder reopened(page.get(), &EpgGuidePage::reminderDeleted);
    // The id comes from the list read before the deletion, where entry 0 is Journal at 15:00.
    page->deleteReminder(list[0].toMap()["id"].toString());
    drainEvents();
    // The signal tells the view to show the dialog again, and the list read after it no longer
    // holds the deleted entry.
    EXPECT_EQ(reopened.count(), 1);
    ASSERT_EQ(page->activeReminders().size(), 1);
    EXPECT_EQ(page->activeReminders()[0].toMap()["title"].toString(), "Match");
}

TEST_F(EpgGuide, AnswersAfterClosingAreDroppedAndNothingQueuedIsSent) {
    live->channels.clear();
    for (int i = 0; i < 20; ++i)
        live->channels << channel(QString("c%1").arg(i, 2, 10, QChar('0')), QString("N%1").arg(i, 2, 10, QChar('0')),
                                  "news");
    guide->delay = 1s;
    open();
    EXPECT_EQ(guide->asked.size(), 6);
    page.reset();
    // All six held answers come due after the page is gone. They must neither touch it nor send
    // one of the 14 channels still queued.
    guide->clock->advance(5s);
    drainEvents();
    EXPECT_EQ(guide->asked.size(), 6);
    // Closing counts nothing, so the single event of the opening is still alone.
    EXPECT_EQ(events, QStringList{"epg_reader"});
    open();
    EXPECT_EQ(events, (QStringList{"epg_reader", "epg_reader"})) << "each opening counts";
}
