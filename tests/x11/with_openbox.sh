#!/usr/bin/env bash
# with_openbox.sh PROGRAM [ARG...]: runs the program on the current X display under openbox, the
# window manager the stacking and frame tests need, and returns the program's exit code.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Ready once the manager owns the screen's selection.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
