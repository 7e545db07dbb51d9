#!/usr/bin/env bash
# The launcher of an installation, with a stand-in workstation that reports where and how it was
# started: the data folder (created 0700) is its working directory, the installation's own settings
# are named unless TARVODESK_SETTINGS already is, and a Wayland session runs it through XWayland.
set -euo pipefail
src=${1:?usage: launcher.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

app="$work/inst/usr/lib/tarvodesk"
mkdir -p "$app" "$work/inst/usr/bin" "$work/home"
cp "$src/packaging/tarvodesk" "$app/tarvodesk"
ln -s ../lib/tarvodesk/tarvodesk "$work/inst/usr/bin/tarvodesk"
cat > "$app/TarvoDesk_Service" <<'STANDIN'
#!/bin/sh
printf 'cwd=%s\nsettings=%s\nplatform=%s\nargs=%s\n' "$PWD" "${TARVODESK_SETTINGS:-}" "${QT_QPA_PLATFORM:-}" "$*"
STANDIN
chmod +x "$app/TarvoDesk_Service"

# run VAR=VALUE... : the launcher through the PATH link, in a bare environment
run() { env -i PATH=/usr/bin:/bin HOME="$work/home" "$@" "$work/inst/usr/bin/tarvodesk" --one "two words"; }
expect() { # output key value
  grep -qxF "$2=$3" <<<"$1" || fail "expected $2=$3 in:"$'\n'"$1"
}

# Default data folder under HOME, created private, even through a link to the launcher.
out=$(run)
expect "$out" cwd "$work/home/.local/share/TarvoDesk"
expect "$out" args "--one two words"
expect "$out" settings ""
expect "$out" platform ""
[ "$(stat -c %a "$work/home/.local/share/TarvoDesk")" = 700 ] || fail "the data folder is not 0700"

# XDG_DATA_HOME chooses the folder; an existing folder's mode is the user's business.
mkdir -p "$work/xdg/TarvoDesk" && chmod 0750 "$work/xdg/TarvoDesk"
out=$(run XDG_DATA_HOME="$work/xdg")
expect "$out" cwd "$work/xdg/TarvoDesk"
[ "$(stat -c %a "$work/xdg/TarvoDesk")" = 750 ] || fail "an existing data folder's mode was changed"

# Settings beside the programs (a per-user installation) are named; TARVODESK_SETTINGS wins.
touch "$app/TarvoDesk.ini"
expect "$(run)" settings "$app/TarvoDesk.ini"
expect "$(run TARVODESK_SETTINGS=/elsewhere.ini)" settings /elsewhere.ini

# Wayland sessions with XWayland run through xcb; a platform the user chose stays; no X display,
# no xcb.
expect "$(run XDG_SESSION_TYPE=wayland DISPLAY=:5)" platform xcb
expect "$(run WAYLAND_DISPLAY=wayland-0 DISPLAY=:5)" platform xcb
expect "$(run XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-0 DISPLAY=:5 QT_QPA_PLATFORM=wayland)" platform wayland
expect "$(run XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-0)" platform ""
expect "$(run XDG_SESSION_TYPE=x11 DISPLAY=:5)" platform ""
echo "launcher: ok"
