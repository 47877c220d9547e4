#!/usr/bin/env bash
# A drive recorded with the first game binary, then played back: twice with it, and once with
# each further binary (another build of the same source, e.g. the sanitizer one); with
# DM_REPLAY_RUNS=N, N times with each. Every playback must end on the hash the recording
# saved. A recording with one byte changed, and one cut short, must be refused with a message
# saying it is damaged.
#   replay_test.sh RECORD_SCRIPT GAME [OTHER_GAME...]
set -euo pipefail
script=$1; shift
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/dm_replay.XXXXXX")
trap 'rm -rf "$work"' EXIT

json_field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(d[sys.argv[2]][sys.argv[3]])' "$@"; }

saved=$("$game" --headless --data-dir "$work/data" --script "$script" | grep '"saveDrive"')
file=$(json_field "$saved" saveDrive path)
recorded=$(json_field "$saved" saveDrive hash)
echo "recorded $(basename "$file"): $(stat -c %s "$file") bytes, end hash $recorded"

play() {  # GAME LABEL
  local out hash
  out=$("$1" --headless --replay "$file" | grep '"replay"')
  hash=$(json_field "$out" replay hash)
  echo "$2: $hash"
  if [[ $hash != "$recorded" ]]; then
    echo "FAIL: $2 ended on $hash, the recording on $recorded: $out"
    exit 1
  fi
}

for run in $(seq "${DM_REPLAY_RUNS:-2}"); do play "$game" "replay $run ($game)"; done
shift
for other in "$@"; do
  for run in $(seq "${DM_REPLAY_RUNS:-1}"); do play "$other" "replay $run ($other)"; done
done

# Damaged copies: a flipped byte in the middle, and the last 10 bytes gone.
cp "$file" "$work/flipped.dmreplay"
size=$(stat -c %s "$file")
printf '\xff' | dd of="$work/flipped.dmreplay" bs=1 seek=$((size / 2)) conv=notrunc status=none
head -c $((size - 10)) "$file" >"$work/short.dmreplay"
for damaged in flipped short; do
  status=0
  err=$("$game" --headless --replay "$work/$damaged.dmreplay" 2>&1 >/dev/null) || status=$?
  if [[ $status -ne 2 || $err != *"is damaged"* ]]; then
    echo "FAIL: the $damaged recording gave status $status and said: $err"
    exit 1
  fi
  echo "$damaged copy refused: $err"
done
echo "replays match"
