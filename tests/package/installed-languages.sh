#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# installed-languages.sh BUILD PROBE LANGDIR: installs BUILD into a temporary prefix,
# starts the installed korvel with the menu probe and checks that its Language menu
# lists every language of LANGDIR and that each one loads. Nothing is left behind.
set -euo pipefail
build="$1" probe="$2" langdir="$3"
scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log" >&2; exit 1; }
[ -d "$scratch/prefix/share/korvel/lang" ] || fail "no share/korvel/lang in the installation"

# A user with no settings yet, in a folder of their own ("Setting.txt" is written there).
mkdir -p "$scratch/home" "$scratch/cwd"
out="$(cd "$scratch/cwd" && HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  QT_QPA_PLATFORM=offscreen KORVEL_NO_SPLASH=1 LD_PRELOAD="$probe" timeout 60 "$scratch/prefix/bin/korvel")"
echo "$out"

# A language shows by its own name (its file's slot 113, the 114th STRING line), else by its file name.
own_name() {
  local text
  text="$(grep '^STRING' "$langdir/$1.lng" | sed -n 114p | cut -c12- | tr -d '\r' | sed 's/[[:space:]]*$//')"
  echo "${text:-$1}"
}
expected="Open File|-"
names=()
for f in $(cd "$langdir" && ls -- *.lng | LC_ALL=C sort); do
  names+=("${f%.lng}")
  expected+="|$(own_name "${f%.lng}")"
done
[ "${#names[@]}" -ge 3 ] || fail "fewer than three bundled languages in $langdir"
grep -qxF "menu:$expected" <<<"$out" || fail "the Language menu is not: $expected"

for name in "${names[@]}"; do
  # A loaded language's File menu shows the file's first text and the blank loading appends.
  title="$(grep -m1 '^STRING' "$langdir/$name.lng" | cut -c12- | tr -d '\r' | sed 's/[[:space:]]*$//')"
  grep -qxF "loaded:$(own_name "$name"):$title " <<<"$out" || fail "$name did not load (File menu should read \"$title \")"
done
grep -q "message box" <<<"$out" && fail "a message box was left open"
remembered="$(head -n1 "$scratch/cwd/Setting.txt")"
[ "$remembered" = "$scratch/prefix/share/korvel/lang/${names[-1]}.lng" ] || fail "Setting.txt names $remembered"
echo "installed languages: ${names[*]}"
