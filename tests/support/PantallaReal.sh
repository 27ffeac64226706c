#!/bin/sh
# Runs a test program on a real X display, as the plant's stations show their
# windows: an Xvfb screen of the size given (WIDTHxHEIGHT) with a window manager
# (openbox) that frames every window with its border and title bar. Where no X
# server can start, the program runs offscreen and its tests that need the real
# display skip, saying so.
#
#   PantallaReal.sh 1024x768 PROGRAM [ARGUMENTS...]
size=$1
shift
if command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
  marca=$(mktemp -u)
  xvfb-run -a -s "-screen 0 ${size}x24" sh -c '
    : >"$1"
    shift
    # The window manager writes nothing outside a folder of its own.
    casa=$(mktemp -d)
    HOME=$casa XDG_CONFIG_HOME=$casa XDG_CACHE_HOME=$casa XDG_DATA_HOME=$casa openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    # The window manager is ready once it names itself on the root window (a
    # guard of about a minute, never reached on a working display).
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
      tries=$((tries + 1))
      [ $tries -gt 1200 ] && break
      sleep 0.05
    done
    QT_QPA_PLATFORM=xcb "$@"
    rc=$?
    kill $wm 2>/dev/null
    wait $wm 2>/dev/null
    rm -rf "$casa"
    exit $rc' _ "$marca" "$@"
  rc=$?
  if [ -e "$marca" ]; then
    rm -f "$marca"
    exit $rc
  fi
  echo "PantallaReal.sh: no X server could start; running offscreen" >&2
fi
QT_QPA_PLATFORM=offscreen exec "$@"
