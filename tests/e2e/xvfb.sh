# Sourced by the end-to-end scripts: a private Xvfb on a display number nobody uses, from :97 on.
# start_xvfb SCREEN LOG sets DISPLAY and xvfb_pid, or returns 1. Xvfb gives up on a number that turns out
# to be taken (a server may be going away there), and the next one is tried.
start_xvfb() {
  local screen=$1 log=$2 n
  for n in $(seq 97 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    local up=""
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then up=1; break; fi
      sleep 0.1
    done
    # Still ours a moment later: not a server that was leaving when we asked.
    sleep 0.2
    if [[ -n $up ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=:$n
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}
