#!/usr/bin/env bash
# Runs the game headless once per script, all on one fresh data folder (one launch each), and
# fails on the first script that fails.
#   run_scripts.sh GAME SCRIPT...
set -euo pipefail
game=$1; shift
data=$(mktemp -d "${TMPDIR:-/tmp}/dm_script.XXXXXX")
trap 'rm -rf "$data"' EXIT
for script in "$@"; do
  echo "== $(basename "$script")"
  "$game" --headless --data-dir "$data" --script "$script"
done
