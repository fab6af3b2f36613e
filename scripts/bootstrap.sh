#!/bin/sh
# Installs what the build and the tests need on a Debian 12 machine, as root.
# Safe to run again: it only installs what is missing. With --bench it also installs the
# peer installer's compiler that make bench compares against; nothing else needs it.
set -eu

packages="cmake make mingw-w64 g++-mingw-w64-i686-posix wine wine32:i386 wine64 \
libboost1.81-dev googletest xvfb locales"
if [ "${1:-}" = --bench ]; then
    packages="$packages nsis"
fi

missing=""
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    need_update=1
fi
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ] || [ "${need_update:-0}" = 1 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    if [ -n "$missing" ]; then
        apt-get install -y -q --no-install-recommends $missing
    fi
fi

# Wine runs the tests under a Japanese locale so that the ANSI code page is 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    if ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
    fi
    locale-gen
fi
