# shellcheck shell=bash
# The release tests' opening, sourced by them: the project's source from their argument, a scratch
# folder $t removed at the end, scripts/lib.sh, the session's checks and report (whose fail wins).
#   . common.sh <report name> <source>
set -euo pipefail
source=$(cd "$2" && pwd)
t=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
trap 'rm -rf "$t"' EXIT
# shellcheck source=../../../scripts/lib.sh
. "$source/scripts/lib.sh"
# shellcheck source=../../session/session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../session/session.sh"
report_begin "$1"
has() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }
status() { [[ $(cat "$t/$1.status") == "$2" ]]; }
# A checkout's copy of the release scripts named, with what they source and run.
copy_scripts() { # <checkout> <script>...
    local checkout=$1
    shift
    mkdir -p "$checkout/scripts" "$checkout/cmake"
    for script; do cp "$source/scripts/$script" "$checkout/scripts/"; done
    cp "$source/scripts/lib.sh" "$checkout/scripts/"
    cp "$source/cmake/release.py" "$checkout/cmake/"
}
# A stand-in tree's version 1.2.3 of 2026-01-02, in CHANGELOG.md, the metainfo and (unless it
# has one) CMakeLists.txt.
version_files() { # <tree>
    mkdir -p "$1/data"
    [[ -f $1/CMakeLists.txt ]] ||
        printf 'project(giftboard\n    VERSION 1.2.3\n    LANGUAGES CXX)\n' >"$1/CMakeLists.txt"
    printf '# Changelog\n\n## [1.2.3] - 2026-01-02\n\n- 测试\n' >"$1/CHANGELOG.md"
    printf '<release version="1.2.3" date="2026-01-02"/>\n' >"$1/data/test.metainfo.xml"
}
