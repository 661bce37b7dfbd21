/*
 * Pictures a poster catalogue in its various states, with one template serving both films and
 * series through `Twin`. The controller's factory is replaced by one that looks at a local
 * `source` variable: a shot sets the source, leaves the page and comes back, and the controller
 * made on return has the data wanted. Covers come from a local HTTP server whose pictures can be
 * made again from their path, which lets the blurred grid be compared by colour with the poster it
 * should show. The helpers before the template measure colours and tell when covers have finished
 * loading.
 */
#pragma once

#include "gallery_poster.h"
#include "gallery_view.h"
#include "../features/vod/fake_catalogue_repository.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/tmdb/spoiler_guard.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"
#include "support/test_http_server.h"
#include "shared/load_status.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace catalogue_gallery {

// The mean colour of a part of a picture, the part given as fractions of `whole` (in the picture's pixels).
inline QColor meanColour(const QImage& picture, const QRectF& whole, const QRectF& part) {
    // Fractions become pixels, are rounded outwards and clipped to the picture. With `whole` at
    // (10, 20) sized 200 x 300, the part (0.2, 0.22, 0.6, 0.33) starts at (50, 86) and measures
    // 120 x 99.
    const QRect area = QRectF(whole.x() + part.x() * whole.width(), whole.y() + part.y() * whole.height(),
                              part.width() * whole.width(), part.height() * whole.height())
                           .toAlignedRect() &
                       picture.rect();
    double r = 0, g = 0, b = 0;
    // QRect's bottom() and right() are the last pixels inside it, hence `<=`.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    // At least 1, so a part wholly outside the picture gives black instead of a division by zero.
    const double n = std::max(1, area.width() * area.height());
    return QColor(int(r / n), int(g / n), int(b / n));
}

// Sum of the three channel differences, from 0 to 765: (200, 100, 50) against (190, 110, 55) gives
// 10 + 10 + 5 = 25.
inline int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether every cover on show has its picture (or its placeholder).
inline bool coversSettled(QQuickItem* item) {
    // Hidden branches count as settled, as their covers are not in the picture.
    if (!item || !item->isVisible()) return true;
    if (item->objectName() == QLatin1String("posterCover")) {
        const QString state = item->property("state_").toString();
        return state == QLatin1String("ready") || state == QLatin1String("placeholder");
    }
    for (QQuickItem* child : item->childItems())
        if (!coversSettled(child)) return false;
    // Also the answer when there is no cover at all, so call it once the cards exist.
    return true;
}

} // namespace catalogue_gallery

