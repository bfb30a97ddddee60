#!/bin/sh
# Starts LandexView under Xvfb on a scratch base filled with sample documents and saves the window as
# docs/screenshot.png: a content search with its rows, and a card. Usage: tools/screenshot.sh [build folder]
# (default: build). Needs xvfb, x11-utils (xwininfo), xdotool and qt6-base-dev.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program folder of its own, so the real one's Landex.ini and base stay untouched.
mkdir -p "$work/program" "$work/base" "$work/in" "$work/tmp"
cp -r "$build/program/." "$work/program/"
rm -f "$work/program/Landex.ini"
printf '[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=%s\n' "$work/base" >"$work/program/Landex.ini"
for sample in "$root"/tests/data/samples/k*.xml; do
    (cd "$(dirname "$sample")" && zip -q "$work/in/$(basename "$sample" .xml).zip" "$(basename "$sample")")
done
TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" "$work/program/landex" import "$work"/in/*.zip >/dev/null || true

g++ -std=c++20 -fPIC "$root/tools/GrabWindow.cpp" -o "$work/grab-window" $(pkg-config --cflags --libs Qt6Gui)

# The session a newcomer sees first: a content search on the search page, its rows with their columns, and
# the card of the first one beside the window.
cat >"$work/session.sh" <<SESSION
#!/bin/sh
set -eu
TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" LC_ALL=C.UTF-8 \
    "$work/program/LandexView" &
viewer=\$!
for i in \$(seq 50); do
    xwininfo -root -tree | grep -q '"Landex 0.2.2"' && break
    sleep 0.2
done
sleep 1
xdotool windowmove "\$(xdotool search --name '^Landex 0.2.2\$' | head -1)" 10 60
sleep 0.5
xdotool mousemove 142 70 click 1
sleep 0.5
xdotool mousemove 500 92 click 1 type --delay 40 "40:27"
xdotool mousemove 882 92 click 1
sleep 5
xdotool mousemove 150 187 click --repeat 2 1
sleep 4
xdotool windowmove "\$(xdotool search --name '^Карточка' | head -1)" 930 20
sleep 1
"$work/grab-window" 0 0 1770 940 "$root/docs/screenshot.png"
kill \$viewer
SESSION
chmod +x "$work/session.sh"
mkdir -p "$root/docs"
xvfb-run -a -s "-screen 0 1780x950x24" "$work/session.sh"
echo "saved $root/docs/screenshot.png"
