/*
 * Checks how provider replies become lists, categories and channels, mostly through tables that
 * pair a piece of JSON with the expected text. Each reading is flattened into one string, and a
 * refusal becomes a string too, so good and bad input sit side by side in the same table. The
 * tests go from the outside in: first finding the list in a reply, then reading single records of
 * three kinds, and last reading a mixed list where bad records are dropped and logged.
 */
#include "core/catalogue/category_model.h"
#include "core/catalogue/extract_list.h"
#include "core/catalogue/record_reader.h"
#include "core/errors/exceptions.h"
#include "features/live/data/channel_model.h"

#include "support/log_capture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Text that does not parse, or is not an object, gives an empty object, so a typing slip in a case
// shows up as missing fields and not as a parse error.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

// What reading gave: the value's text form, or "error: " and the start of the message.
template <class F>
std::string outcome(F read) {
    // A ServerException keeps its message, so its wording is checked; a RecordTypeError becomes a
    // fixed text, so its wording is not. Other exceptions pass through and fail the test.
    try {
        return read().toStdString();
    } catch (const ServerException& e) {
        return "ServerException: " + e.message().toStdString();
    } catch (const RecordTypeError&) { return "type error"; }
}

QString firstIds(const QJsonArray& list) {
    QStringList ids;
    // An element that is not a whole number prints as 0; an empty list gives "[]".
    for (const QJsonValue& v : list) ids << QString::number(v.toInt());
    return "[" + ids.join(",") + "]";
}

TEST(ExtractList, RepliesOfEveryShape) {
    struct Case {
        const char* body;
        std::string expected;
    };
    // A numeric auth of 0 refuses the reply even if it holds a list, and a missing or null status
    // reads as "Disabled". The text "0" is not a refusal. Otherwise the first member that is
    // itself an array wins; an array nested deeper is not picked up, and a reply without one gives
    // an empty list.
    const Case cases[] = {
        {R"([1,2])", "[1,2]"},
        {R"({"user_info":{"auth":0,"status":"Expired"},"list":[1]})",
         "ServerException: Authentification échouée: Expired"},
        {R"({"user_info":{"auth":0}})", "ServerException: Authentification échouée: Disabled"},
        {R"({"user_info":{"auth":0,"status":null}})", "ServerException: Authentification échouée: Disabled"},
        {R"({"user_info":{"auth":"0"},"list":[7]})", "[7]"},
        {R"({"user_info":{"auth":1},"list":[7]})", "[7]"},
        // In the reply's own order, which is not the order of the keys.
        {R"({"z":"text","y":[1],"x":[2]})", "[1]"},
        {R"({"b":"text","a":{"c":[9]},"c":[3],"d":[4]})", "[3]"},
        {R"({"a":"text","b":{"c":1}})", "[]"},
        {R"("only text")", "[]"},
        {R"(42)", "[]"},
        {R"(null)", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const QByteArray body(c.body);
        // A JSON document holds an array or object at the top, so the body is wrapped in brackets
        // to let bare text, numbers and null through. The raw body is passed along because
        // QJsonObject sorts its keys: in the z, y, x case the decoded object alone would offer x
        // and give [2], where [1] is expected.
        const QJsonValue decoded = QJsonDocument::fromJson("[" + body + "]").array().at(0);
        EXPECT_EQ(outcome([&] { return firstIds(_extractList(decoded, body)); }), c.expected);
    }
}

TEST(CategoryModel, ReadingRules) {
    struct Case {
        const char* json;
        std::string expected; // id|name|parent
    };
    // The id may be missing and reads as empty, but the name is required and must be text. A
    // parent of 3.9 is cut to 3, a missing or null one becomes 0, and the text "2" is refused.
    // Escaped characters in names are decoded.
    const Case cases[] = {
        {R"({"category_id":"1","category_name":"FR | Films","parent_id":0})", "1|FR | Films|0"},
        {R"({"category_id":12,"category_name":"Sport"})", "12|Sport|0"},
        {R"({"category_name":"Sans id","parent_id":3.9})", "|Sans id|3"},
        {R"({"category_id":"1","category_name":"X","parent_id":null})", "1|X|0"},
        {R"({"category_id":"1"})", "type error"},
        {R"({"category_id":"1","category_name":5})", "type error"},
        {R"({"category_id":"1","category_name":"X","parent_id":"2"})", "type error"},
        {R"({"category_id":"4","category_name":"Docs &amp; Nature"})", "4|Docs & Nature|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(outcome([&] {
                      const CategoryModel m = CategoryModel::fromJson(object(c.json));
                      return m.categoryId + "|" + m.categoryName + "|" + QString::number(m.parentId);
                  }),
                  c.expected);
    }
    // The parent is 2 and not 0, so losing it on the way through toJson would show: a missing
    // parent reads as 0.
    const CategoryModel model =
        CategoryModel::fromJson(object(R"({"category_id":"7","category_name":"Info","parent_id":2})"));
    EXPECT_EQ(CategoryModel::fromJson(model.toJson()), model);
    EXPECT_EQ(CategoryModelMapper::toDomain(model), (Category{"7", "Info"}));
    // Title and alias differ in their capital letter, which proves that the name comes from the
    // title.
    EXPECT_EQ(CategoryModel::fromStalker(object(R"({"id":"2","title":"Sport","alias":"sport"})")).categoryName,
              "Sport");
    EXPECT_EQ(CategoryModel::fromFastOgt(object(R"({"id":2,"name":"Sport"})")).categoryId, "2");
}

