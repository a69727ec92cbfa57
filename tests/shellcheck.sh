#!/usr/bin/env bash
# Runs `shellcheck -x`, with the tree's .shellcheckrc, over every shell script of the git checkout,
# found anew each run (tracked or not yet, unless ignored): *.sh, *.bash, and files with a sh or
# bash shebang.
#
#   tests/shellcheck.sh <source dir>
# Exit status: 0 clean, 1 a finding, 77 no shellcheck or no git checkout (CTest: skipped).
set -euo pipefail
cd "$1"

if ! command -v shellcheck >/dev/null; then
    echo "SKIP: shellcheck is not installed (scripts/install-deps.sh --test installs it)"
    exit 77
fi
if [[ $(git rev-parse --show-toplevel 2>/dev/null) != "$PWD" ]]; then
    echo "SKIP: $PWD is not a git checkout, whose files say which scripts are ours"
    exit 77
fi

shebang='^#!.*[/[:space:]](ba|da|k)?sh([[:space:]]|$)'
scripts=()
while IFS= read -r -d '' file; do
    [[ -f $file && ! -L $file ]] || continue
    first=
    [[ $file == *.sh || $file == *.bash ]] || IFS= read -r first <"$file" || true
    if [[ $file == *.sh || $file == *.bash || $first =~ $shebang ]]; then
        scripts+=("$file")
    fi
done < <(git ls-files -z --cached --others --exclude-standard)
if [[ ${#scripts[@]} -eq 0 ]]; then
    echo "FAIL: no shell script found in $PWD"
    exit 1
fi

echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p') -x over:"
printf '    %s\n' "${scripts[@]}"
if shellcheck -x "${scripts[@]}"; then
    echo "PASS: shellcheck"
else
    echo "FAIL: shellcheck (the findings above)"
    exit 1
fi
