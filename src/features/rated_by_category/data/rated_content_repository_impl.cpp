/*
 * Answers the repository interface by handing the database and preferences to RatedContent::load
 * and returning its task unawaited, keeping no result here.
 */
#include "features/rated_by_category/data/rated_content_repository_impl.h"

RatedContentRepositoryImpl::RatedContentRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                                       std::shared_ptr<PreferencesStore> preferences)
    : database_(std::move(database)), preferences_(std::move(preferences)) {}

QCoro::Task<QList<RatedContent>> RatedContentRepositoryImpl::getRatedContents() {
    return RatedContent::load(database_, preferences_);
}
