#!/bin/bash
# The bash completion of landex: what it offers for a command line, the function called as bash calls it
# (COMP_WORDS and COMP_CWORD set, the replies read from COMPREPLY).   Usage: CompletionTest.sh COMPLETION-FILE
set -u
# shellcheck source=/dev/null
source "$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/a folder" "$scratch/other"
touch "$scratch/archive.zip"
failures=0

# complete EXPECTED WORD... : the replies for the last word, sorted, joined by "|".
complete_case() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _landex
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
    if [ "$got" = "$expected" ]; then
        echo "ok: ${COMP_WORDS[*]} -> $got"
    else
        echo "FAILED: ${COMP_WORDS[*]}: expected '$expected', got '$got'" >&2
        failures=$((failures + 1))
    fi
}

complete_case "search" landex se
complete_case "stale" landex st
complete_case "--as-of" landex stale --a
complete_case "export" landex ex
complete_case "card|config" landex c
complete_case "card|config|diff|export|find|gis|grep|history|import|info|register|search|stale|verify" landex ""
complete_case "register" landex reg
complete_case "object|right" landex register --per ""
complete_case "--no-persons" landex register --n
complete_case "gis" landex gi
complete_case "geojson|gpkg" landex gis --to x.gpkg --format g
complete_case "--to|--to-crs" landex gis --to
complete_case "--help|--version" landex --
complete_case "--json" landex import --j
complete_case "--quiet" landex export --to /tmp --q
complete_case "--help|--json|--null" landex search --
complete_case "--number" landex export --nu
complete_case "$scratch/a folder" landex export --to "$scratch/a"
complete_case "" landex export --mask ""
complete_case "$scratch/archive.zip" landex import "$scratch/ar"
complete_case "--all|--ca|--help|--json" landex verify --
complete_case "--field|--help|--json|--objects|--rescan" landex grep --
complete_case "holder" landex grep --field ho
complete_case "" landex frobnicate --
[ "$failures" -eq 0 ]
