#!/usr/bin/env bash
# Every relative link of the documents resolves, in the source tree and where
# the build installs them (into a scratch folder).
# Usage: tools/check-doc-links.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
SRC=$1
BUILD=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-docs.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
bad=0

# Links of a Markdown file that name a file: not a web address, not an anchor.
check_links() {
  local doc=$1 dir target
  dir=$(dirname "$doc")
  while IFS= read -r target; do
    target=${target%%#*}
    [ -n "$target" ] || continue
    if [ ! -e "$dir/$target" ]; then
      echo "FAIL: $doc links to $target, which is not there" >&2
      bad=1
    fi
  done < <(grep -o '](\([^)]*\))' "$doc" | sed 's/^](\(.*\))$/\1/' | grep -v -E '^(https?:|mailto:|#)')
}

for doc in "$SRC/README.md" "$SRC/QUIRKS.md" "$SRC/docs/GUIDE.md"; do check_links "$doc"; done

DESTDIR="$WORK" cmake --install "$BUILD" --prefix /usr >/dev/null
docdir="$WORK/usr/share/doc/vastaron"
for doc in GUIDE.md QUIRKS.md; do
  [ -s "$docdir/$doc" ] || { echo "FAIL: $doc is not installed in share/doc/vastaron" >&2; bad=1; continue; }
  check_links "$docdir/$doc"
done
[ "$bad" = 0 ] && echo "documentation links resolve in the source tree and where installed"
exit "$bad"
