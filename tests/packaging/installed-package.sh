#!/usr/bin/env bash
# The Debian package from end to end, against the reference back end on loopback, under the X
# display of the test run:
#   1. scripts/package builds it; lintian (no errors), desktop-file-validate and appstreamcli accept it;
#   2. unpacked into a throw-away root (dpkg -x), its launcher starts the workstation with the data
#      under $XDG_DATA_HOME/TarvoDesk (0700); the login window appears and alice signs in; the
#      version prompt of this package-managed installation says the package manager brings the
#      new build, and declining the forced update ends the workstation with no updater started;
#   3. scripts/install --user puts it into a throw-away home; started through its desktop entry
#      (gio launch) alice signs in, takes the back end's signed patch through the real updater,
#      and the workstation comes back as build 128 in the data folder; the uninstall keeps the data.
# Everything it starts it ends by process id; everything it writes is under one temporary folder.
set -euo pipefail
src=${1:?usage: installed-package.sh SOURCE_DIR BUILD_DIR}
build=${2:?usage: installed-package.sh SOURCE_DIR BUILD_DIR}
: "${DISPLAY:?installed-package: needs an X display (run under xvfb-run)}"
work=$(mktemp -d)
app_id=com.tarvo.TarvoDesk
login_title="Tarvo云客服 - 请登录"
main_title="TarvoDesk客服服务系统"
started=()

cleanup() {
  local pid
  for pid in "${started[@]}" $(exe_pids "$work/"); do kill "$pid" 2>/dev/null || true; done
  sleep 1
  for pid in "${started[@]}" $(exe_pids "$work/"); do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT
fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "== ${log##*/}"; tail -n 40 "$log"; } >&2; done
  exit 1
}
step() { echo "-- $*"; }

# Processes whose program lies under the given path: the programs this test installed, and no others.
exe_pids() {
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case "$exe" in "$1"*) echo "${p#/proc/}" ;; esac
  done
}
# wait_for SECONDS WHAT COMMAND...: until the command succeeds
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what (after ${limit}s)"
    sleep 0.3
  done
}
# The shown window of that process whose name is exactly the title.
window_of() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" --name "" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && { echo "$id"; return 0; }
  done
  return 1
}
has_window() { window_of "$1" "$2" >/dev/null; }
one_pid() { # PATH [EXCEPT]: the single process running the program at PATH
  local pids
  pids=$(exe_pids "$1" | grep -vx "${2:-none}" || true)
  [ -n "$pids" ] && [ "$(wc -l <<<"$pids")" = 1 ] && echo "$pids"
}
free_port() { node -e "const s=require('net').createServer().listen(0,'127.0.0.1',()=>{console.log(s.address().port);s.close()})"; }
# PORT PAGE ACTION SELECTOR: one step in a page of the workstation, through its debugging port;
# the page may come late (the version check runs half a minute after the start).
page_step() {
  said=$(timeout 60 node --experimental-websocket "$src/tests/integration/support/remotePage.js" "$@" 2>&1 | tail -n 1)
  [[ "$said" == ok* ]]
}
# A press on a button of a page once it shows; pressed once only (a second press would start a
# second updater), its effect is what the caller waits for.
press() { # PORT PAGE SELECTOR
  page "$1" "$2" text "$3" >/dev/null
  timeout 30 node --experimental-websocket "$src/tests/integration/support/remotePage.js" "$1" "$2" click "$3" >/dev/null 2>&1 || true
}
page() {
  said=""
  wait_for 120 "page $2: $3 $4" page_step "$@"
  echo "${said#ok }"
}
# The login window of that workstation appears, and alice (remembered, not signed in
# automatically) signs in with Return in the password field: the main window appears.
sign_in() {
  local pid=$1 login
  wait_for 90 "the login window appeared" has_window "$pid" "$login_title"
  login=$(window_of "$pid" "$login_title")
  timeout 10 xdotool windowfocus --sync "$login" || fail "the login window took no focus"
  xdotool key --clearmodifiers Return
  wait_for 90 "alice signed in (the main window appeared)" has_window "$pid" "$main_title"
}
remember_alice() { # DATA_FOLDER
  mkdir -p "$1/Conf"
  printf '{"rember":"1","autoLogin":"0","username":"alice","password":"alice123"}' > "$1/Conf/Account.data"
}

