# Sourced by the scripts: starts an Xvfb on a free display number and exports
# DISPLAY; stop_virtual_display ends it.
start_virtual_display() {
    local screen=${1:-1280x1024x24} number
    exec 6< <(Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp 2>/dev/null)
    ZVP_XVFB_PID=$!
    if ! read -r -t 10 number <&6; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=:$number
}

stop_virtual_display() {
    [ -n "${ZVP_XVFB_PID:-}" ] && kill "$ZVP_XVFB_PID" 2>/dev/null
    ZVP_XVFB_PID=
}
