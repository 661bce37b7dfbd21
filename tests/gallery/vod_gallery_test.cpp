/*
 * Takes the catalogue pictures of the films page by handing the shared gallery routine a set of
 * types and two ways to build the bloc.
 */
#include "catalogue_gallery.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/get_vod_items_use_case.h"
#include "features/vod/presentation/vod_bloc.h"

#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

struct VodTwin {
    using Bloc = VodBloc;
    using Repo = FakeVodRepository;
    // The returned function keeps a reference to the locator, which must therefore outlive it; the
    // lookups happen at each call.
    static std::function<std::shared_ptr<Bloc>()> factoryOf(ServiceLocator& locator) {
        return [&locator] {
            return std::make_shared<Bloc>(locator.get<GetVodCategoriesUseCase>(), locator.get<GetVodItemsUseCase>(),
                                          locator.get<VodRepository>(), locator.get<PreferencesStore>());
        };
    }
    // Both use cases and the bloc share the one repository passed in.
    static std::shared_ptr<Bloc> make(std::shared_ptr<Repo> repo, std::shared_ptr<PreferencesStore> prefs,
                                      std::shared_ptr<Clock> clock) {
        return std::make_shared<Bloc>(std::make_shared<GetVodCategoriesUseCase>(repo),
                                      std::make_shared<GetVodItemsUseCase>(repo), repo, prefs, clock);
    }
};

TEST(VodGallery, MoviesAtEverySize) { shootCatalogue<VodTwin>("/vod"); }

} // namespace
