#!/usr/bin/env bash
# with_openbox.sh PROGRAM [ARG...]: runs the program on the current X display under openbox, the
# window manager the stacking and frame tests need, and returns the program's exit code.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Ready once the manager owns the screen's selection. A window mapped before that is adopted
# late, half managed, and the frame tests then measure that; on a busy machine the manager may
# take seconds, so wait long and give up plainly.
ready=0
for _ in $(seq 600); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    ready=1
    break
  fi
  sleep 0.05
done
if [ "$ready" != 1 ]; then
  echo "with_openbox.sh: openbox did not take the screen within 30 s" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
