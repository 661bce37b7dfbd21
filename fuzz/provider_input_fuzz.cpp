// Feeds arbitrary bytes to what reads provider input: the playlist parser (both roads, which must agree on
// valid UTF-8, whole or cut into pieces), the answer decoder and its list/map readers, and the
// stream-address functions.

#include "core/network/http_types.h"
#include "core/providers/provider_request.h"
#include "core/providers/stream_url_builder.h"
#include "core/utils/m3u_parser.h"
#include "core/utils/playable_schemes.h"
#include "core/utils/string_hash.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QList<M3uEntry> fromBytes = M3uParser::_parseSync(QByteArrayView(bytes));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    const QList<M3uEntry> fromText = M3uParser::_parseSync(QStringView(text));
    if (!decoder.hasError() && fromBytes != fromText) std::abort();
    // Cut into small pieces, as a large list is, the text must read the same.
    const qsizetype piece = size == 0 ? 1 : 1 + data[0] % 64;
    if (M3uParser::_parseSync(QByteArrayView(bytes), piece) != fromBytes) std::abort();
    if (M3uParser::_parseSync(QStringView(text), piece) != fromText) std::abort();
    for (const M3uEntry& e : fromBytes) {
        if (!PlayableSchemes::isAllowed(e.streamUrl)) std::abort();
        const quint32 h = stringHash30(e.streamUrl);
        if (h == 0 || h >= (1u << 30)) std::abort();
    }

    HttpResponse response;
    response.body = bytes;
    const QJsonValue answer = provider_request::decode(response);
    const QJsonArray list = provider_request::asList(answer);
    const QJsonObject map = provider_request::asMap(answer);
    for (const QJsonValue& v : list) (void)provider_request::asMap(v).value(QStringLiteral("category_id"));
    (void)map.value(QStringLiteral("js"));

    const QString stripped = StreamUrlBuilder::stripCredentials(text);
    if (StreamUrlBuilder::stripCredentials(stripped) != stripped) std::abort();
    (void)StreamUrlBuilder::storedForm(text);
    (void)StreamUrlBuilder::restoreCredentials(stripped, QStringLiteral("http://h:8080"), text, text);
    (void)StreamUrlBuilder::storableAddress(text, QStringLiteral("pw"));
    return 0;
}
