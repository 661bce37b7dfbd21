/*
 * Covers the backup format from both ends: the writer that keeps member order, the strict reader
 * that refuses repeated keys, and the filter that decides which settings and ratings a restore may
 * apply. Nearly all checks are tables of rows, each pairing an input with its exact result, where
 * an empty optional or an invalid variant stands for a refusal or, in the reader's table, for no
 * failure. Rows run in a loop under SCOPED_TRACE, so a failing one is named and the others still
 * run.
 */
#include "core/backup/backup_restore_plan.h"
#include "core/utils/ordered_json_writer.h"
#include "core/utils/strict_json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

// GoogleTest finds these printers by argument-dependent lookup in the namespace of the Qt types,
// the global one, so they must stay outside the anonymous namespace.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.typeName() << ' '
        << QJsonDocument(QJsonArray{QJsonValue::fromVariant(v)}).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

// QJsonDocument parses only an object or an array at the top, so a bare value is wrapped in
// brackets and taken out again.
QJsonValue json(const QByteArray& text) { return QJsonDocument::fromJson("[" + text + "]").array().at(0); }

} // namespace

TEST(OrderedJsonWriterTest, WritesMembersInTheGivenOrderAndEveryValueKind) {
    // Gathers the hard characters: a leading byte-order mark, a quote, a backslash, a slash,
    // control characters, non-ASCII text and half a surrogate pair. The half cannot be encoded as
    // UTF-8, so it has to be written as an escape or it would be lost; the slash, the accent and
    // the emoji stay as they are.
    const QString awkward =
        QChar(0xFEFF) + QStringLiteral("q\"b\\s/\n\t") + QChar(0x01) + QStringLiteral("é😀") + QChar(0xD800);
    const struct {
        const char* name;
        int indent;
        std::function<void(OrderedJsonWriter&)> write;
        QByteArray expected;
    } cases[] = {
        {"order kept", 0,
         [](OrderedJsonWriter& w) { w.beginObject().key("b").value(1).key("a").value(QString("x")).endObject(); },
         R"({"b":1,"a":"x"})"},
        {"indented, empty containers", 2,
         [](OrderedJsonWriter& w) {
             w.beginObject().key("list").beginArray().value(QString("x")).beginArray().endArray().endArray();
             w.key("empty").beginObject().endObject().key("n").nullValue().endObject();
         },
         "{\n  \"list\": [\n    \"x\",\n    []\n  ],\n  \"empty\": {},\n  \"n\": null\n}"},
        {"numbers", 0,
         [](OrderedJsonWriter& w) {
             // A whole double keeps its ".0" while an int has none, and NaN, which JSON cannot
             // express, becomes null.
             w.beginArray().value(2.0).value(0.1).value(1e300).value(std::nan("")).value(-3);
             // This is 2^53 + 1, which a double cannot hold: passing through one would print
             // 9007199254740992.
             w.value(QJsonValue(qint64(9007199254740993))).value(true).endArray();
         },
         "[2.0,0.1,1e+300,null,-3,9007199254740993,true]"},
        {"escapes", 0, [&](OrderedJsonWriter& w) { w.value(awkward); },
         "\"\\ufeffq\\\"b\\\\s/\\n\\t\\u0001\xC3\xA9\xF0\x9F\x98\x80\\ud800\""},
        {"nested QJsonObject keeps its sorted order", 0,
         [](OrderedJsonWriter& w) {
             // QJsonObject sorts its keys itself, so "a" comes before "z" although "z" was given
             // first.
             w.value(QJsonValue(QJsonObject{{"z", 1}, {"a", QJsonArray{"t"}}}));
         },
         R"({"a":["t"],"z":1})"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OrderedJsonWriter writer(row.indent);
        row.write(writer);
        EXPECT_EQ(writer.toUtf8(), row.expected);
    }
    // What it escapes reads back as the same text, lone surrogate and leading byte-order mark included.
    OrderedJsonWriter writer;
    writer.value(awkward);
    EXPECT_EQ(json(writer.toUtf8()).toString(), awkward);
}

TEST(StrictJsonTest, RefusesARepeatedKeyAtAnyDepth) {
    using F = StrictJson::Failure;
    const struct {
        QByteArray text;
        std::optional<F> failure; // nothing: accepted
    } cases[] = {
        {"{}", std::nullopt},
        {"\xEF\xBB\xBF{\"a\": 1}", std::nullopt},
        {R"({"a": {"b": 1}, "b": {"b": 2}})", std::nullopt},
        {R"({"a": ["a", "a"], "b": "a", "c": {"a": "a"}})", std::nullopt},
        {R"({"a": 1, "a": 1})", F::duplicateKey},
        {R"({"a": 1, "\u0061": 2})", F::duplicateKey},
        {R"({"x": [{"k": 1}, {"k": 2, "k": 3}]})", F::duplicateKey},
        {R"({"q\"": 1, "q\"": 2})", F::duplicateKey},
        {"[{}]", F::notObject},
        {"{", F::notJson},
        {"", F::notJson},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        F failure{};
        const auto object = StrictJson::readObject(row.text, &failure);
        EXPECT_EQ(object.has_value(), !row.failure.has_value());
        // The failure is compared only for refused rows; for accepted ones its starting value
        // means nothing.
        if (row.failure) { EXPECT_EQ(failure, *row.failure); }
    }
}

