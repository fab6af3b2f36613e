#!/bin/sh
# Creates the test prefix afresh and starts the run's wineserver (create),
# or stops that wineserver (stop).
set -eu
. "$(dirname "$0")/wine-env.sh"

case "${1:-}" in
create)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # Dialogs and message boxes exist and take messages without a display.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
    # A fresh prefix reports Windows 7; users run Windows 10.
    winecfg -v win10 >/dev/null 2>&1
    wineserver -w
    # One persistent wineserver for the whole run; it picks up the null driver. It is
    # detached from this script's output so that the caller does not wait for it.
    setsid wineserver -f -p </dev/null >/dev/null 2>&1 &
    wine cmd /c exit 0 >/dev/null 2>&1
    ;;
stop)
    wineserver -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 create|stop" >&2
    exit 2
    ;;
esac
