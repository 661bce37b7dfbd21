/*
 * Draws friend codes from the system's random source and checks the shape of a given code,
 * whatever its case.
 */
#include "features/friends/data/friend_code_generator.h"

#include <QRandomGenerator>
#include <QRegularExpression>

const QString FriendCodeGenerator::kAlphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");

QString FriendCodeGenerator::generate() {
    auto* random = QRandomGenerator::system();
    QString code = QStringLiteral("KRV-");
    for (int i = 0; i < 8; ++i) {
        if (i == 4) code += '-';
        code += kAlphabet.at(int(random->bounded(quint32(kAlphabet.size()))));
    }
    return code;
}

bool FriendCodeGenerator::isValid(const QString& code) {
    // The character classes repeat kAlphabet, so the two must change together. Unlike $, \z
    // refuses a trailing newline.
    static const QRegularExpression pattern(
        QStringLiteral("\\AKRV-[ABCDEFGHJKMNPQRSTUVWXYZ2-9]{4}-[ABCDEFGHJKMNPQRSTUVWXYZ2-9]{4}\\z"));
    return pattern.match(code.toUpper()).hasMatch();
}
