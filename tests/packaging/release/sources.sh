#!/usr/bin/env bash
# shellcheck disable=SC2016 # the conditions are evaluated by check
# Qt's source package that a release publishes, kept by scripts/windows-qt.sh --source
# (scripts/lib.sh), from a stand-in package made here with dpkg-source and pinned in a
# checkout of its own, apt-get standing in too: where apt gives the .dsc but not its files (a
# mirror's 404s) the script fails naming the package and the variable that names a kept one, and
# keeps nothing; where apt gives them all, or the variable names a kept one, the same checked tar
# is kept; a tar of another .dsc is refused. Exit 77 (skipped) where the Windows Qt's tools are
# not installed.
#
#   sources.sh <source>
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh" release_sources "$1"
# shellcheck source=standin-package.sh
. "$(dirname "$0")/standin-package.sh"

"$source/scripts/install-deps.sh" --check --windows-qt >/dev/null 2>&1 || {
    echo "SKIP: release_sources: the Windows Qt's tools are not installed"
    exit 77
}

# The package, and another of the same name and version, its .dsc another (a tar of it, too).
name=qtbase-opensource-src
standin_package "$t/$name" "$name" 5.15.8+standin-1 "the source"
standin_package "$t/other-$name" "$name" 5.15.8+standin-1 "another source"
(cd "$t/other-$name" && tar -cf "$t/other-$name.tar" -- *)

# A checkout with the scripts and that pin.
checkout=$t/checkout
copy_scripts "$checkout" windows-qt.sh install-deps.sh
cp "$t/$name.pin" "$checkout/scripts/source-packages.sha256"

# apt-get as the mirror answers: STANDIN_APT=all gives the .dsc and its files, =dsc the .dsc
# alone and fails as apt does on a 404. Each call is logged.
mkdir "$t/bin"
cat >"$t/bin/apt-get" <<EOF
#!/bin/bash
echo "\$*" >>"$t/apt.calls"
request=\${*: -1}
folder=$t/\${request%%=*}
cp "\$folder/\${request/=/_}.dsc" .
[[ \$STANDIN_APT == all ]] || { echo "E: Failed to fetch (404  Not Found)" >&2; exit 100; }
find "\$folder" -maxdepth 1 -name '*.tar.xz' -exec cp {} . \;
EOF
chmod +x "$t/bin/apt-get"

# keep <case> <script[,argument]> <apt> [<environment>...]: its output and status.
keep() {
    local case=$1 command apt=$3
    IFS=, read -ra command <<<"$2"
    shift 3
    rm -f "$t/apt.calls"
    set +e
    env PATH="$t/bin:$PATH" GIFTBOARD_CACHE="$t/$case.cache" STANDIN_APT="$apt" "$@" \
        "$checkout/scripts/${command[0]}" "${command[@]:1}" >"$t/$case.out" 2>"$t/$case.err"
    echo $? >"$t/$case.status"
    set -e
    sed "s/^/    [$case] /" "$t/$case.err" "$t/$case.out"
}
kept() { tail -n 1 "$t/$1.out"; }
cache_empty() { [[ -z $(find "$t/$1.cache" -name '*.tar' 2>/dev/null) ]]; }
pinned() { # <case> <package>: the tar it printed is the pinned package, in the cache
    local tar
    tar=$(kept "$1")
    [[ $tar == "$t/$1.cache/"$2_*.tar ]] && mkdir "$t/$1.check" &&
        check_pinned_source "$tar" "$2" "$t/$1.check" "$checkout/scripts/source-packages.sha256"
}

# <label> <script> <package> <variable>: each package by its script, with the same cases.
while read -r label script name variable; do
    keep "$label-404" "$script" dsc
    check "$label, apt gives only the .dsc: fails" status "$label-404" 1
    check "$label, apt gives only the .dsc: names $name" has "$t/$label-404.err" "$name"
    check "$label, apt gives only the .dsc: names $variable" has "$t/$label-404.err" "$variable"
    check "$label, apt gives only the .dsc: keeps nothing" cache_empty "$label-404"

    keep "$label-apt" "$script" all
    check "$label, from apt: kept" status "$label-apt" 0
    check "$label, from apt: the pinned package, checked" pinned "$label-apt" "$name"

    cp "$(kept "$label-apt")" "$t/$label-published.tar"
    keep "$label-given" "$script" dsc "$variable=$t/$label-published.tar"
    check "$label, given: kept" status "$label-given" 0
    check "$label, given: apt not asked" eval '[[ ! -f $t/apt.calls ]]'
    check "$label, given: the same bytes as from apt" \
        cmp "$(kept "$label-given")" "$t/$label-published.tar"

    keep "$label-other" "$script" all "$variable=$t/other-$name.tar"
    check "$label, another .dsc given: fails" status "$label-other" 1
    check "$label, another .dsc given: names $variable" has "$t/$label-other.err" \
        "$variable is not the pinned"
    check "$label, another .dsc given: keeps nothing" cache_empty "$label-other"
done <<CASES
qtbase windows-qt.sh,--source $name GIFTBOARD_QT_SOURCE
CASES

report_end
