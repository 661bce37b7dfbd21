#!/bin/bash
# setup_packages_check.sh <source tree>: every name in the set-up list is a real Debian package that set-up left
# installed. A virtual or misspelt name is never reported installed, so it would make every later run of
# scripts/setup call apt-get (and sudo) again although nothing is missing.
set -euo pipefail
mapfile -t packages < <("$1/scripts/setup" --list)
[ "${#packages[@]}" -gt 20 ] || { echo "only ${#packages[@]} packages listed by scripts/setup --list"; exit 1; }
bad=0
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    echo "not an installed package: $p (${status:-unknown to dpkg})"
    bad=1
  fi
done
[ $bad -eq 0 ] && echo "${#packages[@]} set-up packages installed"
exit $bad
