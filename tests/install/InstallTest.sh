#!/bin/sh
# The install into a scratch prefix that its user cannot write, run as a non-root user: the settings are
# written under XDG_CONFIG_HOME (~/.config without it), the base lies under that user's home, and the
# build's own Landex.ini never ships.   Usage: InstallTest.sh BUILD-DIR SAMPLES-DIR
set -eu
build=$1
samples=$2

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
prefix=$scratch/prefix
home=$scratch/home
failures=0

check() {
    what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

quietly() {
    "$@" >/dev/null
}

cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$home/tmp" "$home/runtime"
chmod 700 "$home/runtime"
cp "$samples/kvoks_v03_MikePodshivalov-building.xml" "$scratch/"
(cd "$scratch" && zip -q building.zip kvoks_v03_MikePodshivalov-building.xml)
chmod 644 "$scratch/building.zip"

# As root, the user is nobody and the installed files stay root's, as a package leaves them; as anyone
# else, the caller runs it with the write permission taken off the prefix.
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$home"
    run_as="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
    chmod -R a-w "$prefix"
    run_as=
fi
environment="HOME=$home PATH=/usr/bin:/bin LC_ALL=C.UTF-8 TMPDIR=$home/tmp XDG_RUNTIME_DIR=$home/runtime"
# A sanitizer build's programs keep the runtime's options the tests run with.
environment="$environment${ASAN_OPTIONS:+ ASAN_OPTIONS=$ASAN_OPTIONS}"
# $environment holds no blanks: mktemp's names have none, nor do the runtime's options.
as_user() {
    $run_as env -i $environment "$@"
}
as_user test ! -w "$prefix/lib/landex" || { echo "FAILED: the prefix is writable for its user" >&2; exit 1; }

program=$prefix/lib/landex
# What the build's program folder holds but a Landex.ini that a run of the build may have written there,
# and the catalogues, which go to share/locale; and the marker of an installed folder.
shipped() {
    [ "$(cd "$program" && ls)" = "$( (cd "$build/program" && ls | grep -vx -e Landex.ini -e locale; echo Landex.installed) | sort)" ]
}
check "the program folder holds the shipped files only, no Landex.ini of the build" shipped
check "bin/landex leads into the program folder" test "$(readlink -f "$prefix/bin/landex")" = "$program/landex"
check "the manual page is installed compressed" gzip -t "$prefix/share/man/man1/landex.1.gz"
check "the bash completion is installed" test -f "$prefix/share/bash-completion/completions/landex"
check "landex runs from bin/" quietly as_user "$prefix/bin/landex" --version
russian() {
    as_user LC_ALL=ru_RU.UTF-8 "$prefix/bin/landex" frobnicate 2>&1 | grep -q "неизвестная команда"
}
check "the installed catalogue speaks Russian where the locale is Russian" russian

defaults() {
    printf '[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=%s\n' "$home/Landex" | cmp -s - "$1"
}
check "a first start succeeds" quietly as_user "$prefix/bin/landex" config
check "a first start writes the defaults to ~/.config/landex/Landex.ini" defaults "$home/.config/landex/Landex.ini"
check "nothing is written into the program folder" test ! -e "$program/Landex.ini"

imported() {
    as_user "$prefix/bin/landex" import "$scratch/building.zip" >/dev/null &&
        test -f "$home/Landex/40/40 27/40 27 000000/40 27 000000 171/40 27 000000 171 29-11-2021.xml"
}
check "an import files into the base under the user's home" imported

check "XDG_CONFIG_HOME is where the settings go when set" quietly as_user XDG_CONFIG_HOME="$home/xdg" \
    "$prefix/bin/landex" config
check "XDG_CONFIG_HOME gets the defaults" defaults "$home/xdg/landex/Landex.ini"

printf '[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=%s\n' "$home/other" >"$home/xdg/landex/Landex.ini"
kept() {
    as_user XDG_CONFIG_HOME="$home/xdg" "$prefix/bin/landex" import "$scratch/building.zip" >/dev/null &&
        test -d "$home/other/40" && grep -qx "Directory=$home/other" "$home/xdg/landex/Landex.ini"
}
check "the user's own settings are read, not overwritten" kept

# The window, started for a user without settings, makes them too (offscreen: no display needed).
window() {
    $run_as env -i $environment XDG_CONFIG_HOME="$home/view" QT_QPA_PLATFORM=offscreen "$prefix/bin/LandexView" \
        >/dev/null 2>&1 &
    pid=$!
    # The engine writes the missing keys one at a time.
    made=1
    for _ in $(seq 100); do
        ! defaults "$home/view/landex/Landex.ini" || { made=0; break; }
        sleep 0.1
    done
    sleep 1
    alive=0
    kill -0 "$pid" 2>/dev/null || alive=1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$made" -eq 0 ] && [ "$alive" -eq 0 ]
}
[ ! -e "$program/LandexView" ] || check "LandexView starts and writes the user's settings" window

[ "$failures" -eq 0 ]