TEST(ChannelModel, ReadingRulesOfEachKind) {
    using Read = std::function<ChannelModel(const QJsonObject&)>;
    // Ids may be numbers or text: 12.9 becomes "12" and " 77 " becomes "77", while "abc" and 1e300
    // are refused. The address is optional, but a file address is refused. An optional field of
    // the wrong type, such as a numeric icon, refuses the whole record.
    const Read xtream = &ChannelModel::fromJson;
    // The address comes from cmd, with or without a leading word and with one or more spaces
    // between them. A bare path such as "/ch/14" is refused, and so is an empty id.
    const Read stalker = &ChannelModel::fromStalker;
    // Takes the first entry of urls and refuses a record where that list is empty or missing. The
    // id may stand under "id" when "stream_id" is absent.
    const Read fastOgt = &ChannelModel::fromFastOgt;
    struct Case {
        Read read;
        const char* json;
        std::string expected; // id|name|category|address
    };
    const Case cases[] = {
        {xtream, R"({"stream_id":101,"name":"TF1","category_id":"1","num":1})", "101|TF1|1|"},
        {xtream, R"({"stream_id":12.9,"name":"A","category_id":12})", "12|A|12|"},
        {xtream, R"({"stream_id":"123","name":"A"})", "123|A||"},
        {xtream, R"({"stream_id":" 77 ","name":"A","category_id":null})", "77|A||"},
        {xtream, R"({"stream_id":"abc","name":"A"})", "type error"},
        {xtream, R"({"stream_id":1e300,"name":"A"})", "type error"},
        {xtream, R"({"name":"A"})", "type error"},
        {xtream, R"({"stream_id":1,"name":5})", "type error"},
        {xtream, R"({"stream_id":1,"name":"A","num":"3"})", "type error"},
        {xtream, R"({"stream_id":1,"name":"A","stream_icon":4})", "type error"},
        {xtream, R"({"stream_id":"9","name":"A","stream_url":"http://h/a.ts"})", "9|A||http://h/a.ts"},
        {xtream, R"({"stream_id":"9","name":"A","stream_url":"file:///etc/passwd"})", "type error"},
        // Panels escape names; a blank name would be an empty tile, so the id stands in for it.
        {xtream, R"({"stream_id":20,"name":"Arte &amp; Co &#8211; HD"})", "20|Arte & Co – HD||"},
        {xtream, R"({"stream_id":21,"name":""})", "21|21||"},
        {xtream, R"({"stream_id":22,"name":"  "})", "22|22||"},
        {stalker, R"({"id":"16","name":"","cmd":"ffrt http://h/ch/16"})", "16|16||http://h/ch/16"},
        {fastOgt, R"({"stream_id":"f5","name":"&lt;Info&gt;","urls":["http://h/f5.ts"]})", "f5|<Info>||http://h/f5.ts"},
        {stalker, R"({"id":"11","name":"TF1","cmd":"ffrt http://h/ch/11","tv_genre_id":"1"})",
         "11|TF1|1|http://h/ch/11"},
        {stalker, R"({"id":12,"name":"F2","cmd":"ffmpeg  rtmp://h/live/12","tv_genre_id":2})",
         "12|F2|2|rtmp://h/live/12"},
        {stalker, R"({"id":"13","name":"F3","cmd":"http://h/ch/13"})", "13|F3||http://h/ch/13"},
        {stalker, R"({"id":"14","name":"F4","cmd":"ffrt /ch/14"})", "type error"},
        {stalker, R"({"id":"","name":"F5","cmd":"ffrt http://h/ch/15"})", "type error"},
        {fastOgt, R"({"stream_id":"f1","name":"TF1","category_id":"1","urls":["http://h/live/f1.m3u8"]})",
         "f1|TF1|1|http://h/live/f1.m3u8"},
        {fastOgt, R"({"id":"f2","name":"E","urls":["http://h/f2.ts","http://h/f2b.ts"]})", "f2|E||http://h/f2.ts"},
        {fastOgt, R"({"stream_id":"f3","name":"E","urls":[]})", "type error"},
        {fastOgt, R"({"stream_id":"f4","name":"E"})", "type error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(outcome([&] {
                      const ChannelModel m = c.read(object(c.json));
                      // A channel without an address ends in an empty part, so the table does not
                      // tell a missing address from an empty one.
                      return m.streamId + "|" + m.name + "|" + m.categoryId + "|" + m.streamUrl.value_or("");
                  }),
                  c.expected);
    }
    const ChannelModel model = ChannelModel::fromJson(object(
        R"({"stream_id":5,"name":"A","stream_icon":"http://i/a.png","epg_channel_id":null,"category_id":"3","num":2})"));
    EXPECT_EQ(ChannelModel::fromJson(model.toJson()), model);
    // The model holds the id as text, yet toInt gives 0 for a JSON string, so this passes only if
    // the id is written back as a number.
    EXPECT_EQ(model.toJson().value("stream_id").toInt(), 5);
}

TEST(ReadRecords, LeavesOutWhatItCannotReadAndSaysSoOnceWithoutAddresses) {
    // Ten mebibytes in one name: size alone must not cause a record to be skipped or its name to
    // be cut.
    const QByteArray hugeName(10 * 1024 * 1024, 'x');
    QJsonArray list;
    list.append(object(R"({"stream_id":1,"name":"Un"})"));
    // Neither this number nor the array at the end is an object; with the unreadable id below,
    // they make up the three skipped records.
    list.append(5);
    // Fails on its id while carrying an address with a login, so the log line about it can be
    // checked for leaks.
    list.append(object(R"({"stream_id":"abc","name":"Deux","stream_url":"http://u:p@h/secret.ts"})"));
    list.append(QJsonObject{{"stream_id", 3}, {"name", QString::fromLatin1(hugeName)}});
    list.append(QJsonArray{1, 2});

    // Must exist before the reading starts, or the line would not be captured.
    LogCapture log;
    const QList<ChannelModel> read = readRecords(list, &ChannelModel::fromJson, "[LIVE]");
    // Stops here on a wrong size, since the next lines index into the list. The kept records stay
    // in their original order.
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].streamId, "1");
    EXPECT_EQ(read[1].name.size(), hugeName.size());
    // Three records are skipped but a single line is expected, so a long broken list does not
    // flood the log.
    ASSERT_EQ(log.count("[LIVE]"), 1);
    EXPECT_TRUE(log.lines().first().contains("3 record(s) skipped"));
    EXPECT_FALSE(log.lines().first().contains("secret"));
}

} // namespace