// A poster catalogue ("/vod" or "/series") in demo mode in the theme of this run, at the three sizes:
// loaded, sorted by rating, searched for "in"; over a catalogue that never answers, fails or is empty, the
// loading, error and empty views; and over a catalogue with covers, the anti-spoiler grid, whose first
// card must keep its poster's colour through the blur. `Twin` names the controller, its fake and its use
// cases. KRV_GALLERY_LOCALE runs it in that language.
template <class Twin>
void shootCatalogue(const QString& route) {
    using namespace catalogue_gallery;
    // The picture is made from its path alone, so the colour check further down can make cover 0
    // again without asking the server.
    TestHttpServer covers;
    for (int i = 0; i < 8; ++i) {
        const QString path = QStringLiteral("/covers/%1.png").arg(i);
        covers.route("GET", path, TestResponse::text(galleryPoster(path), 200, "image/png"));
    }
    ASSERT_TRUE(covers.listen());

    GalleryApp app;
    const QString locale = qEnvironmentVariable("KRV_GALLERY_LOCALE");
    // Stored before the window opens, so that the interface starts in that language.
    if (!locale.isEmpty()) app.prefs->setString("app_locale", locale);
    // A run in another language gets its own folder, such as "dark-fr", and does not overwrite the
    // plain theme's pictures.
    const QString label = locale.isEmpty() ? app.theme : app.theme + "-" + locale;
    const qint64 demo = seedDemoProfile(*serviceLocator().get<AppDatabase>(), *app.prefs);

    // Read when a controller is made, so a change shows at the next visit to the page, not on the
    // one open now.
    enum class Source { demo, loading, failing, empty, covered } source = Source::demo;
    auto clock = std::make_shared<FakeClock>();
    // Taken before the registration below replaces it, so the demo case can still reach the
    // original factory.
    auto demoFactory = Twin::factoryOf(serviceLocator());
    // Captures this function's locals by reference: the factory may be called only while the
    // function runs.
    serviceLocator().registerFactory<typename Twin::Bloc>([&] {
        if (source == Source::demo) return demoFactory();
        auto repo = std::make_shared<typename Twin::Repo>(clock);
        // Every source but the demo has these categories; `empty` gets nothing more, so it loads
        // with success and no poster.
        repo->categories = {{"1", "FR Action"}, {"2", "FR Comédie"}};
        // An hour on the fake clock, which this function never moves, so the page stays in its
        // loading state.
        if (source == Source::loading) repo->firstPageDelay = std::chrono::hours(1);
        if (source == Source::failing)
            repo->firstPageError = std::make_exception_ptr(std::runtime_error("base illisible"));
        if (source == Source::covered) {
            const char* names[] = {"Aube Rouge", "Le Phare", "Minuit à Lyon", "Nord",
                                   "Orage",      "Sillage",  "Traversée",     "Vertige"};
            for (int i = 0; i < 8; ++i) {
                // The element type is taken from the repository's own list, so the same code fills
                // films or series.
                typename decltype(repo->items)::value_type item;
                // Ids run from 100 to 107; the first card is looked up below as "poster_100".
                item.id = QString::number(100 + i);
                item.name = QString::fromUtf8(names[i]);
                item.categoryId = QStringLiteral("1");
                item.coverUrl = covers.url(QStringLiteral("/covers/%1.png").arg(i)).toString();
                // From 6.0 up to 8.8, so no two cards have the same rating.
                item.rating = 6.0 + i * 0.4;
                repo->items << item;
            }
        }
        return Twin::make(repo, app.prefs, clock);
    });

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();
    // Asked anew at each use, because navigation replaces the current page and an older pointer
    // may be gone.
    const auto page = [&] {
        return qobject_cast<QQuickItem*>(qvariant_cast<QObject*>(routed->property("currentPage")));
    };
    app.auth->setState(AuthStatus::authenticated, demo);
    // The splash leads to the viewer picker once it has played, which can take a while on a loaded machine:
    // the catalogue is visited after that.
    spinUntil([&] { return page() && page()->objectName() == QLatin1String("subProfilePickerScreen"); },
              std::chrono::seconds(20));
    ASSERT_TRUE(settle(window));
    const QString screenName =
        route == QLatin1String("/vod") ? QStringLiteral("vodScreen") : QStringLiteral("seriesScreen");

    // Drops the leading slash: "/vod" gives the prefix "vod-".
    GalleryShots shots{view, {}, route.mid(1) + QLatin1Char('-')};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, label).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        capturedWarnings.clear();
        // Shows the catalogue on the given source and returns its controller once it has reached
        // `status`, or null if the page has none. Going home first makes the visit a new one, so
        // the factory runs again. The checks are EXPECTs because ASSERT needs a function returning
        // void; callers assert on the result instead.
        const auto open = [&](Source from, LoadStatus::Value status) -> QObject* {
            source = from;
            router->go("/home");
            EXPECT_TRUE(settle(window));
            router->go(route);
            auto* controller = page() ? qvariant_cast<QObject*>(page()->property("controller")) : nullptr;
            EXPECT_TRUE(controller);
            if (!controller) return nullptr;
            EXPECT_TRUE(
                spinUntil([&] { return qvariant_cast<LoadStatus::Value>(controller->property("status")) == status; }));
            EXPECT_TRUE(spinUntil([&] { return page() && page()->objectName() == screenName; }))
                << (page() ? page()->objectName() : QString()).toStdString();
            return controller;
        };

        ASSERT_TRUE(open(Source::loading, LoadStatus::Loading));
        shots.shoot("loading");
        ASSERT_TRUE(open(Source::failing, LoadStatus::Error));
        shots.shoot("error");
        ASSERT_TRUE(open(Source::empty, LoadStatus::Success));
        shots.shoot("empty");

        // Anti-spoiler on: the covers are blurred, not gone; the first card keeps its poster's colour.
        app.prefs->setBool(SpoilerGuard::kEnabledKey, true);
        // The preference is already set at this point, so the new page starts with the guard on.
        ASSERT_TRUE(open(Source::covered, LoadStatus::Success));
        ASSERT_TRUE(settle(window));
        // Covers load from the server after the list does; measured earlier, the card could show a
        // placeholder's colour.
        ASSERT_TRUE(spinUntil([&] { return coversSettled(page()); }));
        QQuickItem* first = findShown(window, "poster_100");
        ASSERT_TRUE(first);
        // The blur is sought from the card's parent, as it may lie beside the card and not inside
        // it.
        ASSERT_TRUE(spinUntil([&] { return findShown(first->parentItem(), QStringLiteral("posterBlur")) != nullptr; }))
            << "the first cover is not blurred";
        shots.shoot("anti-spoiler");
        {
            // Item positions are in logical units but the grabbed picture is in device pixels: at
            // a ratio of 2, a card at (24, 100) sized 160 x 240 is read at (48, 200), 320 x 480.
            const qreal ratio = window->devicePixelRatio();
            const QImage shown = window->grabWindow();
            const QRectF card = QRectF(first->mapRectToScene(QRectF(0, 0, first->width(), first->height())));
            const QRectF cardPixels(card.topLeft() * ratio, card.size() * ratio);
            // Stretched to the card's pixel size, so that the same fractions pick the same region
            // in both pictures.
            const QImage poster =
                QImage::fromData(galleryPoster(QStringLiteral("/covers/0.png")))
                    .scaled(cardPixels.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The middle of the card, clear of the heart, the rating and the title band.
            const QRectF middle(0.2, 0.22, 0.6, 0.33);
            const QColor seen = meanColour(shown, cardPixels, middle);
            const QColor expected = meanColour(poster, QRectF(QPointF(0, 0), cardPixels.size()), middle);
            // Blurring spreads colours but hardly moves their mean, so 45 of 765, about 15 a
            // channel, leaves room for it while a blank or wrong cover stands out.
            EXPECT_LE(colourDistance(seen, expected), 45)
                << "card " << seen.name().toStdString() << ", poster " << expected.name().toStdString();
        }
        // Removed before the demo visit, so the grid, sorting and search shots are not blurred.
        app.prefs->remove(SpoilerGuard::kEnabledKey);

        QObject* catalogue = open(Source::demo, LoadStatus::Success);
        ASSERT_TRUE(catalogue);
        const auto posters = [&] {
            return qvariant_cast<QObject*>(catalogue->property("posters"))->property("posterCount").toInt();
        };
        // Success alone does not prove that posters have arrived, and `all` below needs the full
        // count.
        ASSERT_TRUE(spinUntil([&] { return posters() > 0; }));
        shots.shoot("grid");
        catalogue->setProperty("sortMode", 2);
        shots.shoot("by-rating");

        // The search is known to be done when the count changes, so the text must match some other
        // number of posters than the whole catalogue.
        const int all = posters();
        catalogue->setProperty("isSearching", true);
        auto* field = findShown(window, "catalogueSearchField");
        ASSERT_TRUE(field);
        // The text is set for the picture; the query goes straight to the controller, so no key
        // events are needed.
        field->setProperty("text", "in");
        QMetaObject::invokeMethod(catalogue, "search", Q_ARG(QString, "in"));
        ASSERT_TRUE(spinUntil([&] { return posters() != all; }));
        shots.shoot("search");
        // Closes the search and empties the field, so nothing of it is carried into the next size.
        QMetaObject::invokeMethod(catalogue, "closeSearch");
        field->setProperty("text", "");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    // Leaves the catalogue while the locals its factory uses and the cover server still exist.
    router->go("/home");
    EXPECT_TRUE(settle(window));
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}
