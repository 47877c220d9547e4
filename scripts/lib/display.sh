# A private virtual X display for scripts/test and bench/run; source it, then call start_xvfb.
#
# start_xvfb [SCREEN]: starts Xvfb with one screen of SCREEN (1920x1080x24 unless given) on a
# display number the server picks for itself (-displayfd), so it never collides with a display
# already taken. Returns once the server accepts clients, with DISPLAY exported and xvfb_pid
# set; fails when no server came up. stop_xvfb ends it.
start_xvfb() {
  local screen=${1:-1920x1080x24} dir number=""
  dir=$(mktemp -d "${TMPDIR:-/tmp}/dm_xvfb.XXXXXX")
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  # Xvfb writes the number once it is ready; it never writes it if it cannot start.
  read -r -t 30 number <"$dir/display" || true
  rm -rf "$dir"
  if [[ ! $number =~ ^[0-9]+$ ]]; then
    stop_xvfb
    echo "Xvfb did not start (is the xvfb package installed?)" >&2
    return 1
  fi
  export DISPLAY=":$number"
}

stop_xvfb() {
  if [[ -n "${xvfb_pid:-}" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}
