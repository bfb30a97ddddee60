#!/bin/sh
# Starts LandexView under Xvfb on a scratch base filled with sample documents and saves the window as
# docs/screenshot.png. Usage: tools/screenshot.sh [build folder] (default: build). Needs xvfb, x11-utils
# (xwininfo) and qt6-base-dev.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program folder of its own, so the real one's Landex.ini and base stay untouched.
mkdir -p "$work/program" "$work/base" "$work/in" "$work/tmp"
for file in LandexView landex LandexStore.so LandexGdal.so LandexSqlite.so Landex.xsl Landex.xsd; do
    cp "$build/program/$file" "$work/program/"
done
printf '[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=%s\n' "$work/base" >"$work/program/Landex.ini"
for sample in "$root"/tests/data/samples/k*.xml; do
    (cd "$(dirname "$sample")" && zip -q "$work/in/$(basename "$sample" .xml).zip" "$(basename "$sample")")
done
TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" "$work/program/landex" import "$work"/in/*.zip >/dev/null || true

g++ -std=c++20 -fPIC "$root/tools/GrabWindow.cpp" -o "$work/grab-window" $(pkg-config --cflags --libs Qt6Gui)

cat >"$work/session.sh" <<SESSION
#!/bin/sh
set -eu
TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 "$work/program/LandexView" &
viewer=\$!
for i in \$(seq 50); do
    xwininfo -root -tree | grep -q '"Landex 0.2.2"' && break
    sleep 0.2
done
sleep 1
info=\$(xwininfo -name "Landex 0.2.2")
x=\$(echo "\$info" | sed -n 's/.*Absolute upper-left X: *//p')
y=\$(echo "\$info" | sed -n 's/.*Absolute upper-left Y: *//p')
w=\$(echo "\$info" | sed -n 's/.*Width: *//p')
h=\$(echo "\$info" | sed -n 's/.*Height: *//p')
"$work/grab-window" "\$x" "\$y" "\$w" "\$h" "$root/docs/screenshot.png"
kill \$viewer
SESSION
chmod +x "$work/session.sh"
mkdir -p "$root/docs"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/session.sh"
echo "saved $root/docs/screenshot.png"
