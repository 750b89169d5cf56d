#!/usr/bin/env bash
# Writes one row of the figures table in docs/reliability.md, inside the block between
# <!-- figures:begin --> and <!-- figures:end -->: the row whose first cell is KEY is replaced,
# or the row is added at the end of the table. The date of the run goes in the last cell.
# Usage: scripts/update-reliability-doc.sh KEY "FIGURES"
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
doc="$repo_root/docs/reliability.md"

if [[ $# -ne 2 ]]; then
    echo "usage: $0 KEY \"FIGURES\"" >&2
    exit 2
fi
key=$1
figures=${2//|/\/}  # a bar would split the cell
row="| $key | $figures | $(date -u +%Y-%m-%d) |"

if ! grep -q '<!-- figures:begin -->' "$doc" || ! grep -q '<!-- figures:end -->' "$doc"; then
    echo "update-reliability-doc: no figures block in $doc" >&2
    exit 1
fi

tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
KEY="$key" ROW="$row" awk '
    /<!-- figures:begin -->/ { inside = 1 }
    inside && /<!-- figures:end -->/ {
        if (!written) print ENVIRON["ROW"]
        written = 1
        inside = 0
    }
    inside && index($0, "| " ENVIRON["KEY"] " |") == 1 {
        if (!written) print ENVIRON["ROW"]
        written = 1
        next
    }
    { print }
' "$doc" >"$tmp"
cat "$tmp" >"$doc"
echo "docs/reliability.md: $row"
