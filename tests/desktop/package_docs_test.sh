#!/usr/bin/env bash
# An install puts the copyright file and the changelog where a Debian package keeps them, in the
# formats it wants them, and every compressed file in it carries no name or time (gzip -n), so
# the package builds the same twice.
# Usage: package_docs_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake="$1" build="$2" version="$3"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
"$cmake" --install "$build" --prefix "$root/usr" >/dev/null
doc="$root/usr/share/doc/tessaryn"
fail() { echo "$*"; exit 1; }

[ -f "$doc/copyright" ] || fail "no ${doc#"$root"}/copyright"
[ "$(head -n1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright: the first line is not the machine-readable format's"
grep -qxF "Files: *" "$doc/copyright" || fail "copyright: no paragraph for every file"

[ -f "$doc/changelog.gz" ] || fail "no ${doc#"$root"}/changelog.gz"
changelog=$(gzip -dc "$doc/changelog.gz")
[[ "$(head -n1 <<<"$changelog")" == "tessaryn ($version) "*"; urgency="* ]] ||
  fail "changelog: the first entry is not for version $version"
tail -n1 <<<"$changelog" |
  grep -qE '^ -- .+ <[^>]+>  (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}$' ||
  fail "changelog: the trailer line is not a maintainer and a date"

gzipped=0
while IFS= read -r -d '' gz; do
  gzipped=$((gzipped + 1))
  # The header's flags byte must not mark a stored name (bit 3) and its time must be zero.
  read -r flags t1 t2 t3 t4 < <(od -An -tu1 -j3 -N5 "$gz")
  (( (flags & 8) == 0 && t1 == 0 && t2 == 0 && t3 == 0 && t4 == 0 )) ||
    fail "${gz#"$root"}: compressed with its name or time (not gzip -n)"
done < <(find "$root" -name '*.gz' -print0)
[ "$gzipped" -ge 3 ] || fail "expected the manual pages and the changelog compressed, found $gzipped files"
