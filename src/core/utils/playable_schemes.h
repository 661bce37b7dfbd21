#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

// The address schemes that the program ever opens as a stream. Addresses that come from outside
// (playlists, provider answers) with any other scheme are dropped, so a downloaded list cannot make
// the player open local files, devices or other handlers. The player checks the same list.
class PlayableSchemes {
public:
    static const QStringList& allowed();

    // True when the address starts with one of the allowed schemes (any case) followed by "://".
    static bool isAllowed(QStringView address);
    static bool isAllowed(QByteArrayView address);
};