step "package"
deb=$(TARVO_BUILD_DIR="$build" "$src/scripts/package" --no-build | tail -n 1)
[ -f "$deb" ] || fail "scripts/package made no package"
lintian --allow-root --fail-on error "$deb" || fail "lintian reports errors"
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
dpkg-deb -I "$deb" conffiles | grep -qx /etc/tarvodesk/TarvoDesk.ini || fail "the settings are no conffile"
for size in 16 32 48 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}px icon"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6webenginecore6 libsodium libarchive; do
  grep -q "$library" <<<"$depends" || fail "Depends names no $library: $depends"
done
[ "$(cat "$root/usr/lib/tarvodesk/build-number")" = 127 ] || fail "the package names another build"

step "reference back end, with a signed patch of build 128 made of the package's files"
key="$src/backend/settings/update-signer.dev.pem"
public_key=$(node "$src/scripts/sign-patch" public-key "$key")
mkdir -p "$work/patches"
node "$src/scripts/sign-patch" --key "$key" --build 128 "$root/usr/lib/tarvodesk" "$work/patches/demo.zip" >/dev/null
node -e '
  const fs = require("fs");
  const [base, out, work] = process.argv.slice(1);
  const s = JSON.parse(fs.readFileSync(base, "utf8"));
  Object.assign(s, { httpPort: 0, socketPort: 0, dbPath: work + "/store.db", uploadDir: work + "/uploads",
                     patchDir: work + "/patches" });
  s.demoPatch = { enabled: true, file: "demo.zip", version: { latest: 128, isMust: "1", versionName: "1.0.128",
                  updateContent: "<p>demo</p>" } };
  fs.writeFileSync(out, JSON.stringify(s));' "$src/backend/settings/test.json" "$work/backend.json" "$work"
node "$src/backend/src/server.js" --settings "$work/backend.json" > "$work/backend.log" 2>&1 &
started+=($!)
wait_for 30 "the back end listened" grep -q "tarvo-backend listening" "$work/backend.log"
http_port=$(sed -n 's/.*listening http=\([0-9]*\) socket=.*/\1/p' "$work/backend.log")
socket_port=$(sed -n 's/.*listening http=[0-9]* socket=\([0-9]*\).*/\1/p' "$work/backend.log")
sign_key=$(node -p 'require(process.argv[1]).signKey' "$src/backend/settings/test.json")
settings() { # DELIVERY
  printf '[service]\nbaseUrl=http://127.0.0.1:%s/\nportalUrl=http://127.0.0.1:%s/portal/\nsocketUrl=http://127.0.0.1\n' \
    "$http_port" "$http_port"
  printf 'socketPort=%s\nsignKey=%s\n[update]\nsignerPublicKey=%s\ndelivery=%s\n' \
    "$socket_port" "$sign_key" "$public_key" "$1"
}

step "the package's tree: launcher, data folder, package-managed update prompt"
settings package > "$work/system.ini"
home="$work/home"
data="$home/.local/share/TarvoDesk"
mkdir -p "$home"
remember_alice "$work/seed/Data"
port=$(free_port)
# alice's remembered account waits in a private data folder, as a first run leaves it.
(
  export HOME="$home" TARVODESK_SETTINGS="$work/system.ini" QTWEBENGINE_REMOTE_DEBUGGING="127.0.0.1:$port"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
  mkdir -p "$home/.local/share" && mkdir -m 0700 "$data" && cp -a "$work/seed/Data" "$data/"
  cd "$home"
  exec "$root/usr/bin/tarvodesk"
) > "$work/system-run.log" 2>&1 &
system_pid=$!
started+=("$system_pid")
sign_in "$system_pid"
[ "$(readlink "/proc/$system_pid/cwd")" = "$data" ] || fail "the workstation does not run in $data"
[ "$(readlink "/proc/$system_pid/exe")" = "$root/usr/lib/tarvodesk/TarvoDesk_Service" ] || fail "not the installed program"
[ -d "$data/Data" ] && [ ! -e "$home/Data" ] || fail "Data is not in the data folder only"
note=$(page "$port" updateTips.html text "#packageNote")
[[ "$note" == *软件包管理器* ]] || fail "the prompt does not name the package manager: $note"
press "$port" updateTips.html "#later"
wait_for 30 "declining the forced update ended the workstation" bash -c "! kill -0 $system_pid 2>/dev/null"
[ -z "$(exe_pids "$root/usr/lib/tarvodesk/TarvoServer_Update")" ] || fail "an updater started in the package's tree"

