#include "core/errors/exceptions.h"
#include "core/errors/failure_mapping.h"
#include "core/errors/failures.h"

#include <gtest/gtest.h>

TEST(Errors, TextForms) {
    EXPECT_EQ(ServerException("Introuvable", 404).toString(), "ServerException[404]: Introuvable");
    EXPECT_EQ(ServerException("Refusé").toString(), "ServerException[null]: Refusé");
    EXPECT_EQ(NetworkException("a\nb").toString(), "NetworkException: a\nb");
    EXPECT_EQ(AuthException("x").toString(), "AuthException: x");
    EXPECT_EQ(CertificatePinningException("h.example").toString(),
              "CertificatePinningException: Le certificat de h.example ne correspond pas au pin attendu. Connexion "
              "refusée (possible attaque MITM).");
    EXPECT_EQ(NetworkFailure("a\nb").toString(), "NetworkFailure: a\nb");
    EXPECT_EQ(NetworkFailure("a\nb").message(), "a\nb");
    EXPECT_EQ(AuthFailure("m").toString(), "AuthFailure: m");
    EXPECT_EQ(UnknownFailure("m").toString(), "UnknownFailure: m");
    EXPECT_STREQ(ServerException("é", 500).what(), "ServerException[500]: é");
}

TEST(Errors, ExceptionsCaptureTheirStack) {
    const NetworkException e("x");
    EXPECT_FALSE(e.stack().isEmpty());
}

namespace {
template <typename E>
std::exception_ptr ptr(E e) {
    return std::make_exception_ptr(std::move(e));
}

// Returns "<type>|<text>" of what throwAsFailure throws.
QString mapped(std::exception_ptr error, OtherErrors others) {
    try {
        throwAsFailure(error, others);
    } catch (const Failure& f) {
        return f.typeName() + "|" + f.message();
    } catch (const std::exception& e) {
        return "passed|" + errorText(e);
    }
    return {};
}
} // namespace

TEST(Errors, RepositoryMapping) {
    struct Case {
        std::exception_ptr error;
        OtherErrors others;
        QString expected;
    };
    const Case cases[] = {
        {ptr(NetworkException("Hors ligne\nvraiment")), OtherErrors::Rethrow, "NetworkFailure|Hors ligne\nvraiment"},
        {ptr(AuthException("Refusé")), OtherErrors::Rethrow, "AuthFailure|Refusé"},
        {ptr(ServerException("Erreur", 500)), OtherErrors::Rethrow, "passed|ServerException[500]: Erreur"},
        {ptr(CertificatePinningException("h")), OtherErrors::Rethrow,
         "passed|" + CertificatePinningException("h").toString()},
        {ptr(ServerException("Erreur")), OtherErrors::ToUnknownFailure, "UnknownFailure|ServerException[null]: Erreur"},
        {ptr(std::runtime_error("boom")), OtherErrors::ToUnknownFailure, "UnknownFailure|boom"},
        {ptr(NetworkException("n")), OtherErrors::ToUnknownFailure, "NetworkFailure|n"},
    };
    for (const auto& c : cases) EXPECT_EQ(mapped(c.error, c.others), c.expected);
}

TEST(Errors, ARethrownErrorKeepsItsStack) {
    const ServerException original("x", 404);
    try {
        throwAsFailure(std::make_exception_ptr(original), OtherErrors::Rethrow);
    } catch (const ServerException& e) {
        EXPECT_EQ(e.stack(), original.stack());
    }
}

TEST(Errors, ErrorStateText) {
    EXPECT_EQ(errorStateText(ptr(NetworkFailure("Pas de réseau"))), "Pas de réseau");
    EXPECT_EQ(errorStateText(ptr(ServerException("Refusé", 403))), "ServerException[403]: Refusé");
    EXPECT_EQ(errorStateText(ptr(std::runtime_error("boom"))), "boom");
}
