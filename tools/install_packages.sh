#!/bin/sh
# Installs those packages of packages.txt, and of the arguments, that are missing.
set -eu
missing=
for package in $(sed 's/#.*//' "$(dirname "$0")/packages.txt") "$@"; do
  status=$(dpkg-query --show --showformat '${db:Status-Status}\n' "$package" 2>/dev/null || true)
  echo "$status" | grep -qx installed || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

echo "Installing$missing"
[ "$(id -u)" = 0 ] && sudo= || sudo=sudo
apt="$sudo env DEBIAN_FRONTEND=noninteractive apt-get -qq -o Acquire::Retries=3"
if ! { $apt update && $apt install --no-install-recommends $missing >/dev/null; }; then
  echo "error: these Debian 12 packages are needed and could not be installed:$missing" >&2
  exit 1
fi
