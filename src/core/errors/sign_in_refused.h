#pragma once

#include "core/errors/exceptions.h"

// A provider's sign-in that failed, with the kind of failure the user is told about; the message keeps the
// technical detail for the log. It is an AuthException, as every failed provider sign-in is.
class SignInRefused : public AuthException {
public:
    enum class Reason {
        credentialsRefused, // the server answered and turned the account down
        serverError,        // the server failed on its side (5xx)
        unreachable,        // no answer at all: address, connection, VPN
        httpsUnreachable,   // an https:// address that would not connect: maybe an http-only server
        notFastOgt,         // something answered, but not a FastOGT server
        xtreamServer,       // an Xtream Codes panel at that address
        deviceRefused,      // a portal that gave no session to this device
        macBlocked,         // a portal that does not know this MAC address, or blocked it
        accessForbidden,    // a portal that answers 401/403
        notPortal,          // something answered, but not a portal
        answerRefused,      // an answer past its ceiling (an endless body): refused, whatever sent it
    };

    SignInRefused(Reason reason, QString detail) : AuthException(std::move(detail)), reason_(reason) {}
    Reason reason() const { return reason_; }
    QString toString() const override { return "SignInRefused: " + message(); }

private:
    Reason reason_;
};
