/*
 * Fixes the text forms of the provider kinds and of Category and Channel, along with how these two
 * compare. Provider names must survive a round trip through fromString.
 */
#include "qt_print.h"
#include "core/providers/provider_type.h"
#include "core/catalogue/category.h"
#include "core/catalogue/channel.h"

#include <gtest/gtest.h>

TEST(ProviderType, FromStringIsExactAndFallsBackToXtream) {
    // Neither case nor spaces are forgiven: "M3U" and " m3u" both miss and give xtream. Unknown
    // text therefore raises no error.
    const std::vector<std::pair<QString, ProviderType::Value>> cases{
        {"xtream", ProviderType::xtream},   {"fastogt", ProviderType::fastogt}, {"m3u", ProviderType::m3u},
        {"stalker", ProviderType::stalker}, {"Xtream", ProviderType::xtream},   {"M3U", ProviderType::xtream},
        {"Stalker", ProviderType::xtream},  {" m3u", ProviderType::xtream},     {"", ProviderType::xtream},
        {"iptv", ProviderType::xtream}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ProviderType::fromString(text), expected) << text.toStdString();
    }
}

TEST(ProviderType, NamesAndTextFormsInDeclarationOrder) {
    QStringList names;
    for (const auto v : ProviderType::values) names << ProviderType(v).name();
    EXPECT_EQ(names, QStringList({"xtream", "fastogt", "m3u", "stalker"}));
    EXPECT_EQ(ProviderType(ProviderType::m3u).toString(), "ProviderType.m3u");
    // A kind whose name fromString does not know would come back as xtream and fail here.
    for (const auto v : ProviderType::values) EXPECT_EQ(ProviderType::fromString(ProviderType(v).name()), v);
}

TEST(LiveDomain, TextFormsAndEquality) {
    const Category c{"12", "Sport"};
    EXPECT_EQ(c.toString(), "Category(id: 12, name: Sport)");
    EXPECT_EQ(c, (Category{"12", "Sport"}));
    EXPECT_NE(c, (Category{"12", "sport"}));

    Channel ch{"7", "TF1", "http://h/live/{cred}/{cred}/7.m3u8", std::nullopt, "3", "tf1.fr", false, std::nullopt, 0};
    // The {cred} marks are printed as they stand, and empty optionals appear as null.
    EXPECT_EQ(ch.toString(),
              "Channel(id: 7, name: TF1, streamUrl: http://h/live/{cred}/{cred}/7.m3u8, logoUrl: null, categoryId: 3, "
              "epgChannelId: tf1.fr, isFavorite: false, lastWatched: null, lastPosition: 0)");
    // Changing the copy must leave the original alone, and isFavorite must count in the
    // comparison.
    Channel fav = ch;
    fav.isFavorite = true;
    EXPECT_NE(ch, fav);
    EXPECT_FALSE(ch.isFavorite);
}
