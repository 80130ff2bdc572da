#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of korvel-cli as installed: the file cmake --install puts into
# share/bash-completion/completions, sourced in a clean bash with the installed korvel-cli
# first on PATH, asked through the function it registered with `complete`.
#   bash-completion.sh BUILD
set -euo pipefail

build="$(realpath -- "${1:?usage: $0 BUILD}")"
scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/usr" >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
completion="$scratch/usr/share/bash-completion/completions/korvel-cli"
[ -f "$completion" ] || fail "no completion at share/bash-completion/completions/korvel-cli"

# Files to complete, and serial devices in a /dev and /sys/class/tty of their own: two
# adapters, an on-board port with a UART and one without, and devices that are no port.
mkdir -p "$scratch/work/lists" "$scratch/dev" "$scratch/sys/ttyS0" "$scratch/sys/ttyS1"
touch "$scratch/work/"{a.qnd,B.QND,model.json,notes.txt}
touch "$scratch/dev/"{ttyUSB0,ttyACM1,ttyS0,ttyS1,tty0,ttyUSB,null}
echo 4 >"$scratch/sys/ttyS0/type"
echo 0 >"$scratch/sys/ttyS1/type"
dev="$scratch/dev"

# Prints, sorted, what completing the last of the given words offers.
complete_words() {
  env -i PATH="$scratch/usr/bin:/usr/bin:/bin" HOME="$scratch" LC_ALL=C.UTF-8 \
    bash --norc --noprofile -c '
      set -u
      cd "$1/work"
      _korvel_cli_devroot=$1/dev _korvel_cli_sysroot=$1/sys
      source "$2"
      registered=$(complete -p korvel-cli) || exit 3
      fn=${registered#*-F }
      fn=${fn%% *}
      COMP_WORDS=("${@:3}")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE="${COMP_WORDS[*]}"
      COMP_POINT=${#COMP_LINE}
      "$fn" korvel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}"' bash "$scratch" "$completion" "$@" | LC_ALL=C sort
}

# words | how | expected: "is" the whole offer, "has" some of it.
cases=(
  'korvel-cli re|is|receive resave'
  'korvel-cli |has|info dump build resave export diff send receive charsets'
  'korvel-cli -|has|--help'
  'korvel-cli resave --|has|--backup --help'
  'korvel-cli send a.qnd --p|is|--port'
  'korvel-cli send a.qnd --port |is|'"$dev/ttyACM1 $dev/ttyS0 $dev/ttyUSB0"
  'korvel-cli receive out.qnd --port = |is|'"$dev/ttyACM1 $dev/ttyS0 $dev/ttyUSB0"
  'korvel-cli send --port '"$dev"'/ttyU|is|'"$dev/ttyUSB0"
  'korvel-cli send --port /dev/ttyUSB0 |is|B.QND a.qnd lists'
  'korvel-cli resave a.qnd |is|B.QND a.qnd lists'
  'korvel-cli build |is|lists model.json'
  'korvel-cli build model.json |is|B.QND a.qnd lists'
  'korvel-cli diff a.qnd B|is|B.QND'
  'korvel-cli send a.qnd --timeout |is|'
  'korvel-cli export a.qnd --ch|is|--charset'
  'korvel-cli dump --charset koi|is|koi8-r koi8-u'
  'korvel-cli diff a.qnd B.QND --charset windows-125|is|windows-1250 windows-1251 windows-1252 windows-1253 windows-1254 windows-1255 windows-1256 windows-1257 windows-1258'
  'korvel-cli build --charset = iso-8859-1|is|iso-8859-1 iso-8859-10 iso-8859-11 iso-8859-13 iso-8859-14 iso-8859-15 iso-8859-16'
  'korvel-cli build --charset koi8-r |is|lists model.json'
)
failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r line how want <<<"$c"
  read -ra words <<<"$line"
  # A line ending in a space completes a new, empty word.
  [[ "$line" == *' ' ]] && words+=("")
  got="$(complete_words "${words[@]}" | tr '\n' ' ')"
  got="${got% }"
  if [ "$how" = is ]; then
    [ "$got" = "$want" ] && continue
  else
    missing=""
    for w in $want; do
      grep -qw -- "$w" <<<"$got" || missing+=" $w"
    done
    [ -z "$missing" ] && continue
  fi
  echo "FAIL: '$line' offers '$got', expected ($how) '$want'" >&2
  failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || exit 1
echo "OK: ${#cases[@]} completions"
