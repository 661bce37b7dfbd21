#pragma once

#include "core/catalogue/category_model.h"
#include "core/catalogue/xtream_catalogue.h"
#include "features/vod/data/vod_info_model.h"
#include "features/vod/data/vod_item_model.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class ActiveProfileProvider;
class HttpClient;
class ProviderService;

// Asks the active profile's provider for its movies: an Xtream Codes server directly through the
// provider HTTP client, the other kinds through their client. The profile is read at every call. A list
// record that cannot be read is left out and logged; a detail that cannot be read fails.
class VodRemoteDatasource {
public:
    VodRemoteDatasource(std::shared_ptr<HttpClient> http, std::shared_ptr<ActiveProfileProvider> profiles,
                        std::shared_ptr<ProviderService> providers);

    QCoro::Task<QList<CategoryModel>> getCategories();
    // One category's movies, or every movie for none or an empty id. An Xtream list is decoded and read on
    // a pool thread.
    QCoro::Task<QList<VodItemModel>> getVodItems(std::optional<QString> categoryId);
    // An Xtream Codes profile's "get_vod_streams" answer as it came, with its stamp; nothing for the other
    // kinds (getVodItems reads theirs); `progress`, when given, follows its bytes. readXtreamList reads it on a
    // pool thread.
    QCoro::Task<std::optional<xtream_catalogue::FreshList>>
    xtreamList(std::optional<QString> categoryId, std::shared_ptr<RefreshProgress> progress = nullptr);
    static QCoro::Task<QList<VodItemModel>> readXtreamList(QByteArray body);
    // The stamp of the records another kind's client gave for that category (see recordsStamp).
    QCoro::Task<catalogue_digest::Stamp> recordsStamp(std::optional<QString> categoryId, QList<VodItemModel> models);
    // Throws ServerException "Données VOD vides" when an Xtream answer is not an object.
    QCoro::Task<std::pair<VodInfoModel, VodItemModel>> getVodDetail(QString vodId);
    // The playable address, credentials in clear: for memory only.
    QCoro::Task<QString> buildStreamUrl(qint64 streamId, QString extension);
    // The address every Xtream movie starts with (server, "/movie/", user name, "/", password); none for
    // the other kinds.
    QCoro::Task<std::optional<QString>> buildBaseStreamUrl();

private:
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<ActiveProfileProvider> profiles_;
    std::shared_ptr<ProviderService> providers_;
};
