#!/bin/sh
# Builds LEXINST.EXE, MIRSEL.DLL and LEXCHECK.EXE in a build folder of their own and packs
# them with the README's section for package authors and their SHA-256 sums into
# dist/velm-dictionary-tools-<version>.tar.gz, <version> read from LEXINST.EXE's version
# resource. Two runs from one commit give the same bytes.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-dist}
out=$root/dist
export LC_ALL=C SOURCE_DATE_EPOCH=0

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw32.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target lexinst mirsel lexcheck

# FILEVERSION from VS_FIXEDFILEINFO: the signature FEEF04BD, then the structure version,
# then the version's high and low 32-bit words (little-endian, 16-bit parts).
file_version() {
    offset=$(grep -obUaP '\xBD\x04\xEF\xFE' "$1" | head -n 1 | cut -d: -f1)
    set -- $(od -An -tu2 -j $((offset + 8)) -N 8 "$1")
    echo "$2.$1.$4.$3"
}
# The archive takes the installer's version; MIRSEL.DLL keeps a numbering of its own.
version=$(file_version "$build/bin/LEXINST.EXE")
if [ -z "$version" ]; then
    echo "dist: LEXINST.EXE carries no version resource" >&2
    exit 1
fi

name=velm-dictionary-tools-$version
stage=$build/stage/$name
rm -rf "$build/stage"
mkdir -p "$stage" "$out"
cp "$build/bin/LEXINST.EXE" "$build/bin/MIRSEL.DLL" "$build/bin/LEXCHECK.EXE" "$stage/"
# The README's section for package authors, up to the next section of the same level.
awk '/^## For package authors/ {on = 1} on && /^## / && !/^## For package authors/ {exit}
     on {print}' "$root/README.md" > "$stage/PACKAGE-AUTHORS.md"
(cd "$stage" && sha256sum LEXINST.EXE MIRSEL.DLL LEXCHECK.EXE PACKAGE-AUTHORS.md > SHA256SUMS)
touch -h -d @0 "$stage" "$stage"/*
tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner --format=gnu \
    -C "$build/stage" -cf - "$name" | gzip -n -9 > "$out/$name.tar.gz"
echo "$out/$name.tar.gz"
