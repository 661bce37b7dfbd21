#pragma once

#include <stdexcept>

// Why a playlist address was not taken; the sign-in screen says it in the user's language.
class PlaylistRefused : public std::runtime_error {
public:
    enum class Reason {
        scheme,      // not an http(s) address: nothing was fetched
        empty,       // the answer holds nothing but blanks
        notPlaylist, // neither "#EXTM3U" nor "#EXTINF" where a playlist has them
        noChannel,   // looks like a playlist, yet no entry in it could be kept
    };
    explicit PlaylistRefused(Reason reason) : std::runtime_error("playlist refused"), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};
