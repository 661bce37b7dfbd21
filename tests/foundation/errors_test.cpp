#include "core/errors/exceptions.h"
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
}

TEST(Errors, ExceptionsCaptureTheirStack) {
    const NetworkException e("x");
    EXPECT_FALSE(e.stack().isEmpty());
}
