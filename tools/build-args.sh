# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the run scripts: their arguments are a build folder (any word that is not a -D setting; `build` keeps
# the script's default otherwise) and CMake settings, gathered in `settings`.
settings=()
for arg in "$@"; do
  case $arg in
    -D*) settings+=("$arg") ;;
    *) build=$arg ;;
  esac
done
