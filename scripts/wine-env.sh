# Environment of the test Wine prefix; sourced by the other scripts.
# WINEPREFIX may be set by the caller (CTest sets it to the build tree's prefix).
: "${WINEPREFIX:=$(cd "$(dirname "$0")/.." && pwd)/build/wineprefix}"
export WINEPREFIX
export WINEARCH=win64
# Japanese locale: the ANSI code page is 932 as on the systems the programs are written for.
export LC_ALL=ja_JP.UTF-8
# Keep Wine from offering its Mono and Gecko add-ons.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No display is needed: the prefix uses the null graphics driver.
unset DISPLAY WAYLAND_DISPLAY
