#!/usr/bin/env bash
# The README's download table names exactly the files of a release's list (scripts/lib.sh), which
# the release makes, the notes list and verify finds them by.
#
#   files.sh <source>
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh" release_files "$1"

# shellcheck disable=SC2016 # a sed expression
mapfile -t table < <(awk '/^## / { on = $0 == "## 下载" } on' "$source/README.md" |
    sed -n 's/^| `\([^`]*\)` |.*/\1/p' | sort)
printf '    [README] %s\n' "${table[@]}"
check "README's download table names the release's files" \
    test "$(printf '%s\n' "${table[@]}")" == "$(release_files '<版本>' '<Debian 版本>' | sort)"

report_end
