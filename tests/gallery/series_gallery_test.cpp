#include "catalogue_gallery.h"
#include "features/series/domain/get_series_categories_use_case.h"
#include "features/series/domain/get_series_use_case.h"
#include "features/series/presentation/series_bloc.h"

#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

struct SeriesTwin {
    using Bloc = SeriesBloc;
    using Repo = FakeSeriesRepository;
    static std::function<std::shared_ptr<Bloc>()> factoryOf(ServiceLocator& locator) {
        return [&locator] {
            return std::make_shared<Bloc>(locator.get<GetSeriesCategoriesUseCase>(), locator.get<GetSeriesUseCase>(),
                                          locator.get<SeriesRepository>(), locator.get<PreferencesStore>());
        };
    }
    static std::shared_ptr<Bloc> make(std::shared_ptr<Repo> repo, std::shared_ptr<PreferencesStore> prefs,
                                      std::shared_ptr<Clock> clock) {
        return std::make_shared<Bloc>(std::make_shared<GetSeriesCategoriesUseCase>(repo),
                                      std::make_shared<GetSeriesUseCase>(repo), repo, prefs, clock);
    }
};

TEST(SeriesGallery, SeriesAtEverySize) { shootCatalogue<SeriesTwin>("/series"); }

} // namespace
