#include "features/settings/domain/category_sources.h"

#include "core/di/service_locator.h"
#include "platform/log.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/vod/domain/get_vod_categories_use_case.h"

namespace {

// The use case comes in as a parameter so it lives in the coroutine's frame for the whole load.
template <class UseCase>
QCoro::Task<QList<Category>> loadWith(std::shared_ptr<UseCase> useCase) {
    co_return co_await useCase->call();
}

template <class UseCase>
CategorySources::Load loaderOf() {
    return [] { return loadWith(serviceLocator().get<UseCase>()); };
}

} // namespace

CategorySources CategorySources::fromContainer() {
    return {loaderOf<GetLiveCategoriesUseCase>(), loaderOf<GetVodCategoriesUseCase>(),
            loaderOf<GetSeriesCategoriesUseCase>()};
}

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
        co_return co_await loadAll(std::move(sources));
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[SETTINGS] ") + what + QStringLiteral(" not loaded: ") +
                   QString::fromUtf8(e.what()));
    } catch (...) { klog::line(QStringLiteral("[SETTINGS] ") + what + QStringLiteral(" not loaded")); }
    co_return std::nullopt;
}
