#!/bin/sh
# Runs a test program on a real X display, as the plant's stations show their
# windows: an Xvfb screen of the size given (WIDTHxHEIGHT) with a window manager
# (openbox) that frames every window with its border and title bar. Where no X
# server can start, the program runs offscreen and its tests that need the real
# display skip, saying so.
#
#   PantallaReal.sh 1024x768 PROGRAM [ARGUMENTS...]
#
# The server picks a free display number itself (-displayfd), so tests run side
# by side each get their own display.
size=$1
shift
offscreen() {
  echo "PantallaReal.sh: $1; running offscreen" >&2
  shift
  QT_QPA_PLATFORM=offscreen exec "$@"
}
for tool in Xvfb openbox xprop; do
  command -v $tool >/dev/null 2>&1 || offscreen "no $tool here" "$@"
done
casa=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$casa/pantalla" >/dev/null 2>&1 &
servidor=$!
# Guards of about a minute, never reached on a working machine.
tries=0
until [ -s "$casa/pantalla" ] || ! kill -0 $servidor 2>/dev/null || [ $tries -gt 1200 ]; do
  tries=$((tries + 1))
  sleep 0.05
done
if [ ! -s "$casa/pantalla" ]; then
  kill $servidor 2>/dev/null
  rm -rf "$casa"
  offscreen "no X server could start" "$@"
fi
DISPLAY=:$(cat "$casa/pantalla")
export DISPLAY
# The window manager writes nothing outside a folder of its own, and is ready
# once it names itself on the root window.
HOME=$casa XDG_CONFIG_HOME=$casa XDG_CACHE_HOME=$casa XDG_DATA_HOME=$casa openbox --sm-disable >/dev/null 2>&1 &
gestor=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || [ $tries -gt 1200 ]; do
  tries=$((tries + 1))
  sleep 0.05
done
QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill $gestor $servidor 2>/dev/null
wait $gestor $servidor 2>/dev/null
rm -rf "$casa"
exit $rc
