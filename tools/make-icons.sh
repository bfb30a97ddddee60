#!/bin/sh
# Redraws the program's pictures into frontend/icons (needs qt6-base-dev).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC "$root/tools/MakeIcons.cpp" -o "$work/make-icons" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make-icons" "$root/frontend/icons"