step "per-user installation, started through its desktop entry"
home="$work/user"
share="$home/.local/share"
data="$share/TarvoDesk"
app="$data/app"
settings updater | sed 's/^delivery=updater$/delivery=package/' > "$work/user-source.ini"
HOME="$home" XDG_DATA_HOME="" "$src/scripts/install" --user --package "$deb" --settings "$work/user-source.ini"
entry="$share/applications/$app_id.desktop"
[ -x "$app/TarvoDesk_Service" ] && [ -x "$app/plugins/zip" ] && [ -f "$app/plugins/libCameraDll.so" ] || fail "files missing in $app"
desktop-file-validate "$entry" || fail "desktop-file-validate of the per-user entry"
[ -f "$share/icons/hicolor/48x48/apps/$app_id.png" ] || fail "no per-user icon"
grep -q '^delivery=updater$' "$app/TarvoDesk.ini" || fail "the per-user settings do not choose the updater"
[ "$(stat -c %a "$data")" = 700 ] || fail "the per-user data folder is not 0700"
remember_alice "$data/Data"
port=$(free_port)
HOME="$home" XDG_DATA_HOME="" TARVODESK_SETTINGS="" QTWEBENGINE_REMOTE_DEBUGGING="127.0.0.1:$port" \
  gio launch "$entry" > "$work/user-run.log" 2>&1
wait_for 30 "the desktop entry started the workstation" one_pid "$app/TarvoDesk_Service" >/dev/null
user_pid=$(one_pid "$app/TarvoDesk_Service")
sign_in "$user_pid"
[ "$(readlink "/proc/$user_pid/cwd")" = "$data" ] || fail "the per-user workstation does not run in $data"

step "the signed patch through the real updater"
press "$port" updateTips.html "#now"
wait_for 60 "the updater started" one_pid "$app/TarvoServer_Update" >/dev/null
updater_pid=$(one_pid "$app/TarvoServer_Update")
# The panel slides in once the patch is downloaded and checked; its button is at its bottom right.
panel_at() {
  local id geometry
  id=$(window_of "$updater_pid" TarvoServer_Update) || return 1
  geometry=$(xdotool getwindowgeometry --shell "$id") || return 1
  eval "$geometry"
  [ "$WIDTH" -gt 100 ] && [ "$HEIGHT" -gt 60 ] || return 1
  [ "${last_geometry:-}" = "$geometry" ] && return 0
  last_geometry=$geometry
  return 1
}
wait_for 120 "the updater showed its panel" panel_at
# The same panel says a failure; the updater's warnings (in the workstation's log) tell them apart.
! grep -q "^tarvo.updater:" "$work/user-run.log" || fail "the updater refused the patch"
xdotool mousemove --sync $((X + WIDTH - 40)) $((Y + HEIGHT - 26)) click 1
wait_for 60 "the old workstation ended" bash -c "! kill -0 $user_pid 2>/dev/null"
wait_for 60 "the workstation started again" one_pid "$app/TarvoDesk_Service" "$user_pid" >/dev/null
new_pid=$(one_pid "$app/TarvoDesk_Service" "$user_pid")
[ "$(cat "$app/build-number")" = 128 ] || fail "the installation is not build 128"
[ "$(readlink "/proc/$new_pid/cwd")" = "$data" ] || fail "the updated workstation does not run in $data"
sign_in "$new_pid"
kill "$new_pid"
wait_for 30 "the workstation ended" bash -c "! kill -0 $new_pid 2>/dev/null"

step "uninstall keeps the data"
HOME="$home" XDG_DATA_HOME="" "$src/scripts/install" --user --uninstall
[ ! -e "$app" ] && [ ! -e "$entry" ] || fail "the installation is still there"
[ -z "$(find "$share/icons" -name "$app_id.*" 2>/dev/null)" ] || fail "icons are left"
[ -f "$data/Data/Conf/Account.data" ] || fail "the user's data went with the installation"
echo "installed-package: ok"
