# scripts/reliability/lib.sh: what the reliability scripts share.  Sourced,
# not run.  Sets `top` (the source tree) and `work` (build-reliability/,
# where every build, document and log of these scripts lives: never /tmp,
# which the interpreter may read and write even in safe mode).

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work="$top/build-reliability"
mkdir -p "$work"

# Every X server and viewer a script starts, killed (by pid) when it ends.
_rel_pids=()
_rel_cleanup() {
  local p
  for p in "${_rel_pids[@]}"; do
    kill -9 "$p" 2>/dev/null || true
  done
  for p in "${_rel_pids[@]}"; do
    wait "$p" 2>/dev/null || true
  done
}
trap _rel_cleanup EXIT

note() { printf '%s\n' "$*" >&2; }

# build_zq: zq and zq-interp (RelWithDebInfo) into $work/rel/bin, and the
# X driver helper into $work/zqdrive.  Sets zq_bin_dir.
build_zq() {
  local log="$work/build.log"
  if ! { cmake -S "$top" -B "$work/rel" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DZQ_TESTS=OFF -DZQ_BENCH=OFF &&
         cmake --build "$work/rel" -j8 --target zq zq-interp; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    return 1
  fi
  zq_bin_dir="$work/rel/bin"
  local src="$top/scripts/reliability/zqdrive.cc"
  if [ ! -x "$work/zqdrive" ] || [ "$src" -nt "$work/zqdrive" ]; then
    g++ -std=c++17 -O1 -Wall -Wextra -I"$top/tests" -o "$work/zqdrive" "$src" -lXtst -lX11 \
      >>"$log" 2>&1 || { tail -n 30 "$log" >&2; return 1; }
  fi
  zqdrive="$work/zqdrive"
}

# start_xvfb: a private X server on a free display; sets DISPLAY.
start_xvfb() {
  local fifo="$work/.displayfd.$$.$RANDOM"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  _rel_pids+=("$xvfb_pid")
  local num
  if ! read -r -t 15 num <"$fifo"; then
    rm -f "$fifo"
    note "Xvfb did not start"
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$num"
}

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}

# start_zq DIR RESOURCES ARGS...: runs the real zq with HOME, scratch
# directory and an additional resource file of its own under DIR (the
# resource lines RESOURCES added; quitting never asks), standard output
# and error to DIR/zq.err.
# Sets zq_pid.
start_zq() {
  local dir=$1 resources=$2
  shift 2
  mkdir -p "$dir/home" "$dir/scratch"
  {
    printf 'ZQ.scratchDir: %s/\n' "$dir/scratch"
    printf 'ZQ.confirmQuit: 0\n'
    # Without a window manager the message window would lie over the page
    # (and hide it from XGetImage); put it in the far corner.
    printf 'ZQ*infoPopup.geometry: -0-0\n'
    printf '%s\n' "$resources"
  } >"$dir/test.ad"
  HOME="$dir/home" PATH="$zq_bin_dir:$PATH" "$zq_bin_dir/zq" --ad="$dir/test.ad" "$@" \
    >"$dir/zq.err" 2>&1 &
  zq_pid=$!
  _rel_pids+=("$zq_pid")
}

# wait_exit PID SECONDS: the exit status of our child PID, or 124 when it
# is still running after SECONDS (it is then killed).
wait_exit() {
  local pid=$1 secs=$2 i
  for ((i = 0; i < secs * 20; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      return $?
    fi
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 124
}

# The pids of the children of PID whose command name is NAME.
children_named() {
  local parent=$1 name=$2 c
  for c in $(cat /proc/"$parent"/task/*/children 2>/dev/null); do
    [ "$(cat /proc/"$c"/comm 2>/dev/null)" = "$name" ] && echo "$c"
  done
  return 0
}

# Resident set size of PID in kB.
rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status 2>/dev/null; }
