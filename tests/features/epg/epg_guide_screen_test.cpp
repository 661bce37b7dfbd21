/*
 * Loads the real guide screen in a QML scene and checks what a viewer would see: hours, the line
 * of the present time, blocks, notices and the reminders dialog. SetUp fills the service container
 * with fakes and real services before the scene is loaded, since the screen takes its services
 * from there. Tests find items by object name, with blocks named by row and position, and trigger
 * their clicked signal directly. The clock stands at 14:37, so positions and texts are fixed.
 */
#include "support/qml_harness.h"
#include "core/epg/epg_reminder_service.h"
#include "features/epg/domain/epg_repository.h"
#include "features/epg/presentation/epg_guide_page.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"

#include "../live/fake_live_repository.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>

#include <gtest/gtest.h>

// The QML module is a static plugin; without this import it would not be linked in and "import
// Korvalune" would fail in the scene.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QDateTime at(int h, int m) { return QDateTime(QDate(2026, 1, 5), QTime(h, m)); }

class OneChannelGuide final : public EpgRepository {
public:
    // Ignores the limit and gives a channel other than c1 an empty list, which is a valid answer
    // and not a failure.
    QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, int) override {
        co_return channelId == "c1" ? programmes : QList<EpgProgram>{};
    }
    // One programme per case: one already running at 14:37, one of 15 minutes that is too narrow
    // for its times, and one of 25 minutes that has room for them.
    QList<EpgProgram> programmes{
        {"c1", "Journal", std::nullopt, at(14, 0), at(15, 0)},
        {"c1", "Météo", std::nullopt, at(15, 0), at(15, 15)},
        {"c1", "Magazine", std::nullopt, at(15, 15), at(15, 40)},
    };
};

// The screen as the route builds it, over the container's services.
class EpgGuideScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        serviceLocator().reset();
        auto& locator = serviceLocator();
        live->categories = {{"news", "FR Info"}};
        Channel c1;
        c1.id = "c1";
        // The markup shows whether a channel name from a catalogue is drawn as plain text.
        c1.name = "Canal <b>Info</b>";
        c1.categoryId = "news";
        live->channels = {c1};
        locator.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        locator.registerSingleton<PreferencesStore>(prefs);
        locator.registerSingleton<EpgRepository>(
            std::static_pointer_cast<EpgRepository>(std::make_shared<OneChannelGuide>()));
        locator.registerSingleton<EpgReminderService>(reminders);
        locator.registerSingleton<GetLiveCategoriesUseCase>(std::make_shared<GetLiveCategoriesUseCase>(live));
        locator.registerSingleton<GetLiveChannelsUseCase>(std::make_shared<GetLiveChannelsUseCase>(live));
        scene = std::make_unique<QmlScene>();
        ASSERT_TRUE(scene->load("import Korvalune\nEpgGuideScreen {}", 1280, 800)) << scene->errors.toStdString();
        // Loading is asynchronous. The third block of row 0 is the last programme of c1, so its
        // presence means that the row is filled.
        ASSERT_TRUE(spinUntil([&] { return find("epgBlock_0_2") != nullptr; }));
    }
    // The scene is destroyed before the container is emptied, and the events it leaves behind run
    // while the services are still registered.
    void TearDown() override {
        scene.reset();
        drainEvents();
        serviceLocator().reset();
    }
    QQuickItem* find(const char* name) const { return scene->find(name); }
    QString text(QQuickItem* item) const { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
    // isVisible() also takes the parents into account, so an item inside a closed dialog counts as
    // not shown.
    bool shown(QQuickItem* item) const { return item && item->isVisible(); }
    void click(const char* name) {
        QQuickItem* item = find(name);
        ASSERT_TRUE(item) << name;
        // Emits the signal without a mouse event, so neither the position of the item nor its
        // enabled state matters. That is why the test of the running programme checks isEnabled()
        // instead of clicking.
        QMetaObject::invokeMethod(item, "clicked");
        drainEvents();
    }
    QQuickItem* child(QQuickItem* parent, const char* name) const { return QmlScene::findVisual(parent, name); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(at(14, 37));
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    // Built from clock and prefs, so it must stay declared after them; live needs the clock in the
    // same way.
    std::shared_ptr<EpgReminderService> reminders = std::make_shared<EpgReminderService>(prefs, clock);
    std::shared_ptr<FakeLiveRepository> live = std::make_shared<FakeLiveRepository>(clock);
    std::unique_ptr<QmlScene> scene;
};

} // namespace

