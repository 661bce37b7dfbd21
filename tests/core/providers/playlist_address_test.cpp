/*
 * Splits playlist addresses into a form to store and the secret taken out of it, then puts the
 * secret back. Each row gives an address beside the stored address, user name and password that
 * split must return, and where a password was found, rebuild has to lead back to the same address.
 * The last test takes an address with two different secrets and checks both the result and what is
 * logged.
 */
#include "qt_print.h"

#include "core/providers/playlist_address.h"

#include "support/log_capture.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(PlaylistAddress, SecretsBecomePlaceholdersAndComeBackWhereFetched) {
    struct Case {
        const char* what;
        QString address;
        QString stored;
        QString username;
        QString password;
    };
    // User info comes back percent-decoded, so %40 in it is returned as @. A lone user info or
    // token gives no user name. An address that already holds {cred} gives an empty password and
    // is unchanged, so splitting a stored address again does no harm.
    const Case cases[] = {
        {"a panel's address", "http://h:8080/get.php?username=ana&password=p4ss&type=m3u_plus",
         "http://h:8080/get.php?username=ana&password={cred}&type=m3u_plus", "ana", "p4ss"},
        {"pass and user, upper-case keys, a fragment", "https://h/list?USER=ana&Pass=p4ss#top",
         "https://h/list?USER=ana&Pass={cred}#top", "ana", "p4ss"},
        {"a token alone", "http://h/playlist.m3u?token=abc123", "http://h/playlist.m3u?token={cred}", "", "abc123"},
        {"user info", "http://ana:p%40ss@h:81/list.m3u", "http://ana:{cred}@h:81/list.m3u", "ana", "p@ss"},
        {"a lone user info is the access key", "http://k3y@h/list.m3u", "http://{cred}@h/list.m3u", "", "k3y"},
        {"the same secret twice", "http://ana:p4ss@h/get.php?username=ana&password=p4ss",
         "http://ana:{cred}@h/get.php?username=ana&password={cred}", "ana", "p4ss"},
        {"an @ in the path is no user info", "http://h/list@2.m3u", "http://h/list@2.m3u", "", ""},
        {"an empty password", "http://h/get.php?username=ana&password=&type=m3u",
         "http://h/get.php?username=ana&password=&type=m3u", "ana", ""},
        {"no secret", "http://h/list.m3u?type=m3u_plus", "http://h/list.m3u?type=m3u_plus", "", ""},
        {"already in the stored form", "http://h/get.php?username=ana&password={cred}",
         "http://h/get.php?username=ana&password={cred}", "ana", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlaylistAddress::Parts parts = PlaylistAddress::split(c.address);
        EXPECT_EQ(parts.address, c.stored);
        EXPECT_EQ(parts.username, c.username);
        EXPECT_EQ(parts.password, c.password);
        // Both sides are decoded before comparing, because the rebuilt secret may be
        // percent-encoded where the original was not.
        if (!c.password.isEmpty()) {
            EXPECT_EQ(QUrl::fromPercentEncoding(PlaylistAddress::rebuild(parts.address, parts.password).toUtf8()),
                      QUrl::fromPercentEncoding(c.address.toUtf8()));
        }
    }
    // Rebuilt with the secret percent-encoded: a "&" or "#" in it cannot change the address's structure.
    EXPECT_EQ(PlaylistAddress::rebuild("http://h/get.php?password={cred}&type=m3u", "a&b#c"),
              "http://h/get.php?password=a%26b%23c&type=m3u");
}

// Only one secret is kept per profile: a second, different one is left as written and said so, never lost.
TEST(PlaylistAddress, ADifferentSecondSecretIsLeftAndLogged) {
    // Must exist before split is called, so that it catches the line split logs.
    LogCapture log;
    const PlaylistAddress::Parts parts = PlaylistAddress::split("http://h/get.php?token=t0k&password=p4ss");
    EXPECT_EQ(parts.address, "http://h/get.php?token=t0k&password={cred}");
    EXPECT_EQ(parts.password, "p4ss");
    EXPECT_EQ(log.count("[SECURITY]"), 1);
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("p4ss") || line.contains("t0k"));
}

} // namespace
