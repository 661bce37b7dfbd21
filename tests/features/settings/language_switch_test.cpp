#include "core/di/service_locator.h"
#include "core/theme/theme_manager.h"
#include "l10n/s.h"
#include "support/quick_whole_app.h"

#include <QQmlEngineExtensionPlugin>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The language chosen in the whole application, as the settings' language picker does.
bool switchTo(const char* language) {
    serviceLocator().get<ThemeManager>()->setLocaleCode(QString::fromLatin1(language));
    return spinUntil([&] { return S::of()->localeName() == QLatin1String(language); });
}

// Items made by a repeater (the statistics' tabs) have no QObject parent: they are found among visual children.
QQuickItem* findVisual(QQuickItem* item, const char* name) {
    if (!item) return nullptr;
    if (item->objectName() == QLatin1String(name)) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findVisual(child, name)) return found;
    return nullptr;
}

// Shown texts with room to spare that still start at the left: in a right-to-left layout each is a row laid
// the wrong way. A text whose content reads right to left, or whose alignment is set, starts at the right.
QStringList leftLaidTexts(QQuickItem* item) {
    QStringList found;
    if (!item || !item->isVisible() || item->width() <= 0) return found;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty() &&
        item->width() > item->property("contentWidth").toReal() + 2 &&
        item->property("effectiveHorizontalAlignment").toInt() == Qt::AlignLeft)
        found << (item->objectName().isEmpty() ? item->property("text").toString() : item->objectName());
    for (QQuickItem* child : item->childItems()) found << leftLaidTexts(child);
    return found;
}

// How far the shown part of an item ends before the right edge of `row`: a text counts its letters, not its
// box. In a right-to-left layout an item that starts its row ends at the row's right edge.
qreal gapAtTheRight(QQuickItem* item, QQuickItem* row) {
    qreal right = item->width();
    if (item->inherits("QQuickText") && item->property("effectiveHorizontalAlignment").toInt() == Qt::AlignLeft)
        right = item->property("contentWidth").toReal();
    return row->mapToScene(QPointF(row->width(), 0)).x() - item->mapToScene(QPointF(right, 0)).x();
}

QString textOf(QQuickItem* item, const char* property) {
    return item ? item->property(property).toString() : QStringLiteral("<none>");
}

// A language changed on a page shows in every text of that page at once, the texts worked out in C++ (counts,
// summaries) as well as the catalogue's own.
TEST(LanguageSwitch, TheSettingsPageReReadsItsTextsAtOnce) {
    WholeApp app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openLiveAsDemo());
    app.router->go("/settings");
    ASSERT_TRUE(spinUntil([&] { return app.shows("settingsScreen"); }));

    const struct {
        const char* item;
        const char* property;
        std::function<QString(const S&)> text;
    } texts[] = {
        {"deviceAutoFilterSubtitle", "text", [](const S& s) { return s.deviceAutoFilterDesc(); }},
        {"hiddenCategoriesSubtitle", "text", [](const S& s) { return s.allCategoriesVisible(); }},
        {"parentalSubtitle", "text", [](const S& s) { return s.parentalDisabled(); }},
        {"section_hiddenCategories", "title", [](const S& s) { return s.hiddenCategories(); }},
        {"settingsDohToggle", "subtitle", [](const S& s) { return s.secureDnsDesc(); }},
    };
    for (const char* language : {"fr", "ar", "en", "fr"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(switchTo(language));
        drainEvents();
        ASSERT_TRUE(app.shows("settingsScreen"));
        const auto s = S::of();
        for (const auto& t : texts) {
            SCOPED_TRACE(t.item);
            EXPECT_EQ(textOf(app.find(t.item), t.property), t.text(*s));
        }
    }
}

