#!/usr/bin/env bash
# Runs one test command on a virtual X server of its own with two screens
# (1024x768 and 800x600, as a counter with a customer display), the windows
# on Qt's X11 platform. The server goes away with the command.
set -u
if ! command -v Xvfb >/dev/null; then
  echo "xvfb-teste.sh: Xvfb ausente (pacote \"xvfb\")" >&2
  exit 1
fi
fd_dir="$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX")" || exit 1
mkfifo "$fd_dir/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 -screen 1 800x600x24 \
  3>"$fd_dir/display" >"$fd_dir/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$fd_dir"' EXIT
read -r -t 30 numero <"$fd_dir/display"
if [ -z "${numero:-}" ]; then
  echo "xvfb-teste.sh: o servidor X virtual não iniciou" >&2
  cat "$fd_dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$numero" QT_QPA_PLATFORM=xcb
"$@"
