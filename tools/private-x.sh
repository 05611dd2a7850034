# Sourced by the benchmark scripts: a private X server of their own.
#   start_private_x WORK_DIR [Xvfb options...]
# Sets xvfb (its process), DISPLAY and XDG_RUNTIME_DIR (a fresh folder in
# WORK_DIR); the caller stops $xvfb when done.
start_private_x() {
    local work=$1
    shift
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        grep -q . "$work/display" 2>/dev/null && break
        sleep 0.1
    done
    grep -q . "$work/display" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
}