// In a right-to-left language every row is laid from the right, texts whose own direction is left-to-right
// (the French greeting, a class title in English, the device page's French labels, an address, the player's
// French settings titles and note, the product name) included.
TEST(LanguageSwitch, RowsFollowTheLayoutDirectionWhateverTheirText) {
    WholeApp app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openLiveAsDemo());
    ASSERT_TRUE(switchTo("ar"));
    const struct {
        const char* route;
        const char* page;
        const char* item;
    } rows[] = {
        {"/home", "homeScreen", "homeGreeting"},
        {"/home", "homeScreen", "homeDate"},
        {"/stats", "statsScreen", "statsProfileTitle"},
        {"/device", "deviceScreen", "infoRowLabel"},
        {"/settings", "settingsScreen", "playerPickerTitle"},
        {"/settings", "settingsScreen", "playerPickerNote"},
        {"/settings", "settingsScreen", "versionTitle"},
        {"/speedtest", "speedTestScreen", "speedTestServerAddress"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        app.router->go(r.route);
        ASSERT_TRUE(spinUntil([&] { return app.shows(r.page); }));
        ASSERT_TRUE(spinUntil([&] { return findVisual(app.page(), r.item) != nullptr; }, std::chrono::seconds(10)));
        EXPECT_EQ(findVisual(app.page(), r.item)->property("effectiveHorizontalAlignment").toInt(),
                  int(Qt::AlignRight));
    }
    // Every row of these pages, not only those above.
    for (const auto& [route, page] : {std::pair{"/settings", "settingsScreen"}, std::pair{"/home", "homeScreen"},
                                      std::pair{"/device", "deviceScreen"}, std::pair{"/stats", "statsScreen"}}) {
        SCOPED_TRACE(route);
        app.router->go(route);
        ASSERT_TRUE(spinUntil([&] { return app.shows(page); }));
        drainEvents();
        EXPECT_EQ(leftLaidTexts(app.page()).join(" | ").toStdString(), "");
    }
    app.router->go("/speedtest");
    ASSERT_TRUE(spinUntil([&] { return app.shows("speedTestScreen"); }));
    ASSERT_TRUE(switchTo("fr"));
    QQuickItem* address = findVisual(app.page(), "speedTestServerAddress");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));

    // Titles and rows narrower than their column start at its right edge, as does an empty field's cursor.
    ASSERT_TRUE(switchTo("ar"));
    app.router->go("/vod");
    ASSERT_TRUE(spinUntil([&] { return app.shows("vodScreen"); }));
    const std::function<QString(QQuickItem*)> firstMovie = [&](QQuickItem* item) -> QString {
        if (item->objectName().startsWith("poster_") && item->isVisible()) return item->objectName().mid(7);
        for (QQuickItem* child : item->childItems())
            if (QString id = firstMovie(child); !id.isEmpty()) return id;
        return {};
    };
    QString movie;
    ASSERT_TRUE(spinUntil([&] { return !(movie = firstMovie(app.page())).isEmpty(); }, std::chrono::seconds(10)));
    app.router->go("/vod/" + movie);
    ASSERT_TRUE(spinUntil([&] { return app.shows("vodDetailScreen"); }));
    ASSERT_TRUE(spinUntil([&] { return findVisual(app.page(), "vodSynopsis") != nullptr; }, std::chrono::seconds(10)));
    drainEvents();
    QQuickItem* column = findVisual(app.page(), "vodSynopsis");
    for (const char* item : {"yourRatingTitle", "thumb-2", "vodSynopsisTitle"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(findVisual(app.page(), item));
        EXPECT_LT(std::abs(gapAtTheRight(findVisual(app.page(), item), column)), 2);
    }
    // A credits line: its label starts the row, and a gap parts it from the value to its left.
    QQuickItem* label = findVisual(app.page(), "detailInfoLabel");
    ASSERT_TRUE(label && label->isVisible());
    QQuickItem* value = findVisual(label->parentItem(), "detailInfoValue");
    ASSERT_TRUE(value);
    EXPECT_LT(std::abs(gapAtTheRight(label, column)), 2);
    EXPECT_GE(label->mapToScene(QPointF(0, 0)).x() - value->mapToScene(QPointF(value->width(), 0)).x(), 3);

    app.router->go("/sub-profiles");
    ASSERT_TRUE(spinUntil([&] { return app.shows("subProfilePickerScreen"); }));
    QMetaObject::invokeMethod(app.page(), "addViewer");
    QQuickItem* avatars = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (avatars = findVisual(app.page(), "editorAvatars")) && avatars->isVisible(); }));
    drainEvents();
    for (const char* item : {"editorNameTitle", "editorAvatarTitle", "editorColorTitle"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(findVisual(app.page(), item));
        EXPECT_LT(std::abs(gapAtTheRight(findVisual(app.page(), item), avatars)), 2);
    }

    app.router->go("/search");
    ASSERT_TRUE(spinUntil([&] { return app.shows("searchScreen"); }));
    drainEvents();
    auto* search = qobject_cast<QQuickItem*>(app.find("searchField")->property("field").value<QObject*>());
    ASSERT_TRUE(search);
    ASSERT_EQ(search->property("text").toString(), "");
    EXPECT_GT(search->property("cursorRectangle").toRectF().x(), search->width() / 2);

    // Signed out, the sheet of the stored profile: its French rows start at the right too.
    ASSERT_TRUE(switchTo("ar"));
    QObject* logout = app.window->findChild<QObject*>("logoutConfirm");
    ASSERT_TRUE(logout);
    QMetaObject::invokeMethod(logout, "clicked");
    ASSERT_TRUE(spinUntil([&] { return app.shows("loginScreen"); }));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (card = findVisual(app.page(), "profileCard0")) && card->isVisible(); }));
    QMetaObject::invokeMethod(card, "activated");
    QObject* sheet = app.page()->findChild<QObject*>("profileMenuSheet");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(leftLaidTexts(sheet->property("contentItem").value<QQuickItem*>()).join(" | ").toStdString(), "");
}

} // namespace
