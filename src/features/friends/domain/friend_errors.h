#pragma once

#include "core/errors/exceptions.h"

// Refusals of adding a friend; the add-friend screen shows its own text for each.
class OwnFriendCodeException : public KrvException {
public:
    QString toString() const override { return QStringLiteral("OwnFriendCodeException: C'est votre propre code ami"); }
};

class DuplicateFriendCodeException : public KrvException {
public:
    QString toString() const override {
        return QStringLiteral("DuplicateFriendCodeException: Ce code ami est déjà dans votre liste");
    }
};
