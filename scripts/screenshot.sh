#!/usr/bin/env bash
# Makes docs/main-window.png, the picture of the main window in the README: the
# desktop program on the sample picture after Fourier Modifications (Enter, 1/R,
# Okay), on a private virtual X server.
#   scripts/screenshot.sh [BUILD_FOLDER]    (default: build)
# Needs xvfb, xdotool, x11-apps and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}/src/ui/ondulix
[ -x "$program" ] || { echo "screenshot.sh: build $program first" >&2; exit 2; }
for tool in Xvfb xdotool xwd convert; do
  command -v $tool >/dev/null || { echo "screenshot.sh: $tool is missing (apt-get install xvfb xdotool x11-apps imagemagick)" >&2; exit 2; }
done

work=$(mktemp -d)
n=50; while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1000x720x24 -nolisten tcp >/dev/null 2>&1 & server=$!
trap 'kill $app $server 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=:$n QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cp samples/hills.bmp "$work/hills.bmp"
"$program" "$work/hills.bmp" & app=$!
sleep 3
# Enter opens Fourier Modifications; Down moves from Fourier to 1/R; Enter is Okay.
for key in Return Down Return; do xdotool key "$key"; sleep 1; done
sleep 3
xwd -root -silent | convert xwd:- -crop 900x650+0+0 +repage -colors 128 PNG8:docs/main-window.png
echo docs/main-window.png