TEST_F(EpgGuideScreenTest, GridShowsHoursPresentTimeAndBlocksByWidth) {
    EXPECT_EQ(text(find("epgHour_0")), "14:00");
    EXPECT_EQ(text(find("epgHour_5")), "19:00");
    ASSERT_TRUE(find("epgHeaderNowLine"));
    // 37 minutes after 14:00 at 4 px a minute: 148. The header and the row each draw their own
    // line and must agree.
    EXPECT_EQ(find("epgHeaderNowLine")->x(), 148);
    ASSERT_TRUE(find("epgRowNowLine"));
    EXPECT_EQ(find("epgRowNowLine")->x(), 148);
    EXPECT_EQ(text(find("epgChannelName")), "Canal <b>Info</b>");
    EXPECT_EQ(find("epgChannelName")->property("textFormat").toInt(), 0) << "plain text";

    QQuickItem* playing = find("epgBlock_0_0");
    QQuickItem* shortOne = find("epgBlock_0_1");
    QQuickItem* longer = find("epgBlock_0_2");
    ASSERT_TRUE(playing && shortOne && longer);
    EXPECT_FALSE(playing->isEnabled()) << "playing now: no tap";
    EXPECT_TRUE(shortOne->isEnabled());
    // 15:00 is 60 minutes into the window, so 60 * 4 = 240 px.
    EXPECT_EQ(shortOne->x(), 240);
    EXPECT_EQ(text(child(shortOne, "epgBlockTitle")), "Météo");
    // 15 minutes are 60 px wide, too narrow for the times; the 25 minutes of the next block give
    // 100 px, which is enough.
    EXPECT_FALSE(shown(child(shortOne, "epgBlockTimes")));
    EXPECT_TRUE(shown(child(longer, "epgBlockTimes")));
    EXPECT_EQ(text(child(longer, "epgBlockTimes")), "15:15 - 15:40");

    click("epgBlock_0_1");
    // Looked up again after the click, because a changed reminder may have rebuilt the row and its
    // items.
    shortOne = find("epgBlock_0_1");
    EXPECT_TRUE(shown(child(shortOne, "epgBlockBell")));
    EXPECT_FALSE(shown(child(shortOne, "epgBlockTimes")));
    EXPECT_TRUE(shown(find("epgNotice")));
    EXPECT_EQ(text(child(find("epgNotice"), "snackText")), "Rappel ajouté ! \"Météo\" à 15:00");
    // The same tap on a programme that has a reminder takes it away again.
    click("epgBlock_0_1");
    EXPECT_EQ(text(child(find("epgNotice"), "snackText")), "Rappel supprimé pour \"Météo\"");
    EXPECT_FALSE(shown(child(find("epgBlock_0_1"), "epgBlockBell")));
}

TEST_F(EpgGuideScreenTest, RemindersDialogEmptyListDeleteAndClose) {
    click("epgRemindersButton");
    QQuickItem* empty = find("epgRemindersEmpty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(shown(empty));
    EXPECT_TRUE(text(empty).startsWith("Aucun rappel actif"));
    click("epgRemindersClose");
    ASSERT_TRUE(spinUntil([&] { return !shown(find("epgRemindersList")) && !shown(find("epgRemindersEmpty")); }));

    // Added with the later start first, so the order checked below cannot come from the order of
    // adding.
    runTask(reminders->addReminder("c1", "Canal Info", "Magazine", at(15, 15), at(15, 40)));
    runTask(reminders->addReminder("c1", "Canal Info", "Météo", at(15, 0), at(15, 15)));
    click("epgRemindersButton");
    ASSERT_TRUE(spinUntil([&] { return shown(find("epgRemindersList")); }));
    QQuickItem* list = find("epgRemindersList");
    ASSERT_TRUE(spinUntil([&] { return list->property("count").toInt() == 2; }));
    QStringList titles;
    for (QQuickItem* item : list->findChildren<QQuickItem*>("epgReminderTitle")) titles << text(item);
    // The rows may not exist yet when the count is right, so the titles are collected anew until
    // both are found. Going from the numbered delete button to its parent ties each title to its
    // place in the list.
    ASSERT_TRUE(spinUntil([&] {
        titles.clear();
        for (int i = 0; i < 2; ++i) {
            QQuickItem* del = find(QByteArray("epgReminderDelete_") + QByteArray::number(i));
            if (del) titles << text(child(del->parentItem(), "epgReminderTitle"));
        }
        return titles.size() == 2;
    }));
    EXPECT_EQ(titles, (QStringList{"Météo", "Magazine"}));

    click("epgReminderDelete_0");
    // Row 0 is Météo at 15:00. After its deletion the list must be showing with Magazine alone,
    // not closed.
    ASSERT_TRUE(spinUntil([&] { return list->property("count").toInt() == 1 && shown(list); }));
    EXPECT_EQ(reminders->getActiveReminders().size(), 1);
    EXPECT_EQ(reminders->getActiveReminders().first().programTitle, "Magazine");
    EXPECT_EQ(text(find("epgRemindersClose")), "Fermer");
    click("epgRemindersClose");
}

// A catalogue whose channels have no guide at all (the demo's) says so above the empty rows; a guide with
// programmes does not.
TEST_F(EpgGuideScreenTest, AGuideWithoutAnyProgrammeSaysSo) {
    // The scene from SetUp has programmes for c1, so the message must be hidden.
    EXPECT_FALSE(shown(find("epgGuideEmpty")));

    Channel other;
    other.id = "c2";
    other.name = "Sans guide";
    other.categoryId = "docs";
    live->categories = {{"news", "FR Info"}, {"docs", "Docs"}};
    // The first channel is kept, so the catalogue as a whole still has a guide while "docs" on its
    // own has none.
    live->channels = {live->channels.first(), other};
    scene = std::make_unique<QmlScene>();
    ASSERT_TRUE(scene->load("import Korvalune\nEpgGuideScreen {}", 1280, 800)) << scene->errors.toStdString();
    ASSERT_TRUE(spinUntil([&] { return find("epgBlock_0_2") != nullptr; }));
    auto* page = find("epgGuideScreen")->property("page").value<EpgGuidePage*>();
    ASSERT_TRUE(page);
    page->selectCategory("docs");
    // c2 gets an empty list from the fake guide. As the one row of this category, it makes the
    // whole view empty.
    ASSERT_TRUE(spinUntil([&] { return page->guideEmpty(); }));
    drainEvents();
    EXPECT_TRUE(shown(find("epgGuideEmpty")));
    EXPECT_EQ(text(find("epgGuideEmpty")), "Aucun programme disponible pour ces chaînes");
    // An empty id stands for all categories and brings c1 with its programmes back.
    page->selectCategory("");
    ASSERT_TRUE(spinUntil([&] { return !page->guideEmpty(); }));
    drainEvents();
    EXPECT_FALSE(shown(find("epgGuideEmpty")));
}
