#!/usr/bin/env bash
# Runs the game headless in the test drive, once per script, each on a fresh data folder.
#   run_test_drive.sh GAME SCRIPT...
set -euo pipefail
game=$1; shift
for script in "$@"; do
  data=$(mktemp -d "${TMPDIR:-/tmp}/dm_test_drive.XXXXXX")
  echo "== $(basename "$script")"
  status=0
  "$game" --headless --scene TestDrive --data-dir "$data" --script "$script" || status=$?
  rm -rf "$data"
  [ "$status" -eq 0 ] || exit "$status"
done
