#!/bin/sh
# Runs LEXINST.EXE silently on the bundled sample package in the demo's own Wine prefix
# and shows what it logged and the exit code it returned.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export WINEPREFIX="$build/demo-prefix"
. "$root/scripts/wine-env.sh"

"$root/scripts/wine-prefix.sh" create
package="$WINEPREFIX/drive_c/velmdemo"
rm -rf "$package"
mkdir -p "$package"
cp "$root"/demo/package/* "$package/"
cp "$build/bin/LEXINST.EXE" "$package/"

printf 'Package C:\\velmdemo: %s\n' "$(ls "$package" | tr '\n' ' ')"
echo "Running: LEXINST.EXE /S=demo.log"
status=0
wine 'C:\velmdemo\LEXINST.EXE' '/S=demo.log' || status=$?
echo "Exit code: $status"
echo "Log (demo.log, code page 932):"
iconv -f CP932 -t UTF-8 "$package/demo.log" | sed 's/\r$//; s/^/  /'
"$root/scripts/wine-prefix.sh" stop
