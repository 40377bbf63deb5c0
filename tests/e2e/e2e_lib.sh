# Sourced by the end-to-end scripts, after they define fail(): the clean-up of the game and the private
# Xvfb at exit, a bounded wait for the game's end, and a private Xvfb on a display number nobody uses.
xvfb_pid=""
game_pid=""
e2e_cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap e2e_cleanup EXIT

# wait_game_exit NAME WHAT: waits up to 15 s for $game_pid to end and fails unless it ends with code 0;
# WHAT says after what.
wait_game_exit() {
  local name=$1 what=$2 status=""
  for _ in $(seq 150); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      status=$?
      break
    fi
    sleep 0.1
  done
  [[ -n $status ]] || fail "$name still runs 15 s $what"
  game_pid=""
  [[ $status == 0 ]] || fail "$name exited with code $status $what"
  echo "ok: $name exited with code 0 $what"
}

# start_xvfb SCREEN LOG, trying displays from :97 on, sets DISPLAY and xvfb_pid, or returns 1. Xvfb
# gives up on a number that turns out to be taken (a server may be going away there); the next is tried.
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
