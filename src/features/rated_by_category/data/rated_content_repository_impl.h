/*
 * Declares a rated-titles repository that shares ownership of an AppDatabase and a
 * PreferencesStore; it holds only pointers to them, so forward declarations are enough here.
 */
#pragma once

#include "features/rated_by_category/domain/rated_content_repository.h"

#include <memory>

class AppDatabase;
class PreferencesStore;

class RatedContentRepositoryImpl final : public RatedContentRepository {
public:
    RatedContentRepositoryImpl(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<QList<RatedContent>> getRatedContents() override;

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
};
