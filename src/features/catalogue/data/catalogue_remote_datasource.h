#pragma once

#include "core/catalogue/category_model.h"
#include "core/catalogue/xtream_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ActiveProfileProvider;
class HttpClient;
class ProviderService;
class RefreshProgress;

// The list calls a poster catalogue (movies or series) makes to the active profile's provider: an Xtream
// Codes server directly through the provider HTTP client, the other kinds through their client. The profile
// is read at every call; a list record that cannot be read is left out and logged. `Kind` names the
// actions, the provider calls and the record readers; the details and addresses stay with each kind.
template <class Kind>
class CatalogueRemoteDatasource {
public:
    using Model = typename Kind::Model;

    CatalogueRemoteDatasource(std::shared_ptr<HttpClient> http, std::shared_ptr<ActiveProfileProvider> profiles,
                              std::shared_ptr<ProviderService> providers);

    QCoro::Task<QList<CategoryModel>> getCategories();
    // One category's records, or every one for none or an empty id. An Xtream list is decoded and read on a
    // pool thread.
    QCoro::Task<QList<Model>> getItems(std::optional<QString> categoryId);
    // An Xtream Codes profile's list answer as it came, with its stamp; nothing for the other kinds (getItems
    // reads theirs); `progress`, when given, follows its bytes. readXtreamList reads it on a pool thread.
    QCoro::Task<std::optional<xtream_catalogue::FreshList>>
    xtreamList(std::optional<QString> categoryId, std::shared_ptr<RefreshProgress> progress = nullptr);
    static QCoro::Task<QList<Model>> readXtreamList(QByteArray body);
    // The stamp of the records another kind's client gave for that category (see recordsStamp).
    QCoro::Task<catalogue_digest::Stamp> recordsStamp(std::optional<QString> categoryId, QList<Model> models);

protected:
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<ActiveProfileProvider> profiles_;
    std::shared_ptr<ProviderService> providers_;
};