TEST(BackupRestorePlanTest, OnlyTheCarriedSettingsWithValuesTheAppCouldStore) {
    // These two sit on either side of the name limit: 25 letters are refused, while 24 emoji pass
    // although they take 48 UTF-16 units, so the length must not be measured with QString::size().
    const QString longName = QString(25, QChar('n'));
    const QString emojiName = QString("😀").repeated(24);
    // The colour rows show one value in two spellings: 4283080447 is 0xFF4A9EFF unsigned, and less
    // 2^32 it is -11886849, the same 32 bits as a signed int. 4294967296 is one past the unsigned
    // range and is refused. The locked categories pass only with the pin flag set, whereas
    // parental_enabled is refused even with it.
    const struct {
        const char* key;
        QByteArray value;
        bool pin;
        QVariant expected; // invalid: skipped
    } cases[] = {
        {"theme_mode", R"("grey")", false, "grey"},
        {"theme_mode", R"("Light")", false, {}},
        {"theme_mode", "3", false, {}},
        {"accent_color", "4283080447", false, int(0xFF4A9EFF)},
        {"accent_color", "-11886849", false, int(0xFF4A9EFF)},
        {"accent_color", "4294967296", false, {}},
        {"accent_color", "1.5", false, {}},
        {"accent_color", R"("-1")", false, {}},
        {"app_locale", R"("ja")", false, "ja"},
        {"app_locale", R"("xx")", false, {}},
        {"app_locale", R"("fr_CA")", false, {}},
        {"preferred_regions", R"(["FR", "VOSTFR", "AF"])", false, QStringList{"FR", "VOSTFR", "AF"}},
        {"preferred_regions", R"(["FR", "XX"])", false, {}},
        {"preferred_regions", R"("FR")", false, {}},
        {"doh_enabled", "true", false, true},
        {"category_filter_initialized", "false", false, false},
        {"stealth_mode", "1", false, {}},
        {"parental_locked_categories", R"(["12"])", true, QStringList{"12"}},
        {"parental_locked_categories", R"(["12"])", false, {}},
        {"parental_locked_categories", R"([12])", true, {}},
        {"user_display_name", R"("  Léa  ")", false, "Léa"},
        {"user_display_name", R"("   ")", false, {}},
        {"user_display_name", ("\"" + longName + "\"").toUtf8(), false, {}},
        {"user_display_name", ("\"" + emojiName + "\"").toUtf8(), false, emojiName},
        {"user_avatar_id", R"("avatar_cat_2")", false, "avatar_cat_2"},
        {"user_frame_id", R"("../frame")", false, {}},
        {"user_frame_id", R"("a b")", false, {}},
        {"user_avatar_id", ("\"" + QString(33, QChar('a')) + "\"").toUtf8(), false, {}},
        {"parental_enabled", "false", true, {}},
        {"user_pet_id", R"("pet_cat")", true, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " = " + row.value.toStdString());
        const auto allowed = BackupRestorePlan::allowedPreference(row.key, json(row.value), row.pin);
        // A refusal becomes an invalid variant, which equals the empty expected value of the
        // skipped rows.
        EXPECT_EQ(allowed.value_or(QVariant()), row.expected);
        // QVariant compares numbers across types, so an int 1 would equal true; the type id is
        // checked separately to catch a value restored as the wrong type.
        if (allowed) { EXPECT_EQ(allowed->typeId(), row.expected.typeId()); }
    }
}

TEST(BackupRestorePlanTest, RatingsOfMoviesAndSeriesTruncatedToATrueRating) {
    // Values are cut toward zero before they are judged: -1.9 becomes -1, where rounding down
    // would give -2, while 0.5 becomes 0 and 7.9 becomes 7, both refused. Infinity and 1e300 do
    // not fit an int, and converting them would be undefined behaviour, so they must be refused
    // before the cast. The key needs an id after its prefix, and that id may itself contain an
    // underscore.
    const struct {
        const char* key;
        double value;
        std::optional<int> expected;
    } cases[] = {
        {"user_rating_vod_1", 1.9, 1},
        {"user_rating_vod_1", -1.9, -1},
        {"user_rating_series_a_b", 2, 2},
        {"user_rating_vod_1", 7.9, std::nullopt},
        {"user_rating_vod_1", 0.5, std::nullopt},
        {"user_rating_vod_1", std::numeric_limits<double>::infinity(), std::nullopt},
        {"user_rating_vod_1", 1e300, std::nullopt},
        {"user_rating_vod_", 1, std::nullopt},
        {"user_rating_episode_5", 1, std::nullopt},
        {"user_rating_x", 1, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(row.value));
        EXPECT_EQ(BackupRestorePlan::allowedRating(row.key, row.value), row.expected);
    }
}
