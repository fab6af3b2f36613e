#!/bin/sh
# make bench: times the installer against its floors in a Wine prefix of its own
# (build/bench-prefix) and prints one table. Each figure runs its program and its floor
# alternately in the same run, several rounds each (BENCH_ROUNDS, 7 by default), and
# reports both medians and their ratio. The machines are shared: read the ratios, not the
# times. A figure whose run fails prints why instead of numbers, and the script then ends
# with status 1 after the table. BENCH_FIGURES picks some of them (e.g. "b1 size").
#
#   bench/run.sh [build folder]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bin="$build/bin"
rounds=${BENCH_ROUNDS:-7}
export WINEPREFIX="$build/bench-prefix"
. "$root/scripts/wine-env.sh"

rows=$(mktemp)
failed=0
trap 'rm -f "$rows"; "$root/scripts/wine-prefix.sh" stop' EXIT

# row FIGURE PROGRAM FLOOR RATIO GOAL VERDICT
row() { printf '%s|%s|%s|%s|%s|%s\n' "$@" >> "$rows"; }
fail_row() {
    row "$1" "-" "-" "-" "$2" "failed: $3"
    failed=1
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# within RATIO LIMIT: "yes" when the ratio is at most the limit.
within() { awk -v r="$1" -v l="$2" 'BEGIN { print (r <= l) ? "yes" : "no" }'; }
# timed_row FIGURE GOAL_TEXT LIMIT MEDIAN_LINE
timed_row() {
    set -- "$1" "$2" "$3" $4
    r=$(ratio "$5" "$6")
    row "$1" "$5 ms" "$6 ms" "$r" "$2" "$(within "$r" "$3")"
}
# A benchmark program from bin/.
bench_win() {
    program=$1
    shift
    wine "$bin/$program" "$@"
}
reg32() { wine 'C:\windows\syswow64\reg.exe' "$@" >/dev/null; }
imports() {
    LC_ALL=C i686-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print toupper($3) }' | sort
}
kib() { echo $(( ($(stat -c %s "$1") + 1023) / 1024 )); }

echo "Preparing the benchmark Wine prefix (build/bench-prefix) ..."
"$root/scripts/wine-prefix.sh" create
drive_c="$WINEPREFIX/drive_c"
work="$drive_c/bench"
rm -rf "$work"
mkdir -p "$work"
cp "$bin/bench_alternate.exe" "$bin/bench_state.exe" "$work/"
logs="$build/bench-logs"
rm -rf "$logs"
mkdir -p "$logs"

# alternate FIGURE FOLDER RESET EXIT PROGRAM EXIT FLOOR: the median line, or nothing
alternate() {
    figure=$1
    shift
    wine 'C:\bench\bench_alternate.exe' "$rounds" "$@" 2>"$logs/$figure.log" |
        tr -d '\r' | grep '^median ' || true
}

# B1: start, one-instance check and failure line, against a do-nothing program with the
# same manifest and imports.
figure_b1() {
    dir="$work/start"
    mkdir -p "$dir"
    cp "$bin/LEXINST.EXE" "$bin/bench_idle.exe" "$dir/"
    if [ "$(imports "$bin/LEXINST.EXE")" != "$(imports "$bin/bench_idle.exe")" ]; then
        fail_row "B1 start-up" "ratio <= 1.1" "the floor's imports differ from LEXINST.EXE's"
        return
    fi
    line=$(alternate b1 'C:\bench\start' - 1 'C:\bench\start\LEXINST.EXE /S=log.txt' \
        0 'C:\bench\start\bench_idle.exe')
    [ -n "$line" ] || {
        fail_row "B1 start-up" "ratio <= 1.1" "see build/bench-logs/b1.log"
        return
    }
    timed_row "B1 start-up" "ratio <= 1.1" 1.1 "$line"
}

# B2: 200 DIC and 100 DAR installed silently with three versions installed, the host
# libraries' Download doing nothing; against opening each file and reading its header.
figure_b2() {
    dir="$work/install"
    mkdir -p "$dir"
    cp "$bin/LEXINST.EXE" "$bin/velmlib.dll" "$bin/vmdelib.dll" "$bin/bench_read_heads.exe" \
        "$dir/"
    for v in 32 33 34; do cp "$bin/velmdl_wide.dll" "$dir/VELM${v}DL.DLL"; done
    reg32 add 'HKCU\Software\VelmTest\vmdelib' /v Versions /t REG_SZ /d '32,33,34' /f
    reg32 add 'HKCU\Software\VelmTest\velmdl' /v DicCodes /t REG_SZ /d '160' /f
    reg32 add 'HKCU\Software\VelmTest\velmdl' /v DarTypes /t REG_SZ /d '17' /f
    bench_win make_bench_package.exe 'C:\bench\install' 200 100 0
    line=$(alternate b2 'C:\bench\install' - 0 'C:\bench\install\LEXINST.EXE /S=log.txt' \
        0 'C:\bench\install\bench_read_heads.exe C:\bench\install 200 100 0')
    [ -n "$line" ] || {
        fail_row "B2 silent install" "ratio <= 2" "see build/bench-logs/b2.log"
        return
    }
    # Every run handed all 300 dictionaries to VELM 34's library.
    runs=$((rounds + 1))
    dics=$(grep -c '^SetDicW ' "$dir/hostcalls.log" || true)
    dars=$(grep -c '^SetAbbDicW ' "$dir/hostcalls.log" || true)
    if [ "$dics" != $((200 * runs)) ] || [ "$dars" != $((100 * runs)) ]; then
        fail_row "B2 silent install" "ratio <= 2" \
            "the host library got $dics DIC and $dars DAR in $runs runs"
        return
    fi
    timed_row "B2 silent install" "ratio <= 2" 2 "$line"
}

