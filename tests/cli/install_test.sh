#!/usr/bin/env bash
# cmake --install of a build tree, into a --prefix and under a DESTDIR, and
# `make install PREFIX=...` of the same tree: the two programs run from where
# they land, the man pages render without a warning, and every example design
# is there. make install is handed this build tree (BUILD_DIR) so that it
# brings the programs up to date in it, as configured, instead of building
# a second tree.
set -u
build=$1
examples=$2
source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

check_tree() {  # ROOT: an installed tree, its prefix included
  local root=$1
  for p in sorvatik zandril; do
    [ -x "$root/bin/$p" ] || fail "no $root/bin/$p"
    [ -f "$root/share/man/man1/$p.1" ] || fail "no man page $p.1 in $root"
  done
  "$root/bin/sorvatik" --version | grep -qx "sorvatik 2.02" || fail "installed sorvatik does not run"
  # `sorvatik serve` loads its HTTP server from here.
  compgen -G "$root/lib*/yagi_tools/libyagi_serve_http.so" >/dev/null ||
    fail "no HTTP module under $root/lib*/yagi_tools"
  "$root/bin/zandril" --version | grep -qx "zandril 2.02" || fail "installed zandril does not run"
  for f in "$examples"/*.yag; do
    cmp -s "$f" "$root/share/doc/yagi_tools/examples/$(basename "$f")" ||
      fail "example $(basename "$f") not installed in $root"
  done
  if command -v man >/dev/null; then
    for p in sorvatik zandril; do
      warnings=$(man --warnings -l "$root/share/man/man1/$p.1" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "man page $p.1: $warnings"
      man -l "$root/share/man/man1/$p.1" 2>/dev/null | grep -q "EXIT STATUS" ||
        fail "man page $p.1 does not render"
    done
  fi
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install --prefix failed"
check_tree "$work/prefix"
DESTDIR="$work/dest" cmake --install "$build" --prefix /opt/yagi >/dev/null || fail "cmake --install with DESTDIR failed"
check_tree "$work/dest/opt/yagi"

# The make target as a user without root runs it: a prefix under $HOME, its ~
# left to the recipe's shell (a POSIX sh passes `PREFIX=~/.local` through as it
# is; bash expands it first), nothing written outside it. The set-up is left out (-o setup): the
# packages are the suite's, not this test's, to install. The make, DESTDIR and
# PREFIX of whatever started the suite stay out of it.
unset MAKEFLAGS MFLAGS MAKELEVEL DESTDIR PREFIX
mkdir -p "$work/home"
cache_before=$(cksum <"$build/CMakeCache.txt")
HOME=$work/home make -s -C "$source" -o setup install BUILD_DIR="$build" JOBS=1 \
  PREFIX='~/.local' >"$work/make.out" 2>&1 || { cat "$work/make.out"; fail "make install failed"; }
check_tree "$work/home/.local"
outside=$(grep -v "^$work/home/.local/" "$build/install_manifest.txt")
[ -z "$outside" ] || fail "make install wrote outside its prefix: $outside"
# The tree is taken as it is configured (here with the tests), not configured
# again like a new one.
[ "$(cksum <"$build/CMakeCache.txt")" = "$cache_before" ] || fail "make install configured $build again"
# Without PREFIX, /usr/local.
make -n -C "$source" -o setup install BUILD_DIR="$build" | grep -q -- "--prefix /usr/local\$" ||
  fail "make install does not default to /usr/local"
exit $failed
