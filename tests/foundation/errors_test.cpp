/*
 * Follows an error from the exception that is thrown, through the failure a repository passes on,
 * to the words on the screen. The first tests fix the text forms, the captured stack and the
 * mapping to failures. The last ones check that the screen's text depends only on the kind of
 * failure, while the exception's own text goes to the log without the account's credentials.
 */
#include "core/errors/exceptions.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/errors/failure_mapping.h"
#include "core/errors/failure_text.h"
#include "core/errors/failures.h"
#include "core/database/database_exception.h"
#include "core/network/http_failure.h"

#include "support/log_capture.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(Errors, TextForms) {
    EXPECT_EQ(ServerException("Introuvable", 404).toString(), "ServerException[404]: Introuvable");
    // A server error without a status shows "null" in the brackets, so the form is the same with
    // or without one.
    EXPECT_EQ(ServerException("Refusé").toString(), "ServerException[null]: Refusé");
    // Line breaks in a message are kept in both the exception's and the failure's text.
    EXPECT_EQ(NetworkException("a\nb").toString(), "NetworkException: a\nb");
    EXPECT_EQ(AuthException("x").toString(), "AuthException: x");
    EXPECT_EQ(CertificatePinningException("h.example").toString(),
              "CertificatePinningException: Le certificat de h.example ne correspond pas au pin attendu. Connexion "
              "refusée (possible attaque MITM).");
    EXPECT_EQ(NetworkFailure("a\nb").toString(), "NetworkFailure: a\nb");
    // The message alone has no type name in front, unlike toString().
    EXPECT_EQ(NetworkFailure("a\nb").message(), "a\nb");
    EXPECT_EQ(AuthFailure("m").toString(), "AuthFailure: m");
    EXPECT_EQ(UnknownFailure("m").toString(), "UnknownFailure: m");
    // The text of what() is UTF-8, so accented letters come through unchanged.
    EXPECT_STREQ(ServerException("é", 500).what(), "ServerException[500]: é");
}

TEST(Errors, ExceptionsCaptureTheirStack) {
    const NetworkException e("x");
    EXPECT_FALSE(e.stack().isEmpty());
}

namespace {
// Takes the concrete type as a template parameter, because make_exception_ptr stores the static
// type. A parameter of a base type would cut the exception down to that base.
template <typename E>
std::exception_ptr ptr(E e) {
    return std::make_exception_ptr(std::move(e));
}

// Returns "<type>|<text>" of what throwAsFailure throws.
QString mapped(std::exception_ptr error, OtherErrors others) {
    try {
        throwAsFailure(error, others);
    } catch (const Failure& f) { return f.typeName() + "|" + f.message(); } catch (const std::exception& e) {
        return "passed|" + errorText(e);
    }
    // An empty text means nothing was thrown, and no case expects that.
    return {};
}
} // namespace

TEST(Errors, RepositoryMapping) {
    struct Case {
        std::exception_ptr error;
        OtherErrors others;
        QString expected;
    };
    // A network error becomes its failure under either choice. The choice decides what happens to
    // the others: a server error passes through with Rethrow and becomes an UnknownFailure with
    // ToUnknownFailure. The network failure takes over the bare message, the unknown one the full
    // text with type and status.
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
    // The stack is taken where the exception is made. If it were taken again at the rethrow, it
    // would point at the mapping code and not at the origin.
    const ServerException original("x", 404);
    try {
        throwAsFailure(std::make_exception_ptr(original), OtherErrors::Rethrow);
    } catch (const ServerException& e) { EXPECT_EQ(e.stack(), original.stack()); }
}

