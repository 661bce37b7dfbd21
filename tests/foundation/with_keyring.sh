#!/bin/sh
# Runs a command in its own D-Bus session with a fresh gnome-keyring, unlocked with a throw-away
# password, so the real secure store (Secret Service) can be tested without touching the user's keyring.
home=$(mktemp -d)
mkdir -p "$home/run" && chmod 700 "$home/run"
HOME="$home" XDG_DATA_HOME="$home/share" XDG_RUNTIME_DIR="$home/run" \
  dbus-run-session -- sh -c 'printf "%s" "krv-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
status=$?
rm -rf "$home"
exit $status
