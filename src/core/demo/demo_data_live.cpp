/*
 * Holds the live half of the demo catalogue and its readers. The lists are function-local statics,
 * built on first call and then shared by const reference, so they do not depend on the
 * initialisation order of other source files. Readers that filter, page or search pass the whole
 * channel list to the demo_lists helpers and return new lists, leaving the shared one unchanged.
 */
#include "core/demo/demo_data.h"

#include "core/demo/demo_lists.h"

namespace {

// A null epgId leaves epgChannelId at its default instead of setting an empty string. The text is
// read as UTF-8, which accented names need.
Channel channel(const char* id, const char* name, const char* categoryId, const char* epgId, bool favorite) {
    Channel c;
    c.id = QString::fromUtf8(id);
    c.name = QString::fromUtf8(name);
    c.streamUrl = DemoData::testStreamUrl();
    c.categoryId = QString::fromUtf8(categoryId);
    if (epgId) c.epgChannelId = QString::fromUtf8(epgId);
    c.isFavorite = favorite;
    return c;
}

} // namespace

const QString& DemoData::testStreamUrl() {
    static const QString url = QStringLiteral("https://test-streams.mux.dev/x36xhzz/x36xhzz.m3u8");
    return url;
}

const QList<Category>& DemoData::liveCategories() {
    static const QList<Category> categories = {
        {QStringLiteral("fr"), QStringLiteral("France")},    {QStringLiteral("sport"), QStringLiteral("Sport")},
        {QStringLiteral("news"), QStringLiteral("Info")},    {QStringLiteral("cine"), QStringLiteral("Cinéma")},
        {QStringLiteral("kids"), QStringLiteral("Enfants")},
    };
    return categories;
}

const QList<Channel>& DemoData::liveChannels() {
    // The order here matters: it is the order the readers start from and the tie-break for equal
    // times in the demo history. Each category id must match one in liveCategories().
    static const QList<Channel> channels = {
        channel("tf1", "TF1 HD", "fr", "tf1.fr", false),
        channel("france2", "France 2 HD", "fr", "france2.fr", true),
        channel("france3", "France 3 HD", "fr", nullptr, false),
        channel("m6", "M6 HD", "fr", "m6.fr", false),
        channel("arte", "Arte HD", "fr", nullptr, true),
        channel("canal", "Canal+ HD", "cine", nullptr, false),
        channel("bein1", "beIN Sports 1", "sport", nullptr, false),
        channel("lequipe", "L'Équipe", "sport", nullptr, false),
        channel("bfmtv", "BFM TV", "news", nullptr, false),
        channel("cnews", "CNews", "news", nullptr, false),
        channel("gulli", "Gulli", "kids", nullptr, false),
        channel("tfx", "TFX", "fr", nullptr, false),
    };
    return channels;
}

QList<Channel> DemoData::liveChannelsOf(const std::optional<QString>& categoryId, const QSet<QString>& excluded) {
    return demo_lists::of(liveChannels(), categoryId, excluded);
}

QList<Channel> DemoData::liveChannelsPage(const std::optional<QString>& categoryId, qint64 offset,
                                          const QSet<QString>& excluded) {
    return demo_lists::page(liveChannels(), categoryId, offset, excluded);
}

QList<Channel> DemoData::searchLiveChannels(const QString& query, const QSet<QString>& excluded) {
    return demo_lists::search(liveChannels(), query, excluded);
}

// Gives "fr" for "tf1" and nullopt for an unknown id. The demo history also relies on that nullopt
// to reject channels outside the catalogue.
std::optional<QString> DemoData::liveChannelCategoryId(const QString& channelId) {
    for (const Channel& c : liveChannels()) {
        if (c.id == channelId) return c.categoryId;
    }
    return std::nullopt;
}
