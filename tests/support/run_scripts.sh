#!/usr/bin/env bash
# Runs the game headless once per script, all on one fresh data folder (one launch each), and
# fails on the first script that fails.
#   run_scripts.sh [--fresh-each] [--scene NAME] [--emulator COMMAND] GAME SCRIPT...
# --fresh-each gives every script a data folder of its own; --scene starts the game in NAME;
# --emulator runs a cross-built game through COMMAND (words split on spaces).
set -euo pipefail
fresh_each=0
game_args=()
emulator=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --fresh-each) fresh_each=1; shift ;;
    --scene) game_args+=(--scene "$2"); shift 2 ;;
    --emulator) read -r -a emulator <<<"$2"; shift 2 ;;
    *) break ;;
  esac
done
game=$1; shift
data=""
trap '[[ -z "$data" ]] || rm -rf "$data"' EXIT
for script in "$@"; do
  if [[ -z "$data" ]]; then data=$(mktemp -d "${TMPDIR:-/tmp}/dm_script.XXXXXX"); fi
  echo "== $(basename "$script")"
  "${emulator[@]}" "$game" --headless "${game_args[@]}" --data-dir "$data" --script "$script"
  if [[ $fresh_each -eq 1 ]]; then rm -rf "$data"; data=""; fi
done
