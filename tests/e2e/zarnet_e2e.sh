#!/usr/bin/env bash
# zarnet end to end in a temporary copy of its folder with a small test group and a broken one: the menu's
# heading and buttons, the status lines, the default table written on pointing, a real click, arrow keys
# that solve the level, the name entry, the table and the blacklist on disk, Escape ending with code 0.
# Usage: zarnet_e2e.sh ZARNET ZLEVC WORK_DIR [LSAN_SUPPRESSIONS]
set -uo pipefail
game=$1
zlevc=$2
work=$3
supp=${4:-}
rm -rf "$work" && mkdir -p "$work"

fail() {
  echo "e2e FAILED: $*"
  for log in stdout stderr; do
    [[ -s $work/game.$log ]] && { echo "--- program $log"; tail -40 "$work/game.$log"; }
  done
  exit 1
}

# The program folder: the program and its shipped groups, without tables or blacklist from earlier plays.
prog=$work/prog
mkdir -p "$prog"
cp "$game" "$prog/zarnet" || fail "cannot copy the program"
shipped=()
for group in "$(dirname "$game")"/*.lev; do
  [[ -d $group ]] || continue
  cp -r "$group" "$prog/" || fail "cannot copy $group"
  shipped+=("$(basename "$group")")
done
rm -f "$prog"/*.lev/highscore.bin "$prog/blacklist.txt"
(( ${#shipped[@]} >= 3 )) || fail "fewer than three shipped groups beside $game"
# A one-level test group solved by three steps to the right, and a group whose init.bin is too short.
printf '; the end-to-end test group\n#######\n#@ $ .#\n#######\n' >"$work/Probe.txt"
"$zlevc" "$work/Probe.txt" "$prog/Probe.lev" || fail "zlevc could not build the test group"
mkdir -p "$prog/Kaputt.lev"
printf 'abc' >"$prog/Kaputt.lev/init.bin"

# The menu lists the groups in the order the directory gives them: button n of the column lies at
# y = 60 + 20 n, 18 high.
groups=()
while IFS= read -r name; do
  [[ $name == *.lev && -d $prog/$name ]] && groups+=("$name")
done < <(ls -f "$prog")
button_y() {  # name -> y of the button's middle
  local n=0
  for g in "${groups[@]}"; do
    n=$((n + 1))
    [[ $g == "$1" ]] && { echo $((60 + 20 * n + 9)); return; }
  done
  fail "no button for $1"
}

source "$(dirname "$0")/e2e_lib.sh"
start_xvfb 640x480x24 "$work/xvfb.log" || fail "could not start Xvfb on any display from :97 to :140"

if [[ -n $supp ]]; then
  export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
(cd "$prog" && exec env SDL_VIDEODRIVER=x11 ./zarnet >"$work/game.stdout" 2>"$work/game.stderr") &
game_pid=$!

window=""
for _ in $(seq 300); do
  window=$(xdotool search --name '^Zarnet$' 2>/dev/null | head -1)
  [[ -n $window ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "zarnet ended before its window opened"
  sleep 0.1
done
[[ -n $window ]] || fail "no window titled Zarnet within 30 s"

shot=0
screenshot() {
  shot=$((shot + 1))
  import -window root -depth 8 "$work/shot$shot.png" 2>>"$work/import.log" || fail "screenshot $shot failed"
}
# The share of pixels in a rectangle (w h x y) of the latest screenshot near a colour "r,g,b" (0 to 255):
# every channel within 30.
share() {
  local r g b
  IFS=, read -r r g b <<<"$5"
  convert "$work/shot$shot.png" -crop "$1x$2+$3+$4" +repage \
    -fx "abs(r*255-$r)<30 && abs(g*255-$g)<30 && abs(b*255-$b)<30 ? 1 : 0" -format "%[fx:mean]" info:
}
has_colour() {  # w h x y colour
  local s
  s=$(share "$@")
  awk -v s="$s" 'BEGIN { exit !(s > 0.02) }'
}
# Takes screenshots until the test holds, for up to $1 seconds (slower under the sanitizers).
wait_for() {  # seconds description test...
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq $((seconds * 4))); do
    screenshot
    "$@" && { echo "ok: $what (shot$shot.png)"; return; }
    kill -0 "$game_pid" 2>/dev/null || fail "zarnet ended while waiting for: $what"
    sleep 0.25
  done
  fail "$what: not seen within $seconds s (shot$shot.png)"
}
pixel_is() {  # x y colour: that one pixel near the colour
  has_colour 1 1 "$@"
}
white=255,255,255
red=255,0,0
button=160,160,255
black=0,0,0

# Menu: the orange heading "Zarnet" and one button for each group, nothing below the last.
wait_for 20 "orange heading" has_colour 48 16 10 10 255,160,0
for n in $(seq ${#groups[@]}); do
  pixel_is 12 $((60 + 20 * n + 2)) "$button" || fail "no button $n (${groups[n - 1]}) in shot$shot.png"
done
pixel_is 12 $((60 + 20 * (${#groups[@]} + 1) + 2)) "$black" || fail "a button too many in shot$shot.png"
for g in "${shipped[@]}"; do button_y "$g" >/dev/null; done
echo "ok: ${#groups[@]} buttons, the shipped groups ${shipped[*]} among them"

# Pointing at the test group: its name in white on the status line, and its table written with defaults.
xdotool mousemove --sync 50 "$(button_y Probe.lev)"
wait_for 10 "white status line" has_colour 40 16 10 30 "$white"
default=$(for _ in 1 2 3 4; do printf 'UNBEKANNT \xff\xff\xff\x7f'; done | od -An -tx1 | tr -d ' \n')
for _ in $(seq 20); do [[ -f $prog/Probe.lev/highscore.bin ]] && break; sleep 0.1; done
[[ $(od -An -tx1 "$prog/Probe.lev/highscore.bin" | tr -d ' \n') == "$default" ]] ||
  fail "Probe.lev/highscore.bin does not hold the default table"
echo "ok: default table written on pointing"

# Pointing at the broken group: red status line and "Levelgruppe fehlerhaft".
xdotool mousemove --sync 50 "$(button_y Kaputt.lev)"
wait_for 10 "red status of the broken group" has_colour 40 16 10 30 "$red"
has_colour 176 16 10 50 "$red" || fail "no red \"Levelgruppe fehlerhaft\" in shot$shot.png"
echo "ok: Levelgruppe fehlerhaft"

# A real click plays the test group, drawn with shapes: 8 x 4 cells of 24 pixels from (224, 192).
xdotool mousemove --sync 50 "$(button_y Probe.lev)"
sleep 0.5
xdotool click 1
wait_for 20 "player on the board" pixel_is 260 228 0,0,255
pixel_is 308 228 160,80,0 || fail "no brown box at (3, 1) in shot$shot.png"
pixel_is 284 228 0,180,0 || fail "no green floor at (2, 1) in shot$shot.png"
has_colour 150 16 5 5 "$white" || fail "no step counter in shot$shot.png"
# Keys wider apart than a frame: two presses within one frame would be a count of two, which is dropped.
sleep 0.5
xdotool key --delay 150 Right Right Right

# The solved level slides out; the name entry shows the total.
wait_for 20 "name entry" has_colour 72 16 215 210 "$white"
pixel_is 284 228 "$black" || fail "the board still shows behind the name entry in shot$shot.png"
xdotool type --delay 150 abc
sleep 0.3
xdotool key Return
wait_for 20 "menu after the name entry" has_colour 48 16 10 10 255,160,0
expected=$(printf 'ABC       \x03\x00\x00\x00' | od -An -tx1 | tr -d ' \n')${default:0:84}
for _ in $(seq 20); do
  [[ $(od -An -tx1 "$prog/Probe.lev/highscore.bin" | tr -d ' \n') == "$expected" ]] && break
  sleep 0.1
done
[[ $(od -An -tx1 "$prog/Probe.lev/highscore.bin" | tr -d ' \n') == "$expected" ]] ||
  fail "highscore.bin does not hold ABC with 3 steps at place 1: $(od -An -c "$prog/Probe.lev/highscore.bin")"
echo "ok: ABC with 3 steps at place 1"

# Escape ends the program: exit code 0, nothing on standard error, the broken group in the blacklist.
xdotool key Escape
wait_game_exit zarnet "after Escape"
[[ ! -s $work/game.stderr ]] || fail "zarnet wrote to standard error"
[[ $(od -An -c "$prog/blacklist.txt" | tr -s ' ' | sed 's/^ //') == 'K a p u t t . l e v \r \n' ]] ||
  fail "blacklist.txt is not the broken group alone: $(od -An -c "$prog/blacklist.txt")"
echo "ok: exit code 0, no standard error, Kaputt.lev blacklisted"
echo "1 passed, 0 failed"
