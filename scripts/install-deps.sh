#!/bin/sh
# Installs every Debian package the build, the program and the tests need.
# Idempotent: when everything is present it only checks and returns.
# With --fuzz also what make fuzz needs.
set -eu

PACKAGES="
build-essential
cmake
ninja-build
ccache
pkg-config
qt6-base-dev
qt6-base-dev-tools
qt6-charts-dev
qt6-multimedia-dev
libqt6opengl6-dev
libqt6svg6
libsqlcipher-dev
libzip-dev
libicu-dev
libfreexl-dev
libgumbo-dev
qt6-webengine-dev
zlib1g-dev
libssl-dev
libsodium-dev
unicode-data
bzip2
libbz2-dev
fonts-wqy-microhei
fonts-noto-cjk
xvfb
xauth
qt6-translations-l10n
poppler-utils
locales
"

# make fuzz also needs clang and its libFuzzer runtime.
FUZZ_PACKAGES="
clang
libclang-rt-14-dev
"
if [ "${1:-}" = "--fuzz" ]; then
    PACKAGES="$PACKAGES $FUZZ_PACKAGES"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# The program's users run it in zh_CN.UTF-8 and the tests run there too (the
# fonts fontconfig picks follow the locale); some tests type amounts under a
# decimal-comma locale to show that numbers read the same on every machine.
# Both locales are generated where missing.
for name in zh_CN de_DE; do
    if ! locale -a 2>/dev/null | grep -qix "$name\.utf-\?8"; then
        echo "Generating the $name.UTF-8 locale"
        $SUDO localedef -i "$name" -f UTF-8 "$name.UTF-8"
    fi
done
