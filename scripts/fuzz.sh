#!/bin/sh
# Runs every reader's fuzz campaign under Wine in a prefix of its own:
#   fuzz.sh BUILD_DIR
# FUZZ_SECONDS is the whole budget (default 600), shared by four rounds of two drivers at
# a time; FUZZ_SEED fixes the seed (default: one from the clock, printed). Findings are
# saved under BUILD_DIR/fuzz/findings with their seed and case number; a driver stops at
# its first finding. The exit code is 1 when anything was found.
set -u
BUILD=$(cd "${1:-build}" && pwd)
TOTAL=${FUZZ_SECONDS:-600}
SEED=${FUZZ_SEED:-$(date +%s)}
ROUND=$((TOTAL / 4))
WORK="$BUILD/fuzz"
BIN="$BUILD/bin"
SCRIPTS=$(cd "$(dirname "$0")" && pwd)

export WINEPREFIX="$WORK/wineprefix"
mkdir -p "$WORK/findings" "$WORK/request"
echo "Preparing the fuzz Wine prefix ($WINEPREFIX) ..."
sh "$SCRIPTS/wine-prefix.sh" create || exit 1

# The install request driver writes a package next to itself and its stand-ins record
# their calls there: it runs from a folder of its own.
for f in fuzz_install_request.exe velmlib.dll vmdelib.dll velmdl_ansi.dll velmdl_wide.dll; do
    cp "$BIN/$f" "$WORK/request/" || exit 1
done

run() {  # run READER EXE
    (cd "$WORK" && "$SCRIPTS/wine-run.sh" "$2" --seed="$SEED" --seconds="$ROUND" \
        --findings=findings >"$WORK/$1.log" 2>&1)
    echo $? >"$WORK/$1.rc"
}

echo "Seed $SEED, $ROUND s per round, two drivers at a time"
# Pairs never share registry keys: the registry readers each run beside a file reader.
run command_line "$BIN/fuzz_command_line.exe" & run product_records "$BIN/fuzz_product_records.exe"; wait
run setup_description "$BIN/fuzz_setup_description.exe" & run profile_removal "$BIN/fuzz_profile_removal.exe"; wait
run dictionary_header "$BIN/fuzz_dictionary_header.exe" & run mirsel "$BIN/fuzz_mirsel.exe"; wait
run install_request "$WORK/request/fuzz_install_request.exe"
sh "$SCRIPTS/wine-prefix.sh" stop

status=0
echo
for reader in command_line setup_description install_request dictionary_header product_records \
              profile_removal mirsel; do
    cat "$WORK/$reader.log"
    rc=$(cat "$WORK/$reader.rc")
    if [ "$rc" != 0 ]; then
        echo "  ($reader ended with exit code $rc)"
        status=1
    fi
done
exit $status
