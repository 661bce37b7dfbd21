/*
 * Turns a profile and an action into a request, and gives back the answer, its raw body with a
 * digest, or the categories read from it. Both get() and body() build their query on params().
 * fetchList() digests what body() received, while categories() asks either get() or the provider's
 * own client, by the profile's kind, and hands the list to readCategories().
 */
#include "core/catalogue/xtream_catalogue.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/catalogue/refresh_progress.h"
#include "core/network/http_client.h"
#include "core/providers/provider_service.h"
#include "core/providers/stream_url_builder.h"
#include "core/providers/streaming_provider.h"

namespace xtream_catalogue {

QueryParams params(const ProfileData& profile, const QString& action, const std::optional<QString>& categoryId) {
    QueryParams out{{QStringLiteral("username"), profile.username},
                    {QStringLiteral("password"), profile.password},
                    {QStringLiteral("action"), action}};
    // An empty id counts as no category, so a blank "category_id" is never sent.
    if (categoryId && !categoryId->isEmpty()) out.append({QStringLiteral("category_id"), *categoryId});
    return out;
}

// The arguments are taken by value because the coroutine outlives the call: references to a
// caller's temporaries could dangle after the first suspension.
QCoro::Task<HttpResponse> get(std::shared_ptr<HttpClient> http, ProfileData profile, QString action,
                              QueryParams extra) {
    QueryParams all = params(profile, action);
    all.append(extra);
    const HttpResponse response = co_await http->get(
        provider_request::withQuery(StreamUrlBuilder::xtreamApi(profile.url), all), answer_ceiling::forOther());
    co_return response;
}

QCoro::Task<QByteArray> body(std::shared_ptr<HttpClient> http, ProfileData profile, QString action,
                             std::optional<QString> categoryId, std::shared_ptr<RefreshProgress> progress) {
    RequestOptions options = answer_ceiling::forList();
    options.offThread = true;
    options.decodeJson = false; // read in place by the list reader, on a pool thread
    // The callback holds its own share of `progress`, so the object stays alive while bytes can
    // still be reported.
    if (progress) options.onProgress = [progress](qint64 bytes, qint64 total) { progress->setReceived(bytes, total); };
    const QUrl url =
        provider_request::withQuery(StreamUrlBuilder::xtreamApi(profile.url), params(profile, action, categoryId));
    HttpResponse response = co_await http->get(url, std::move(options));
    // Moved out, as `response` is a local that ends here; a list body can be tens of megabytes.
    co_return std::move(response.body);
}

QCoro::Task<FreshList> fetchList(std::shared_ptr<HttpClient> http, ProfileData profile, QString action,
                                 std::optional<QString> categoryId, std::shared_ptr<RefreshProgress> progress) {
    // Done before the context is made, so that an empty id and no id give the same digest context,
    // as in recordsStamp().
    if (categoryId && categoryId->isEmpty()) categoryId.reset();
    FreshList out;
    out.body = co_await body(http, profile, action, categoryId, std::move(progress));
    out.stamp.profileId = profile.id;
    // A named task and context: GCC 12 destroys a temporary inside a co_await expression twice.
    const QStringList context = catalogue_digest::context(profile, action, categoryId);
    auto hashing = catalogue_digest::ofOffThread(out.body, context);
    out.stamp.digest = co_await hashing;
    co_return out;
}

QueryParams idParam(const QString& key, const QString& id) { return QueryParams{{key, id}}; }

QCoro::Task<QList<CategoryModel>>
categories(std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderService> providers, ProfileData profile,
           QString action, QCoro::Task<QJsonArray> (StreamingProvider::*providerCall)(), const char* tag) {
    const ProviderType kind = ProviderType::fromString(profile.profileType);
    if (kind == ProviderType::xtream) {
        const HttpResponse response = co_await get(http, profile, action, {});
        // The list is looked for in the decoded answer, with the raw bytes passed along. A refusal
        // throws out of this coroutine, whereas a single bad record is only skipped by
        // readCategories().
        co_return readCategories(
            kind, extractCatalogueList(provider_request::decode(response), QByteArrayView(response.body)), tag);
    }
    // This local share keeps the provider alive while its call is awaited on the next line.
    const std::shared_ptr<StreamingProvider> provider = co_await providers->getProvider();
    // Written with `.*` on the dereferenced object because std::shared_ptr has no `->*`.
    const QJsonArray list = co_await ((*provider).*providerCall)();
    co_return readCategories(kind, list, tag);
}

QList<CategoryModel> readCategories(ProviderType kind, const QJsonArray& list, const char* tag) {
    switch (kind) {
    case ProviderType::stalker: return readRecords(list, &CategoryModel::fromStalker, tag);
    case ProviderType::fastogt: return readRecords(list, &CategoryModel::fromFastOgt, tag);
    // Xtream lists come here, and so does any kind without a case of its own.
    default: return readRecords(list, &CategoryModel::fromJson, tag);
    }
}

} // namespace xtream_catalogue
