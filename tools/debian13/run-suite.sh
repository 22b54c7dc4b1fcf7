#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the whole Linux suite (tools/run-tests.sh) inside a Debian 13 root, against its Qt 6.8: the root is made
# once with debootstrap into a cache folder and reused, the packages tools/install-deps.sh names are installed in
# it by that same script, and this tree is bound in at its own path. Needs root (it asks for sudo otherwise) and
# the network on the first run; no display. Prints how long each step took.
#
#   tools/debian13/run-suite.sh [build-dir] [-DNAME=VALUE...]
#
# build-dir (default build-debian13) is inside this tree and kept for the next run. The root is
# $ZORVANE_DEBIAN13_ROOT, else ~/.cache/zorvane-help/debian13/root; $ZORVANE_DEBIAN13_MIRROR is the archive
# debootstrap fetches from (default http://deb.debian.org/debian).
set -euo pipefail
tree=$(cd "$(dirname "$0")/../.." && pwd)
self=$tree/tools/debian13/run-suite.sh
root=${ZORVANE_DEBIAN13_ROOT:-$HOME/.cache/zorvane-help/debian13/root}
mirror=${ZORVANE_DEBIAN13_MIRROR:-http://deb.debian.org/debian}
build="build-debian13"
cd "$tree"
. tools/build-args.sh "$@"

if [ "$(id -u)" -ne 0 ]; then
  exec sudo ZORVANE_DEBIAN13_ROOT="$root" ZORVANE_DEBIAN13_MIRROR="$mirror" "$self" "$@"
fi
# In a mount namespace of its own the mounts go with the run however it ends, even by SIGKILL, and runs side by
# side do not see each other's; the trap below still unmounts them on an ordinary end.
if [ -z "${ZH_DEBIAN13_NAMESPACE:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
  ZH_DEBIAN13_NAMESPACE=1 exec unshare --mount --propagation private "$self" "$@"
fi

step_start=0
step() { step_start=$SECONDS; echo "debian13: $1"; }
took() { echo "debian13: $1 took $((SECONDS - step_start)) s"; }

mounted=()
made=() # mount points this run made in the root, taken away again at the end
child=
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    kill -TERM -- "-$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || echo "debian13: could not unmount ${mounted[i]}" >&2
  done
  # Deepest first.
  printf '%s\n' "${made[@]}" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2- | while read -r d; do
    [ -z "$d" ] || rmdir "$d" 2>/dev/null || true
  done
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# mount_in <what> <where inside the root> [options...]: mounted unless something already is there (another run,
# or whoever made the root), and then unmounted at the end.
mount_in() {
  local what=$1 where=$root$2
  shift 2
  local missing=$where
  while [ ! -e "$missing" ] && [ ! -e "$(dirname "$missing")" ]; do missing=$(dirname "$missing"); done
  if [ ! -e "$missing" ]; then
    mkdir -p "$where"
    local d=$where
    while :; do
      made+=("$d")
      [ "$d" = "$missing" ] && break
      d=$(dirname "$d")
    done
  fi
  if ! mountpoint -q "$where"; then
    mount "$@" "$what" "$where"
    mounted+=("$where")
  fi
}

# Runs a command in the root, in a session of its own so that an interrupted run ends all of it.
in_root() {
  setsid chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "${root_env[@]}" "$@" &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=
  return "$status"
}
root_env=()

total_start=$SECONDS
step "the root, $root"
if [ -x "$root/usr/bin/apt-get" ] && grep -qs '^VERSION_CODENAME=trixie$' "$root/etc/os-release"; then
  echo "debian13: reusing it"
else
  command -v debootstrap >/dev/null || { echo "debian13: debootstrap is missing (apt-get install debootstrap)" >&2; exit 1; }
  # Made beside its place and moved there whole, so that a broken-off debootstrap is never taken for a root.
  rm -rf "$root.partial"
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase --include=ca-certificates trixie "$root.partial" "$mirror"
  [ ! -e "$root" ] || rmdir "$root"
  mv "$root.partial" "$root"
fi
# No service a package brings is started in the root.
if [ ! -e "$root/usr/sbin/policy-rc.d" ]; then
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
fi
took "the root"

step "mounts"
mount_in proc /proc -t proc
mount_in /sys /sys --bind
mount_in /dev /dev --bind
mount_in /dev/pts /dev/pts --bind
mount_in "$tree" "$tree" --bind
# A git worktree keeps its repository elsewhere: that is bound in too (read-only), so that git works inside.
git_dir=
if command -v git >/dev/null && git_dir=$(git -C "$tree" rev-parse --path-format=absolute --git-common-dir 2>/dev/null); then
  case $git_dir in
    "$tree"/*) ;;
    *) mount_in "$git_dir" "$git_dir" --bind -o ro ;;
  esac
fi
took "mounts"

# The tree may belong to someone else than root; git inside trusts it all the same.
root_env=(GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0='*')
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  root_env+=("SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH")
fi
if [ -n "${CI:-}" ]; then
  root_env+=("CI=$CI")
fi

# With a Windows build to test, also what runs it: Wine 10 and the MinGW-w64 its UI Automation client is built with.
deps=()
for setting in "${settings[@]}"; do
  case $setting in -DZORVANE_WINDOWS_BUILD=?*) deps=(--windows) ;; esac
done
step "packages (tools/install-deps.sh ${deps[*]})"
in_root bash "$tree/tools/install-deps.sh" "${deps[@]}"
took "packages"

step "suite (tools/run-tests.sh $build ${settings[*]})"
status=0
in_root bash "$tree/tools/run-tests.sh" "$build" "${settings[@]}" || status=$?
took "suite"
echo "debian13: all steps took $((SECONDS - total_start)) s"
exit "$status"
