/*
 * Fetches the category and item lists of the active profile and has them read into models. Each
 * call that needs the profile awaits it first, so a switch takes effect at the next call. A
 * refresh takes one of two paths: for Xtream, xtreamList gives the raw bytes with their stamp and
 * readXtreamList decodes them later; for the other kinds xtreamList gives nothing, and getItems
 * followed by recordsStamp does the work.
 */
#pragma once

// The definitions of CatalogueRemoteDatasource, for the one file of each kind that instantiates it.

#include "core/auth/active_profile_provider.h"
#include "core/network/http_client.h"
#include "core/providers/provider_service.h"
#include "core/providers/streaming_provider.h"
#include "features/catalogue/data/catalogue_remote_datasource.h"

template <class Kind>
CatalogueRemoteDatasource<Kind>::CatalogueRemoteDatasource(std::shared_ptr<HttpClient> http,
                                                           std::shared_ptr<ActiveProfileProvider> profiles,
                                                           std::shared_ptr<ProviderService> providers)
    : http_(std::move(http)), profiles_(std::move(profiles)), providers_(std::move(providers)) {}

template <class Kind>
QCoro::Task<QList<CategoryModel>> CatalogueRemoteDatasource<Kind>::getCategories() {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    // There is no branch on the profile type here: the Xtream action and the provider's member
    // function are both handed over with the profile.
    co_return co_await xtream_catalogue::categories(http_, providers_, profile,
                                                    QString::fromLatin1(Kind::kCategoriesAction),
                                                    Kind::kProviderCategories, Kind::kTag);
}

template <class Kind>
QCoro::Task<QList<typename Kind::Model>> CatalogueRemoteDatasource<Kind>::getItems(std::optional<QString> categoryId) {
    // Held by value in the coroutine, so the type test and the request below work on the same
    // profile even if another becomes active meanwhile.
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    if (ProviderType::fromString(profile.profileType) == ProviderType::xtream) {
        QByteArray body =
            co_await xtream_catalogue::body(http_, profile, QString::fromLatin1(Kind::kListAction), categoryId);
        co_return co_await xtream_catalogue::readListOffThread(std::move(body), &Model::fromJson, Kind::kTag);
    }
    const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
    // kProviderList is a pointer to a member function, and shared_ptr has no ->* of its own, hence
    // get(). The named `provider` keeps the client alive while its call is suspended.
    const QJsonArray list = co_await (provider.get()->*Kind::kProviderList)(categoryId);
    co_return co_await xtream_catalogue::readRecordsOffThread(list, Kind::readerFor(profile), Kind::kTag);
}

template <class Kind>
QCoro::Task<std::optional<xtream_catalogue::FreshList>>
CatalogueRemoteDatasource<Kind>::xtreamList(std::optional<QString> categoryId,
                                            std::shared_ptr<RefreshProgress> progress) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    // None means "not an Xtream profile", not an empty list; the caller then goes on to getItems.
    if (ProviderType::fromString(profile.profileType) != ProviderType::xtream) co_return std::nullopt;
    const QString action = QString::fromLatin1(Kind::kListAction);
    auto fetching = xtream_catalogue::fetchList(http_, profile, action, std::move(categoryId), std::move(progress));
    xtream_catalogue::FreshList list = co_await fetching;
    co_return list;
}

// Not a coroutine itself: it passes on the reader's task. Being static, it needs neither a
// datasource nor a profile, only the bytes.
template <class Kind>
QCoro::Task<QList<typename Kind::Model>> CatalogueRemoteDatasource<Kind>::readXtreamList(QByteArray body) {
    return xtream_catalogue::readListOffThread(std::move(body), &Model::fromJson, Kind::kTag);
}

template <class Kind>
QCoro::Task<catalogue_digest::Stamp> CatalogueRemoteDatasource<Kind>::recordsStamp(std::optional<QString> categoryId,
                                                                                   QList<Model> models) {
    const ProfileData profile = co_await profiles_->requireActiveProfile();
    auto stamping = xtream_catalogue::recordsStamp(profile, QString::fromLatin1(Kind::kStampedList),
                                                   std::move(categoryId), std::move(models));
    catalogue_digest::Stamp stamp = co_await stamping;
    co_return stamp;
}
