#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

// The list in a decoded Xtream Codes reply: the reply itself when it is a list; for an object, a refusal
// ("user_info" with "auth" equal to the number 0) throws ServerException "Authentification échouée: "
// followed by the status ("Disabled" when there is none), else the first member that is a list. Any
// other reply gives an empty list.
//
// "First" is in the order of the reply's text when `body` (the bytes the reply was decoded from) is
// given: a decoded object no longer knows the order of its members.
QJsonArray _extractList(const QJsonValue& decoded, QByteArrayView body = {});

// _extractList of a catalogue answer, where text that is no JSON at all (a web page sent with status 200, a
// body cut short) throws InvalidAnswerException: read as an empty list, it would pass for an empty catalogue.
QJsonArray extractCatalogueList(const QJsonValue& decoded, QByteArrayView body = {});

// The keys of the object under `member` of the object that `json` holds, in the order of the text (a
// decoded object sorts them); empty when there is no such object.
QStringList memberKeysInOrder(QByteArrayView json, const QString& member);
