/*
 * Loads the three category lists one after another in a coroutine, and offers a second entry point
 * that turns a thrown failure into a log line and an empty optional.
 */
#include "features/settings/domain/category_sources.h"

#include "platform/log.h"

QCoro::Task<std::array<QList<Category>, 3>> CategorySources::loadAll(CategorySources sources) {
    std::array<QList<Category>, 3> lists;
    lists[0] = co_await sources.live();
    lists[1] = co_await sources.movies();
    lists[2] = co_await sources.series();
    co_return lists;
}

QCoro::Task<std::optional<std::array<QList<Category>, 3>>> CategorySources::tryLoadAll(CategorySources sources,
                                                                                       QString what) {
    try {
        // Awaiting here, inside the try, is what brings a loader's exception to the handlers
        // below.
        co_return co_await loadAll(std::move(sources));
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[SETTINGS] ") + what + QStringLiteral(" not loaded: ") +
                   QString::fromUtf8(e.what()));
    } catch (...) { klog::line(QStringLiteral("[SETTINGS] ") + what + QStringLiteral(" not loaded")); }
    co_return std::nullopt;
}
