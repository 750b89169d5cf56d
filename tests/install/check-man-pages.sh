# Usage: check-man-pages.sh PAGE...
# Fails when man reports a warning while formatting a page (an unknown macro or escape, a line it
# cannot fit) or when lexgrog finds no NAME line for the whatis database. Exits 77 (skipped)
# without man-db.
command -v man >/dev/null && command -v lexgrog >/dev/null || exit 77
status=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        printf '%s:\n%s\n' "$page" "$warnings"
        status=1
    fi
    lexgrog "$page" || status=1
done
exit $status
