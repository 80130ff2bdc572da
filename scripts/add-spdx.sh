#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line first in every tracked source file and script that lacks it (after
# a #! line): "// SPDX-License-Identifier: GPL-3.0-or-later" in C and C++, the same after
# "#" in CMake, shell and Python. Running it again changes nothing.
#   add-spdx.sh           add the line where it is missing
#   add-spdx.sh --check   only list the files without it; exit 1 if there are any
# Files not under git (a source tarball) are not looked at: exit 77.
set -euo pipefail

mode="${1:-add}"
case "$mode" in add|--check) ;; *) echo "usage: $0 [--check]" >&2; exit 2;; esac
cd "$(dirname "$0")/.."
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout" >&2; exit 77; }

readonly licence="SPDX-License-Identifier: GPL-3.0-or-later"

starts_with_shebang() {
  [ "$(head -c 2 -- "$1" | tr -d '\0')" = "#!" ]
}

# The comment leader of a file's kind; nothing for files that are not source or scripts.
leader() {
  local f="$1"
  case "$f" in
    *.cpp|*.cc|*.c|*.h|*.hpp|*.h.in|*.cpp.in) echo "//"; return;;
    CMakeLists.txt|*/CMakeLists.txt|*.cmake|*.cmake.in|*.sh|*.bash|*.py) echo "#"; return;;
  esac
  # Scripts without an extension (.ci/run) are known by their #! line.
  if starts_with_shebang "$f"; then echo "#"; fi
}

# True when the first line, or the one after a #! line, is the licence line.
has_line() {
  local f="$1" want="$2" first second
  { IFS= read -r first || true; IFS= read -r second || true; } <"$f"
  [ "$first" = "$want" ] || { [[ "$first" == '#!'* ]] && [ "$second" = "$want" ]; }
}

missing=0
while IFS= read -r -d '' f; do
  [ -f "$f" ] && [ ! -L "$f" ] || continue
  lead="$(leader "$f")"
  [ -n "$lead" ] || continue
  line="$lead $licence"
  has_line "$f" "$line" && continue
  missing=$((missing + 1))
  if [ "$mode" = "--check" ]; then
    echo "no licence line: $f"
    continue
  fi
  tmp="$(mktemp "$f.spdx.XXXXXX")"
  if starts_with_shebang "$f"; then
    { head -n 1 -- "$f"; echo "$line"; tail -n +2 -- "$f"; } >"$tmp"
  else
    { echo "$line"; cat -- "$f"; } >"$tmp"
  fi
  # Keeps the file's mode (scripts stay executable).
  chmod --reference="$f" "$tmp"
  mv -- "$tmp" "$f"
done < <(git ls-files -z)

if [ "$mode" = "--check" ] && [ "$missing" -gt 0 ]; then
  echo "$missing file(s) lack the line; scripts/add-spdx.sh adds it" >&2
  exit 1
fi
[ "$mode" = "add" ] && echo "licence line added to $missing file(s)"
exit 0
