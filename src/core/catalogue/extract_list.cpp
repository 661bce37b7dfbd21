#include "core/catalogue/extract_list.h"

#include "core/catalogue/record_reader.h"
#include "core/errors/invalid_answer_exception.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// Walks the members of the object that `json` holds, in the order of the text, and returns the key of
// the first one whose value is a list. Nothing for a text that is not an object.
class MemberScanner {
public:
    explicit MemberScanner(QByteArrayView json) : s_(json) {}

    struct Member {
        QString key;
        QByteArrayView value;
    };

    // Every member of the object, in the order of the text; none when the text is not an object.
    std::optional<QList<Member>> members() {
        QList<Member> out;
        skipSpace();
        if (!take('{')) return std::nullopt;
        skipSpace();
        if (take('}')) return out;
        while (true) {
            skipSpace();
            const qsizetype keyStart = i_;
            if (!skipString()) return std::nullopt;
            const std::optional<QString> key = decodeKey(s_.sliced(keyStart, i_ - keyStart));
            skipSpace();
            if (!key || !take(':')) return std::nullopt;
            skipSpace();
            const qsizetype valueStart = i_;
            if (!skipValue()) return std::nullopt;
            out.append(Member{*key, s_.sliced(valueStart, i_ - valueStart)});
            skipSpace();
            if (take('}')) return out;
            if (!take(',')) return std::nullopt;
        }
    }

    std::optional<QString> firstListKey() {
        skipSpace();
        if (!take('{')) return std::nullopt;
        while (true) {
            skipSpace();
            const qsizetype keyStart = i_;
            if (!skipString()) return std::nullopt;
            const QByteArrayView keyToken = s_.sliced(keyStart, i_ - keyStart);
            skipSpace();
            if (!take(':')) return std::nullopt;
            skipSpace();
            if (i_ < s_.size() && s_[i_] == '[') return decodeKey(keyToken);
            if (!skipValue()) return std::nullopt;
            skipSpace();
            if (!take(',')) return std::nullopt;
        }
    }

private:
    static std::optional<QString> decodeKey(QByteArrayView token) {
        QByteArray wrapped = "[";
        wrapped.append(token.data(), token.size());
        wrapped.append(']');
        const QJsonDocument doc = QJsonDocument::fromJson(wrapped);
        if (!doc.isArray() || !doc.array().at(0).isString()) return std::nullopt;
        return doc.array().at(0).toString();
    }
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool take(char c) {
        if (i_ >= s_.size() || s_[i_] != c) return false;
        ++i_;
        return true;
    }
    bool skipString() {
        if (!take('"')) return false;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '\\') ++i_;
            else if (c == '"') return true;
        }
        return false;
    }
    // A scalar, object or list: nested brackets are counted outside strings.
    bool skipValue() {
        int depth = 0;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '"') {
                if (!skipString()) return false;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0) return true;
                --depth;
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++i_;
        }
        return false;
    }

    QByteArrayView s_;
    qsizetype i_ = 0;
};

} // namespace

QStringList memberKeysInOrder(QByteArrayView json, const QString& member) {
    std::optional<QList<MemberScanner::Member>> top = MemberScanner(json).members();
    if (!top) return {};
    for (const MemberScanner::Member& m : *top) {
        if (m.key != member) continue;
        const std::optional<QList<MemberScanner::Member>> inner = MemberScanner(m.value).members();
        QStringList keys;
        if (inner)
            for (const MemberScanner::Member& i : *inner) keys.append(i.key);
        return keys;
    }
    return {};
}

QJsonArray _extractList(const QJsonValue& decoded, QByteArrayView body) {
    if (decoded.isArray()) return decoded.toArray();
    if (!decoded.isObject()) return {};
    const QJsonObject object = decoded.toObject();
    const QJsonValue info = object.value(QLatin1StringView("user_info"));
    if (info.isObject()) {
        const QJsonObject user = info.toObject();
        const QJsonValue auth = user.value(QLatin1StringView("auth"));
        if (auth.isDouble() && auth.toDouble() == 0) {
            const QJsonValue status = user.value(QLatin1StringView("status"));
            throw ServerException(QStringLiteral("Authentification échouée: ") +
                                  (status.isNull() || status.isUndefined()
                                       ? QStringLiteral("Disabled")
                                       : record_reader::anyAsText(user, QLatin1StringView("status"))));
        }
    }
    if (!body.isEmpty()) {
        if (const auto key = MemberScanner(body).firstListKey()) {
            const QJsonValue list = object.value(*key);
            if (list.isArray()) return list.toArray();
        }
    }
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isArray()) return it.value().toArray();
    }
    return {};
}

QJsonArray extractCatalogueList(const QJsonValue& decoded, QByteArrayView body) {
    if (decoded.isString()) throw InvalidAnswerException();
    return _extractList(decoded, body);
}
