#pragma once

#include "features/auth/presentation/auth_event.h"

#include <QString>

// What the three sign-in forms check on submit and how they prepare the values they send. The
// storing, normalising and server checks happen behind the sign-in controller.
class LoginFormRules {
public:
    enum class FieldError { none, required, httpOnly, invalidUrl };

    // Empty or only white space.
    static FieldError required(const QString& text);
    // The Xtream Codes server address: a text with "://" must be an http or https address; one
    // without passes (a scheme is put in front when sending).
    static FieldError serverAddress(const QString& text);
    // The playlist address: any address with a scheme.
    static FieldError playlistAddress(const QString& text);

    // Name and user name trimmed, the address trimmed and given "http://" when it has no http(s)
    // scheme; the password exactly as typed.
    static AuthXtreamProfileAdded xtream(const QString& name, const QString& url, const QString& username,
                                         const QString& password);
    // As above, with "https://" put in front.
    static AuthFastOgtProfileAdded fastOgt(const QString& name, const QString& url, const QString& username,
                                           const QString& password);
    static AuthM3UProfileAdded m3u(const QString& name, const QString& url);

    // The trimmed address, with `scheme` + "://" in front unless it starts with http:// or https://.
    static QString withScheme(const QString& url, const QString& scheme);
};
