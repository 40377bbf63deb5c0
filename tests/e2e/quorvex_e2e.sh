#!/usr/bin/env bash
# quorvex end to end: title, "Starten" by a real click, level 0's beam and tool bar, Escape to the pause,
# then three window-close requests (pause -> play -> title -> end), checked by screenshot pixels; then a
# start with standard output closed, and starts without a display.
# Usage: quorvex_e2e.sh QUORVEX CLOSE_WINDOW WORK_DIR [LSAN_SUPPRESSIONS]
set -uo pipefail
game=$1
close_window=$2
work=$3
supp=${4:-}
rm -rf "$work" && mkdir -p "$work"

fail() {
  echo "e2e FAILED: $*"
  [[ -s $work/game.log ]] && { echo "--- program output"; tail -40 "$work/game.log"; }
  exit 1
}

source "$(dirname "$0")/e2e_lib.sh"
start_xvfb 800x600x24 "$work/xvfb.log" || fail "could not start Xvfb on any display from :97 to :140"

# Mesa and the X libraries keep allocations to the end; the sanitizer build ignores those.
if [[ -n $supp ]]; then
  export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
# Waits for the game's window and sets $window.
wait_window() {
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^Quorvex$' 2>/dev/null | head -1)
    [[ -n $window ]] && break
    kill -0 "$game_pid" 2>/dev/null || fail "quorvex ended before its window opened"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window titled Quorvex within 30 s"
}

SDL_VIDEODRIVER=x11 "$game" >"$work/game.log" 2>&1 &
game_pid=$!
wait_window

shot=0
# Takes a screenshot after a pause long enough for several 40 Hz frames (more under the sanitizers).
screenshot() {
  sleep "${1:-1}"
  shot=$((shot + 1))
  import -window root "$work/shot$shot.png" 2>>"$work/import.log" || fail "screenshot $shot failed"
}
# "R G B" of one pixel of the latest screenshot.
pixel() {
  convert "$work/shot$shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
expect_pixel() {  # x y description test-expression-on-r-g-b
  local r g b
  read -r r g b < <(pixel "$1" "$2")
  if ! (( $4 )); then fail "$3: pixel ($1, $2) is ($r, $g, $b) in shot$shot.png"; fi
  echo "ok: $3 ($r, $g, $b)"
}
# The red label box drawn at (10, 10) at scale 2: it reaches across the window from y 10 to 65.
heading_box() { expect_pixel 600 40 "$1" "r > g + 50 && r > b + 50"; }
no_heading_box() { expect_pixel 600 40 "$1" "!(r > g + 50 && r > b + 50)"; }

screenshot 2
heading_box "title heading"

# "Starten" acts while the left button is held on its row.
xdotool mousemove 300 418 mousedown 1
sleep 0.5
xdotool mouseup 1
xdotool mousemove 400 560
screenshot 1.5
kill -0 "$game_pid" 2>/dev/null || fail "quorvex ended after Starten"
no_heading_box "play screen has no heading"
# Level 0's light at (64, 64) faces down: its yellow beam runs down the column x = 64.
expect_pixel 64 200 "yellow beam of level 0" "r > 180 && g > 180 && b < 120"
# The restart button's red box slides in from the right edge; the bar's faint red edge is at the left.
expect_pixel 785 35 "restart button" "r > 120 && g < 90 && b < 90"
expect_pixel 5 28 "tool bar edge" "r > g + 15 && r > b + 15"

xdotool key Escape
screenshot 1.5
heading_box "pause heading Spielpause"
# The heading's white text, at scale 2 from (20, 20): some pixel of its first letters is white.
convert "$work/shot$shot.png" -crop 80x32+20+20 +repage -threshold 85% -format "%[fx:maxima.r]" info: \
  >"$work/white.txt"
[[ $(cat "$work/white.txt") == 1 ]] || fail "no white heading text in shot$shot.png"
echo "ok: heading text"

# One close request ends one loop: pause -> play -> title -> program end.
"$close_window" "$window" || fail "close request 1"
screenshot 1.5
kill -0 "$game_pid" 2>/dev/null || fail "first close request ended the program"
no_heading_box "back on the play screen"
expect_pixel 64 200 "beam still there" "r > 180 && g > 180 && b < 120"

"$close_window" "$window" || fail "close request 2"
screenshot 1.5
kill -0 "$game_pid" 2>/dev/null || fail "second close request ended the program"
heading_box "back on the title screen"

"$close_window" "$window" || fail "close request 3"
wait_game_exit quorvex "after three close requests"

# Standard output closed: the X connection must not become descriptor 1, or what is written to
# standard output goes into it and the program hangs at its end with the window left up.
SDL_VIDEODRIVER=x11 "$game" >&- 2>"$work/game.log" &
game_pid=$!
wait_window
out=$(readlink "/proc/$game_pid/fd/1")
[[ $out == /dev/null ]] || fail "with standard output closed, descriptor 1 is $out"
echo "ok: standard output closed at start is /dev/null"
screenshot 1.5
heading_box "title heading with standard output closed"
"$close_window" "$window" || fail "close request with standard output closed"
wait_game_exit quorvex "after a close request with standard output closed"

# No display, as from a text console or over ssh without X: one line and exit code 1 at once, not a
# program running on unseen with SDL's offscreen driver.
unserved=$(for n in $(seq 4321 4400); do [[ -e /tmp/.X11-unix/X$n ]] || { echo ":$n"; break; }; done)
for case in unset "$unserved"; do
  if [[ $case == unset ]]; then
    run=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER)
    says="no display (DISPLAY is not set)"
  else
    run=(env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY="$case")
    says="no display (nothing answers at DISPLAY=$case)"
  fi
  timeout 30 "${run[@]}" "$game" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
  status=$?
  [[ $status != 124 ]] || fail "DISPLAY $case: quorvex still runs after 30 s"
  [[ $status == 1 ]] || fail "DISPLAY $case: exit code $status"
  [[ ! -s $work/nodisplay.out ]] || fail "DISPLAY $case: wrote to standard output: $(head -3 "$work/nodisplay.out")"
  expected="quorvex: cannot open a window: $says"
  [[ $(cat "$work/nodisplay.err") == "$expected" ]] ||
    fail "DISPLAY $case: standard error is not the one line '$expected': $(head -5 "$work/nodisplay.err")"
  echo "ok: DISPLAY $case: one line and exit code 1"
done
echo "1 passed, 0 failed"