# B3: the removal of a product (LEXINST.EXE /U /S /P=) out of full profiles and
# registrations. Not measured yet; this row is where its benchmark goes.
figure_b3() {
    row "B3 silent removal" "-" "-" "-" "ratio <= 1.5" "not built yet"
}

# B4: the header library's probe of 1000 DAR files against reading their headers.
figure_b4() {
    line=$(bench_win bench_header_probe.exe 'C:\bench\probe' 1000 "$rounds" 2>"$logs/b4.log" |
        tr -d '\r' | grep '^median ' || true)
    [ -n "$line" ] || {
        fail_row "B4 header probe" "ratio <= 2" "see build/bench-logs/b4.log"
        return
    }
    timed_row "B4 header probe" "ratio <= 2" 2 "$line"
}

# B5: LEXINST.EXE with the reference host against an installer of the peer's that copies
# the same files and writes the same registry values, made from LEXINST's own result. The
# 300 files are 200 DIC (20 in each of the ten dictionary sets, as many as a set holds),
# 30 DAR (as many as the abbreviation list holds) and 70 DRT.
figure_b5() {
    goal="LEXINST <= 1.0 x peer"
    if ! command -v makensis >/dev/null; then
        fail_row "B5 peer" "$goal" "makensis missing (make bench installs it)"
        return
    fi
    dir="$work/peer"
    mkdir -p "$dir"
    cp "$bin/LEXINST.EXE" "$bin/velmlib.dll" "$bin/vmdelib.dll" "$bin/refhost/VELM34DL.DLL" \
        "$dir/"
    reg32 add 'HKCU\Software\VelmTest\vmdelib' /v Versions /t REG_SZ /d '34' /f
    bench_win make_bench_package.exe 'C:\bench\peer' 200 30 70 uninstaller
    state='C:\bench\bench_state.exe'
    wine "$state" reset
    if ! (cd "$dir" && wine 'C:\bench\peer\LEXINST.EXE' '/S=log.txt'); then
        fail_row "B5 peer" "$goal" "LEXINST.EXE did not install the package"
        return
    fi
    wine "$state" dump 'C:\bench\lexinst.state'
    wine "$state" script 'C:\bench\nsis'
    (cd "$work/nsis" && makensis -V1 peer.nsi) > "$logs/b5-makensis.log" 2>&1 || {
        fail_row "B5 peer" "$goal" "makensis failed, see build/bench-logs/b5-makensis.log"
        return
    }
    cp "$work/nsis/peer_setup.exe" "$dir/"
    wine "$state" reset
    (cd "$dir" && wine 'C:\bench\peer\peer_setup.exe' /S) || true
    wine "$state" dump 'C:\bench\peer.state'
    if ! diff "$work/lexinst.state" "$work/peer.state" > "$logs/b5-state.diff"; then
        fail_row "B5 peer" "$goal" "the peer left another state, see build/bench-logs/b5-state.diff"
        return
    fi
    line=$(alternate b5 'C:\bench\peer' "$state reset" 0 'C:\bench\peer\LEXINST.EXE /S=log.txt' \
        0 'C:\bench\peer\peer_setup.exe /S')
    [ -n "$line" ] || { fail_row "B5 peer" "$goal" "see build/bench-logs/b5.log"; return; }
    timed_row "B5 peer" "$goal" 1.0 "$line"
}

# Size: the shipped files as they are in bin/ against a do-nothing static program.
figure_size() {
    floor="$bin/bench_size_floor.exe"
    for f in "$bin/LEXINST.EXE" "$bin/MIRSEL.DLL" "$floor"; do
        if LC_ALL=C i686-w64-mingw32-objdump -h "$f" | grep -q '\.debug_'; then
            fail_row "Size" "<= 256 KiB each" "$(basename "$f") is not stripped"
            return
        fi
    done
    lex=$(kib "$bin/LEXINST.EXE")
    mir=$(kib "$bin/MIRSEL.DLL")
    flo=$(kib "$floor")
    met=$( [ "$lex" -le 256 ] && [ "$mir" -le 256 ] && echo yes || echo no)
    row "Size" "LEXINST $lex KiB, MIRSEL $mir KiB" "$flo KiB" \
        "$(ratio "$lex" "$flo"), $(ratio "$mir" "$flo")" "<= 256 KiB each" "$met"
}

for figure in ${BENCH_FIGURES:-b1 b2 b3 b4 b5 size}; do
    echo "Running $figure ..."
    "figure_$figure"
done

echo
awk -F'|' '
    { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END {
        split("figure|program (median)|floor (median)|ratio|goal|met", head, "|")
        for (i = 1; i <= 6; i++) if (length(head[i]) > w[i]) w[i] = length(head[i])
        line = ""
        for (i = 1; i <= 6; i++) line = line sprintf("%-" w[i] "s  ", head[i])
        print line
        for (r = 1; r <= NR; r++) {
            line = ""
            for (i = 1; i <= 6; i++) line = line sprintf("%-" w[i] "s  ", cell[r, i])
            print line
        }
    }' "$rows"
echo
echo "Rounds per figure: $rounds. Times of each round: build/bench-logs/."
exit "$failed"
