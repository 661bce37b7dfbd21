#pragma once

#include <QString>

// Friend codes: "KRV-XXXX-XXXX", the eight free characters from an alphabet without I, L, O, 0 and 1 so that
// a code read aloud or copied by hand cannot be mistaken.
class FriendCodeGenerator {
public:
    static const QString kAlphabet;
    // Each character drawn uniformly by the system's secure generator.
    static QString generate();
    // Upper-cased, not trimmed.
    static bool isValid(const QString& code);
};
