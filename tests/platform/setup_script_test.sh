#!/usr/bin/env bash
# Checks scripts/setup.sh against stand-in system commands: who runs the installer, and what it installs.
set -euo pipefail

script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A bin directory where every package reads as missing and apt-get only logs its arguments.
make_bin() {
  local bin="$1" uid="$2" with_sudo="$3"
  mkdir -p "$bin"
  ln -s "$(command -v grep)" "$bin/grep"
  printf '#!%s\nexit 1\n' "$BASH" >"$bin/dpkg-query"
  printf '#!%s\necho %s\n' "$BASH" "$uid" >"$bin/id"
  printf '#!%s\necho "apt-get $*" >>"%s/log"\n' "$BASH" "$bin" >"$bin/apt-get"
  if [[ $with_sudo == yes ]]; then
    printf '#!%s\necho "sudo" >>"%s/log"\n"$@"\n' "$BASH" "$bin" >"$bin/sudo"
  fi
  chmod +x "$bin"/*
}

# name, uid, sudo present, expected exit code, expected first log line ("" = no log)
cases=(
  "user-without-sudo 1000 no 1 "
  "user-with-sudo 1000 yes 0 sudo"
  "root-without-sudo 0 no 0 apt-get"
)
for c in "${cases[@]}"; do
  read -r name uid with_sudo want_rc want_first <<<"$c"
  bin="$work/$name"
  make_bin "$bin" "$uid" "$with_sudo"
  rc=0
  PATH="$bin" "$BASH" "$script" >"$bin/out" 2>&1 || rc=$?
  first=""
  [[ -f $bin/log ]] && first=$(head -n1 "$bin/log" | cut -d' ' -f1)
  if [[ $rc != "$want_rc" || $first != "${want_first:-}" ]]; then
    echo "FAIL $name: exit $rc (want $want_rc), first command '$first' (want '${want_first:-}')"
    cat "$bin/out"
    failures=$((failures + 1))
  fi
  if [[ $want_rc == 1 ]] && ! grep -q "root" "$bin/out"; then
    echo "FAIL $name: no message saying that root is needed"
    failures=$((failures + 1))
  fi
  if [[ $want_rc == 0 ]] && ! grep -q "install .* make " "$bin/log"; then
    echo "FAIL $name: make is not among the installed packages"
    failures=$((failures + 1))
  fi
done

((failures == 0)) && echo "setup script: all cases pass"
exit $((failures > 0))
