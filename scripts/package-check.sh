#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a user gets from an installation:
#   package-check.sh --install BUILD   cmake --install into a temporary prefix
#   package-check.sh --deb BUILD [--hardened]
#                                      cpack -G DEB, then the package's metadata and contents,
#                                      lintian, and with --hardened the programs' hardening
# Both check the programs, the icons, the menu entry, the file type, the software-centre
# record, the man pages, the licence, the changelog and the shell completion. Nothing is
# left behind; the machine itself is not changed.
set -euo pipefail

mode="${1:-}"
build="$(realpath -- "${2:-build}")"
hardened="${3:-}"
case "$mode" in --install|--deb) ;; *) echo "usage: $0 --install|--deb BUILD [--hardened]" >&2; exit 2;; esac

root="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Runs a command, showing its output only when it fails.
quiet() { "$@" >"$scratch/step.log" 2>&1 || { cat "$scratch/step.log" >&2; return 1; }; }

icon_sizes=(16 22 24 32 48 64 128 256)
# Every file an installation must hold, below its prefix.
expected=(
  bin/korvel bin/korvel-cli bin/korvel-sim
  share/applications/korvel.desktop
  share/mime/packages/korvel.xml
  share/metainfo/io.github.korvel.Korvel.metainfo.xml
  share/icons/hicolor/scalable/apps/korvel.svg
  share/man/man1/korvel.1.gz share/man/man1/korvel-cli.1.gz share/man/man1/korvel-sim.1.gz
  share/doc/korvel/copyright share/doc/korvel/changelog.gz
  share/bash-completion/completions/korvel-cli
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/korvel.png")
done

# Checks a tree that holds an installation under <tree>/usr.
check_tree() {
  local tree="$1" prefix="$1/usr"
  for f in "${expected[@]}"; do
    [ -e "$prefix/$f" ] || fail "missing $f"
  done
  for p in korvel korvel-cli korvel-sim; do
    [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"
  done
  if compgen -G "$root/res/lang/*.[lL][nN][gG]" >/dev/null; then
    compgen -G "$prefix/share/korvel/lang/*" >/dev/null || fail "no language files in share/korvel/lang"
  fi

  local size
  for size in "${icon_sizes[@]}"; do
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    local dims
    dims="$(od --endian=big -An -tu4 -j16 -N8 "$prefix/share/icons/hicolor/${size}x${size}/apps/korvel.png" | tr -s ' ')"
    [ "$dims" = " $size $size" ] || fail "${size}x${size}/apps/korvel.png is not $size x $size ($dims)"
  done

  local desktop="$prefix/share/applications/korvel.desktop"
  desktop-file-validate "$desktop" || fail "korvel.desktop does not validate"
  grep -qx 'Exec=korvel %f' "$desktop" || fail "korvel.desktop does not pass the file to korvel"
  grep -qx 'Icon=korvel' "$desktop" || fail "korvel.desktop does not name the korvel icon"
  grep -qx 'Categories=Qt;Utility;' "$desktop" || fail "korvel.desktop has the wrong categories"
  grep -qx 'MimeType=application/x-tarvio-channel-list;' "$desktop" || fail "korvel.desktop names no channel-list type"
  grep -qx 'StartupNotify=true' "$desktop" || fail "korvel.desktop does not announce its start"
  local key lang
  for key in Name GenericName Comment Keywords; do
    for lang in de fr es; do
      grep -q "^$key\[$lang\]=." "$desktop" || fail "korvel.desktop has no $key[$lang]"
    done
  done
  # Validates the metainfo and that the desktop entry it launches is installed beside it.
  quiet appstreamcli validate-tree --no-net "$tree" || fail "the metainfo does not validate"
  # Pedantic too: the one remark allowed is on the capital letter of the id (io.github.korvel.Korvel).
  local metainfo="$prefix/share/metainfo/io.github.korvel.Korvel.metainfo.xml" remarks
  remarks="$(appstreamcli validate --pedantic --no-net --format=yaml "$metainfo" \
    | sed -n 's/^ *- *tag: *//p' | grep -vx 'cid-contains-uppercase-letter' || true)"
  [ -z "$remarks" ] || fail "appstreamcli validate --pedantic: $(echo $remarks)"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo names no licence"

  grep -q '^License: GPL-3+$' "$prefix/share/doc/korvel/copyright" || fail "the copyright file names no licence"
  # The changelog and the release notes tell of the same newest release.
  local newest
  newest="$(zcat "$prefix/share/doc/korvel/changelog.gz" | sed -n '1s/^korvel (\([^)]*\)) .*/\1/p')"
  [ -n "$newest" ] || fail "changelog.gz does not start with a release of korvel"
  grep -q "<release version=\"$newest\"" "$metainfo" || fail "the metainfo has no release $newest"

  local mime="$prefix/share/mime/packages/korvel.xml"
  grep -q '<mime-type type="application/x-tarvio-channel-list">' "$mime" || fail "korvel.xml defines no channel-list type"
  grep -q '<glob pattern="\*\.qnd"/>' "$mime" || fail "korvel.xml has no *.qnd glob"
  grep -q '<match type="string" offset="0" value="V001"/>' "$mime" || fail "korvel.xml has no V001 magic at offset 0"
  # Compiled into a MIME database of its own, the file type names a file by its name and by
  # its first bytes, as a file manager sees it.
  mkdir -p "$scratch/mime/packages"
  cp "$mime" "$scratch/mime/packages/"
  quiet update-mime-database "$scratch/mime" || fail "update-mime-database refuses korvel.xml"
  printf 'V001\0\0\0\0' >"$scratch/tagged.bin"
  printf 'V002\0\0\0\0' >"$scratch/other.bin"
  printf 'any bytes' >"$scratch/named.qnd"
  local f want
  for f in tagged.bin:application/x-tarvio-channel-list named.qnd:application/x-tarvio-channel-list \
           other.bin:application/octet-stream; do
    want="${f#*:}"
    f="${f%%:*}"
    XDG_DATA_HOME="$scratch" XDG_DATA_DIRS="$scratch/none" gio info -a standard::content-type "$scratch/$f" \
      | grep -q "standard::content-type: $want\$" || fail "$f is not seen as $want"
  done

  "$prefix/bin/korvel-cli" --help >"$scratch/help.txt" || fail "korvel-cli --help fails"
  grep -q '^Usage: ' "$scratch/help.txt" || fail "korvel-cli --help prints no usage"
  local page
  for page in korvel korvel-cli korvel-sim; do
    local warnings
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  done
  # korvel-cli's page describes each command its --help lists.
  local cmd
  for cmd in $(sed -n '/^Subcommands:/,$s/^  \([a-z][a-z0-9-]*\) .*/\1/p' "$scratch/help.txt"); do
    zgrep -q "^\.SS \"korvel\\\\-cli ${cmd//-/\\\\-} " "$prefix/share/man/man1/korvel-cli.1.gz" \
      || fail "korvel-cli.1 does not describe '$cmd'"
  done
}

case "$mode" in
--install)
  quiet cmake --install "$build" --prefix "$scratch/root/usr" || fail "cmake --install failed"
  check_tree "$scratch/root"
  ;;
--deb)
  quiet cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" || fail "cpack failed"
  debs=("$scratch"/out/korvel_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single korvel_*.deb"
  deb="${debs[0]}"
  depends="$(dpkg-deb -f "$deb" Depends)"
  for lib in libqt6widgets6 libqt6svg6 libqt6printsupport6 libc6 libstdc++6; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-wayland, ca-certificates" ] \
    || fail "Recommends is not qt6-wayland, ca-certificates: $(dpkg-deb -f "$deb" Recommends)"
  [ "$(dpkg-deb -f "$deb" Suggests)" = "dtv-scan-tables" ] || fail "Suggests is not dtv-scan-tables"
  # apt resolves every dependency (a simulation: nothing is installed, nothing downloaded).
  quiet apt-get install -s -q "$deb" || fail "apt would not install $deb"
  # No error and no warning; the pedantic and informational tags show when it fails.
  quiet lintian --fail-on error,warning -I --pedantic --tag-display-limit 0 "$deb" \
    || fail "lintian finds errors or warnings in $(basename "$deb")"
  dpkg -x "$deb" "$scratch/root"
  check_tree "$scratch/root"
  newest="$(zcat "$scratch/root/usr/share/doc/korvel/changelog.gz" | sed -n '1s/^korvel (\([^)]*\)) .*/\1/p')"
  [ "$newest" = "$(dpkg-deb -f "$deb" Version)" ] || fail "the changelog's newest release $newest is not the package's version"
  if [ "$hardened" = "--hardened" ]; then
    # As Debian hardens: PIE, relocations read-only and bound at start, stack protector,
    # fortified functions (the *_chk versions), and on amd64 control-flow protection.
    for p in korvel korvel-cli korvel-sim; do
      exe="$scratch/root/usr/bin/$p"
      readelf -dW "$exe" | grep -q 'BIND_NOW' || fail "$p has no BIND_NOW"
      readelf -dW "$exe" | grep -q 'FLAGS_1.*PIE' || fail "$p is not a PIE"
      readelf -lW "$exe" | grep -q 'GNU_RELRO' || fail "$p has no RELRO segment"
      symbols="$(nm -D "$exe")"
      grep -q '__stack_chk_fail' <<<"$symbols" || fail "$p has no stack protector"
      # korvel-sim's few calls that fortify could check all take buffers whose size is
      # known only at run time, so at -O2 it may hold no *_chk call (lintian: I only).
      if [ "$p" != korvel-sim ]; then
        grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "$p calls no fortified function"
      fi
      # Bookworm's C runtime start files carry no IBT/SHSTK note, so the linker marks no
      # program; the code shows it instead: without -fcf-protection only the runtime's
      # few functions start with endbr64.
      if [ "$(dpkg --print-architecture)" = amd64 ]; then
        [ "$(objdump -d --no-show-raw-insn "$exe" | grep -c endbr64)" -gt 100 ] \
          || fail "$p is not built with -fcf-protection"
      fi
    done
  fi
  ;;
esac
echo "OK: $mode"