// A screen says the kind of failure in the user's words; the exception's text (type names, SQL, status
// lines) never reaches it, even when the error comes wrapped by the HTTP client or a repository.
TEST(Errors, ErrorStateTextSaysTheKindOfFailureAndNothingOfTheException) {
    // A realistic SQL statement goes into the database errors, so that a leak of it into the
    // screen's text would be noticed.
    const QString insert = QStringLiteral("executing INSERT INTO \"channels\" (\"id\") VALUES (?)");
    HttpRequest request;
    struct Case {
        const char* what;
        std::exception_ptr error;
        FailureKind kind;
    };
    // A server error with a status is a server failure; without one, the answer itself was
    // unusable. Database errors are told apart by their SQLite code: 13 is a full disk, 11 and 26
    // both mean a damaged file, and 8 a read-only one. For a wrapped error the cause inside
    // decides, so a full disk within an UnknownFailure is still reported as a full disk.
    const Case cases[] = {
        {"server status", ptr(ServerException("Erreur serveur (500)", 500)), FailureKind::server},
        {"server without status", ptr(ServerException("Données VOD vides")), FailureKind::invalidAnswer},
        {"web page for an answer", ptr(InvalidAnswerException()), FailureKind::invalidAnswer},
        {"network", ptr(NetworkFailure("Pas de réseau")), FailureKind::network},
        {"auth", ptr(AuthException("Refusé")), FailureKind::auth},
        {"disk full", ptr(SqliteException(13, "database or disk is full", insert)), FailureKind::diskFull},
        {"damaged", ptr(SqliteException(11, "database disk image is malformed")), FailureKind::databaseDamaged},
        {"not a database", ptr(SqliteException(26, "file is not a database")), FailureKind::databaseDamaged},
        {"read-only", ptr(SqliteException(8, "attempt to write a readonly database")), FailureKind::databaseReadOnly},
        {"disk full inside an unknown failure",
         ptr(UnknownFailure("SqliteException(13): database or disk is full",
                            ptr(SqliteException(13, "database or disk is full", insert)))),
         FailureKind::diskFull},
        {"server status inside the client's failure",
         ptr(HttpFailure(HttpFailureKind::badResponse, request, "500", ptr(ServerException("Erreur serveur", 500)))),
         FailureKind::server},
        {"time-out of the client", ptr(HttpFailure(HttpFailureKind::receiveTimeout, request)), FailureKind::network},
        {"anything else", ptr(std::runtime_error("boom")), FailureKind::unknown},
    };
    QSet<QString> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureKind(c.error), c.kind);
        const QString text = errorStateText(c.error);
        // The text must be exactly that of the kind, which leaves no room for details of the
        // single error.
        EXPECT_EQ(text, failureText(c.kind));
        // Pieces of the type names, the SQL, the status and the messages used above. None may
        // appear in the text of any case.
        for (const char* leak : {"Exception", "Failure", "INSERT", "500", "boom", "disk is full", "malformed"})
            EXPECT_FALSE(text.contains(QLatin1String(leak))) << text.toStdString();
        texts.insert(text);
    }
    // The thirteen cases cover eight kinds. If two kinds shared a text, the set would hold fewer
    // than eight.
    EXPECT_EQ(texts.size(), 8); // one text per kind
}

// What a screen shows of a failure and what it leaves in the log: the kind's text on screen, the exception's
// own text in the log under the screen's tag, with the account's credentials out of any address in it.
TEST(Errors, ShownFailureTextLogsTheDetailWithoutCredentials) {
    LogCapture log;
    // The address in this message carries a user name and a password in its query, as an Xtream
    // request does.
    const QString shown = shownFailureText(
        QStringLiteral("[Detail] Not loaded"),
        std::make_exception_ptr(ServerException(
            QStringLiteral(
                "Erreur serveur (500) http://h:8080/player_api.php?username=korva&password=s3cret&action=get_vod_info"),
            500)));
    EXPECT_EQ(shown, failureText(FailureKind::server));
    // One failure gives one log line, with tag and detail together.
    ASSERT_EQ(log.lines().size(), 1);
    const QString& line = log.lines().first();
    // The comparison stops at the path, because the query after it is changed before it is logged.
    EXPECT_TRUE(
        line.startsWith("[Detail] Not loaded: ServerException[500]: Erreur serveur (500) http://h:8080/player_api.php"))
        << line.toStdString();
    // Only the credentials are taken out; the action stays, so the log still says which request
    // failed.
    EXPECT_TRUE(line.contains("action=get_vod_info"));
    EXPECT_FALSE(line.contains("s3cret"));
    EXPECT_FALSE(line.contains("korva"));
}
