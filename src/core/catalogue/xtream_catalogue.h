#pragma once

#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/category_model.h"
#include "core/catalogue/extract_list.h"
#include "core/catalogue/list_stream.h"
#include "core/catalogue/record_reader.h"
#include "core/database/tables.h"
#include "core/network/http_types.h"
#include "core/providers/provider_request.h"
#include "core/providers/provider_type.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>

class HttpClient;
class RefreshProgress;
class ProviderService;
class StreamingProvider;

// The catalogue calls shared by the live, movie and series data: one "player_api.php" action of an
// Xtream Codes profile, and the reading of the lists that come back.
namespace xtream_catalogue {

// The action's parameters after "username", "password" and "action"; "category_id" only for a non-empty id.
QueryParams params(const ProfileData& profile, const QString& action, const std::optional<QString>& categoryId = {});

QCoro::Task<HttpResponse> get(std::shared_ptr<HttpClient> http, ProfileData profile, QString action, QueryParams extra);

// The action's raw body, received in pieces so that the client does not decode it on this thread;
// `progress`, when given, follows the bytes as they arrive.
QCoro::Task<QByteArray> body(std::shared_ptr<HttpClient> http, ProfileData profile, QString action,
                             std::optional<QString> categoryId, std::shared_ptr<RefreshProgress> progress = nullptr);

// A catalogue list as it came and the stamp its rows are stored with.
struct FreshList {
    QByteArray body;
    catalogue_digest::Stamp stamp;
};
// body(), and the digest of the answer for that profile, action and category (on a pool thread).
QCoro::Task<FreshList> fetchList(std::shared_ptr<HttpClient> http, ProfileData profile, QString action,
                                 std::optional<QString> categoryId,
                                 std::shared_ptr<RefreshProgress> progress = nullptr);

// One id parameter of a detail action.
QueryParams idParam(const QString& key, const QString& id);

// The active profile's categories of one area: the Xtream `action`, or the other kinds' `providerCall`;
// each read by the keys of the kind that sent it, a bad record left out.
QCoro::Task<QList<CategoryModel>>
categories(std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderService> providers, ProfileData profile,
           QString action, QCoro::Task<QJsonArray> (StreamingProvider::*providerCall)(), const char* tag);

// A category list by the keys of the kind that sent it.
QList<CategoryModel> readCategories(ProviderType kind, const QJsonArray& list, const char* tag);

// A list body decoded, extracted (an Xtream refusal or text that is no JSON throws) and read with `read`, skipping bad records.
// A plain list is read in place, element by element; any other answer is decoded whole.
template <class Model>
QList<Model> readListBody(const QByteArray& body, Model (*read)(const RecordFields&), const char* tag) {
    if (std::optional<QList<Model>> streamed = list_stream::readRecords(QByteArrayView(body), read, tag))
        return std::move(*streamed);
    HttpResponse response;
    response.body = body;
    return readRecords(extractCatalogueList(provider_request::decode(response), QByteArrayView(body)), read, tag);
}

template <class Model>
struct ReadOutcome {
    QList<Model> models;
    std::exception_ptr error;
};

template <class Model>
ReadOutcome<Model> readListBodyCaught(QByteArray body, Model (*read)(const RecordFields&), const char* tag) {
    ReadOutcome<Model> out;
    try {
        out.models = readListBody(body, read, tag);
    } catch (...) { out.error = std::current_exception(); }
    return out;
}

// readListBody on a pool thread: the largest catalogues (hundreds of thousands of records, tens of
// megabytes) are decoded and read without holding up the UI thread.
template <class Model>
QCoro::Task<QList<Model>> readListOffThread(QByteArray body, Model (*read)(const RecordFields&), const char* tag) {
    auto future = QtConcurrent::run(&readListBodyCaught<Model>, std::move(body), read, tag);
    ReadOutcome<Model> out = co_await future;
    if (out.error) std::rethrow_exception(out.error);
    co_return std::move(out.models);
}

// readRecords on a pool thread, for the other kinds' whole lists (their clients hand them over decoded).
template <class Model>
QCoro::Task<QList<Model>> readRecordsOffThread(QJsonArray list, Model (*read)(const RecordFields&), const char* tag) {
    auto future = QtConcurrent::run([list = std::move(list), read, tag] { return readRecords(list, read, tag); });
    co_return co_await future;
}

// The stamp of records another kind's client decoded, each taken by its JSON form (on a pool thread): the
// same records again for that profile, list and category have nothing to change.
template <class Model>
QCoro::Task<catalogue_digest::Stamp> recordsStamp(ProfileData profile, QString list, std::optional<QString> categoryId,
                                                  QList<Model> models) {
    if (categoryId && categoryId->isEmpty()) categoryId.reset();
    QStringList context = catalogue_digest::context(profile, list + QLatin1Char(':') + profile.profileType, categoryId);
    auto future = QtConcurrent::run([models = std::move(models), context = std::move(context)] {
        catalogue_digest::Builder digest(context);
        for (const Model& m : models) digest.addBytes(QJsonDocument(m.toJson()).toJson(QJsonDocument::Compact));
        return digest.result();
    });
    catalogue_digest::Stamp stamp;
    stamp.profileId = profile.id;
    stamp.digest = co_await future;
    co_return stamp;
}

} // namespace xtream_catalogue
