#!/usr/bin/env bash
# scripts/check-gles on a temporary copy of platform/: the copy as it is passes, and each planted
# line below fails (or passes) with the message it must give.
#
#   check_gles_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
check="$source_dir/scripts/check-gles"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$source_dir/platform" "$copy/"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run_check() {
  status=0
  output=$("$check" "$copy" 2>&1) || status=$?
}

run_check
[[ $status -eq 0 ]] || fail "the unchanged copy fails the check: $output"

# file | planted line | expected: "pass", or a piece of the message the check must print
cases=(
  "platform/render/planted.cpp|  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);|platform/render/planted.cpp:2: not in OpenGL ES 3.0: glPolygonMode"
  "platform/render/planted.cpp|  glDrawBuffer(GL_NONE);|planted.cpp:2: not in OpenGL ES 3.0: glDrawBuffer(GL_NONE); (use glDrawBuffers)"
  "platform/render/planted.cpp|  glDrawBuffers(1, buffers);|pass"
  "platform/render/planted.cpp|  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, c);|GL_TEXTURE_BORDER_COLOR"
  "platform/render/planted.cpp|  glBindTexture(GL_TEXTURE_1D, t);|GL_TEXTURE_1D"
  "platform/sky/planted.cpp|  glBindTexture(GL_TEXTURE_RECTANGLE, t);|GL_TEXTURE_RECTANGLE"
  "platform/render/planted.cpp|  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32, w, h);|GL_DEPTH_COMPONENT32"
  "platform/render/planted.cpp|  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, w, h);|pass"
  "platform/render/planted.cpp|  glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_RGBA8, w, h, GL_TRUE);|glBlitFramebuffer"
  "platform/ui_draw/planted.cpp|const char* kShader = R\"(void main() { gl_FragColor = texture2D(s, uv); })\";|gl_FragColor"
  "platform/ui_draw/planted.cpp|const char* kShader = R\"(#version 330 core)\";|version line at load"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  printf '#include <epoxy/gl.h>\n%s\n' "$line" >"$copy/$file"
  run_check
  if [[ $expected == pass ]]; then
    [[ $status -eq 0 ]] || fail "$line: should pass, got: $output"
  elif [[ $status -ne 1 || $output != *"$expected"* ]]; then
    fail "$line: expected status 1 and \"$expected\", got $status: $output"
  fi
  rm "$copy/$file"
done

[[ $failures -eq 0 ]] && echo "check-gles: every case as expected"
exit $(( failures > 0 ))
