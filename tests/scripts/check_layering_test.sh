#!/usr/bin/env bash
# scripts/check-layering on a temporary copy of the tree: the copy as it is passes, and each
# planted include below fails (or passes) with the message it must give.
#
#   check_layering_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
check="$source_dir/scripts/check-layering"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for folder in platform core startup menu drive tutorial environment ads ui; do
  [[ -d "$source_dir/$folder" ]] && cp -r "$source_dir/$folder" "$copy/"
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the check on the copy; "$output" and "$status" hold what it said.
run_check() {
  status=0
  output=$("$check" "$copy" 2>&1) || status=$?
}

run_check
[[ $status -eq 0 ]] || fail "the unchanged copy fails the check: $output"

# file | planted line | expected: "pass", or a piece of the message the check must print
cases=(
  "core/planted.cpp|#include <SDL.h>|core/planted.cpp:2: includes <SDL.h>, which is not the standard library"
  "startup/planted.h|#include <btBulletDynamicsCommon.h>|startup/planted.h:2: includes <btBulletDynamicsCommon.h>"
  "ads/planted.cpp|#include <sqlite3.h>|ads/planted.cpp:2: includes <sqlite3.h>"
  "ui/planted.cpp|  #  include   <epoxy/gl.h>|ui/planted.cpp:2: includes <epoxy/gl.h>"
  "menu/planted.cpp|#include <stb/stb_image.h>|menu/planted.cpp:2: includes <stb/stb_image.h>"
  "drive/planted.cpp|#include <unistd.h>|drive/planted.cpp:2: includes <unistd.h>"
  "tutorial/planted.cpp|#include \"SDL.h\"|tutorial/planted.cpp:2: includes \"SDL.h\": game code includes"
  "environment/planted.cpp|#include \"tools/test_drive/mud_patch.h\"|environment/planted.cpp:2: includes \"tools/test_drive/mud_patch.h\""
  "core/planted.cpp|#include \"platform/physics/bullet_access.h\"|brings in <btBulletDynamicsCommon.h> (platform/physics/bullet_access.h:"
  "core/planted.cpp|#include \"platform/prefs/store_file.h\"|brings in <sqlite3.h> (platform/prefs/sqlite_handles.h:"
  "core/planted.cpp|#include <vector>|pass"
  "core/planted.cpp|#include <glm/gtc/quaternion.hpp>|pass"
  "core/planted.cpp|#include <nlohmann/json.hpp>|pass"
  "core/planted.cpp|#include \"platform/prefs/preference_store.h\"|pass"
  "startup/planted.cpp|#include \"core/game_controller.h\"|pass"
  "core/planted.cpp|// #include <SDL.h>|pass"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  mkdir -p "$copy/$(dirname "$file")"
  printf '#pragma once\n%s\n' "$line" >"$copy/$file"
  run_check
  if [[ $expected == pass ]]; then
    [[ $status -eq 0 ]] || fail "$file: '$line' should pass, the check said: $output"
  elif [[ $status -ne 1 ]]; then
    fail "$file: '$line' should fail the check (status $status): $output"
  elif [[ $output != *"$expected"* ]]; then
    fail "$file: '$line' should say '$expected', the check said: $output"
  fi
  rm "$copy/$file"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "check-layering: ${#cases[@]} planted includes judged as expected"
