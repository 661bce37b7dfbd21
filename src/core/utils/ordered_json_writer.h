#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <vector>

// Writes JSON text with object members in the order they are given, which QJsonObject cannot do (it sorts
// its keys). Each begin is paired with its end, and inside an object each value follows its key.
// `indent` spaces per level, one member or element per line; 0 writes it compact. Empty containers are
// written "[]" and "{}". Nested QJsonObject values keep their own (sorted) order.
class OrderedJsonWriter {
public:
    explicit OrderedJsonWriter(int indent = 0);

    OrderedJsonWriter& beginObject();
    OrderedJsonWriter& endObject();
    OrderedJsonWriter& beginArray();
    OrderedJsonWriter& endArray();
    OrderedJsonWriter& key(const QString& name);

    OrderedJsonWriter& value(const QString& text);
    OrderedJsonWriter& value(qint64 number);
    OrderedJsonWriter& value(int number) { return value(qint64(number)); }
    // A whole number keeps a ".0" so the text still reads as a fraction; NaN and infinities are written null.
    OrderedJsonWriter& value(double number);
    OrderedJsonWriter& value(bool flag);
    OrderedJsonWriter& value(const QStringList& texts);
    OrderedJsonWriter& value(const QJsonValue& json);
    OrderedJsonWriter& nullValue();
    // A literal would otherwise pick the bool overload.
    OrderedJsonWriter& value(const char*) = delete;

    // The UTF-8 text written so far.
    QByteArray toUtf8() const { return out_.toUtf8(); }

private:
    struct Level {
        bool object;
        int count;
    };
    void beforeValue();
    void newLine();
    void writeString(const QString& text);

    int indent_;
    QString out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};
