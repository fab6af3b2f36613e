#!/bin/sh
# Proves that make dist repeats itself: two clean clones of the current commit, each built
# in its own folder, must give byte-identical archives.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git -C "$root" rev-parse HEAD)
for n in 1 2; do
    git clone -q --no-local "$root" "$work/clone$n"
    git -C "$work/clone$n" checkout -q "$commit"
    sh "$work/clone$n/scripts/dist.sh" "$work/clone$n/out-$n" >/dev/null
done
a=$(ls "$work"/clone1/dist/*.tar.gz)
b=$(ls "$work"/clone2/dist/*.tar.gz)
if cmp "$a" "$b"; then
    echo "dist is reproducible: $(basename "$a") $(sha256sum < "$a" | cut -c1-64)"
else
    echo "dist differs between two builds of $commit" >&2
    exit 1
fi
