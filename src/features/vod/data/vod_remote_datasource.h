#pragma once

#include "features/catalogue/data/catalogue_remote_datasource.h"
#include "features/vod/data/vod_catalogue_kind.h"
#include "features/vod/data/vod_info_model.h"
#include "features/vod/data/vod_item_model.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

// Asks the active profile's provider for its movies (see CatalogueRemoteDatasource); a detail that cannot
// be read fails.
class VodRemoteDatasource : public CatalogueRemoteDatasource<VodCatalogueKind> {
public:
    using CatalogueRemoteDatasource::CatalogueRemoteDatasource;

    QCoro::Task<QList<VodItemModel>> getVodItems(std::optional<QString> categoryId) {
        return getItems(std::move(categoryId));
    }
    // Throws ServerException "Données VOD vides" when an Xtream answer is not an object.
    QCoro::Task<std::pair<VodInfoModel, VodItemModel>> getVodDetail(QString vodId);
    // The playable address, credentials in clear: for memory only.
    QCoro::Task<QString> buildStreamUrl(qint64 streamId, QString extension);
    // The address every Xtream movie starts with (server, "/movie/", user name, "/", password); none for
    // the other kinds.
    QCoro::Task<std::optional<QString>> buildBaseStreamUrl();
};
