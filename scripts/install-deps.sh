#!/usr/bin/env bash
# Installs what PravixConfig needs to build, run and test on Debian 12.
# Idempotent: packages already present are skipped by apt-get.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  firebird3.0-server firebird3.0-utils firebird-dev util-linux
  libcurl4-openssl-dev curl
  cups cups-client
  xvfb xauth xdotool
  fonts-dejavu-core
  openbox
  qt6-translations-l10n
  fonts-wine
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  # The server package asks for its SYSDBA password; the test server sets its own.
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password masterkey" | $SUDO debconf-set-selections
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests run as the shops do, under pt_BR.UTF-8 (locale -a lists it as pt_BR.utf8).
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  $SUDO localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
fi
