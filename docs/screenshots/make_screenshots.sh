#!/usr/bin/env bash
# Takes the reference pictures of this folder: the main screen, the main
# menu, the lock screen, the close waiter, the key focus and the search row
# at three screen sizes, from the launcher of a build folder with a small
# demonstration desktop.
#   docs/screenshots/make_screenshots.sh [BUILD]   (default: build)
# The pictures are for people to look at; no test compares them.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
app="$build/vantoro/vantoro"
work=$(mktemp -d)
trap 'kill "${stubborn_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_STATE_HOME="$work/home/.local/state" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_DIRS=/usr/share XDG_RUNTIME_DIR="$work/run" VANTORO_REGISTRY="$work/registry.db"
export DPKG_ADMINDIR="$work/dpkg" VANTORO_ICON_THEME=Adwaita
export SDL_VIDEODRIVER=offscreen LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$XDG_DATA_HOME/applications" "$work/run" "$work/dpkg/info" "$work/bin"
chmod 700 "$work/run"

entry() {  # file name, icon, exec
  printf '[Desktop Entry]\nType=Application\nName=%s\nIcon=%s\nExec=%s\n' "$1" "$2" "$3" \
    > "$XDG_DATA_HOME/applications/$1.desktop"
}
entry Calculator accessories-calculator true
entry Camera camera-photo true
entry Notes accessories-text-editor true
entry Games applications-games true
entry Browser applications-internet true
entry Music audio-speakers true
entry Contacts contact-new true
# A program that ignores the request to close, so that the close waiter stays.
cp /bin/sh "$work/bin/stubborn"
entry Stubborn utilities-terminal "$work/bin/stubborn -c 'trap \"\" TERM; while :; do sleep 1; done'"
(exec -a stubborn "$work/bin/stubborn" -c 'trap "" TERM; while :; do sleep 1; done') &
stubborn_pid=$!
"$build/bin/vantoro-reg" set 'HKEY_CURRENT_USER\System\State\Messages\SMS\Unread' Count dword 2
"$build/bin/vantoro-reg" set 'HKEY_CURRENT_USER\System\State\Phone' 'Missed Call Count' dword 1
"$build/bin/vantoro-reg" set 'HKEY_LOCAL_MACHINE\System\State\Phone' 'Current Operator Name' sz 'Vantoro Mobile'
"$build/bin/vantoro-reg" set 'HKEY_LOCAL_MACHINE\System\State\Phone' 'Signal Strength Raw' dword 75

# The application folder keeps what earlier runs hid from the list.
rm -f "$build/vantoro/hidden.ini"

shot() {  # size, name, script lines, further arguments
  printf 'frame_ms 40\nwait 12\nsettle\n%b\nscreenshot %s\n' "$3" "$here/$2-$1.png" > "$work/script"
  "$app" --size "$1" --script "$work/script" "${@:4}" > /dev/null
}

# Places in the default skin, per size: the list's down button, the menu
# button once the list is at its end (or where it is when all fits), the
# running program's icon (the first favourite) and "Close" in its menu.
declare -A down=([240x320]="226 26" [480x800]="466 26" [800x480]="786 26")
declare -A menu=([240x320]="120 272" [480x800]="240 618" [800x480]="400 432")
declare -A icon=([240x320]="33 188" [480x800]="95 188" [800x480]="255 188")
declare -A close=([240x320]="120 179" [480x800]="240 419" [800x480]="400 259")
for size in 240x320 480x800 800x480; do
  to_end=""
  [[ $size == 480x800 ]] || to_end=$(printf 'tap %s\\nwait 3\\n' "${down[$size]}"{,,})
  shot "$size" main ""
  shot "$size" menu "${to_end}tap ${menu[$size]}\nwait 3\nsettle"
  shot "$size" lock "" autorun
  shot "$size" waiter "hold ${icon[$size]} 15\nwait 3\nsettle\ntap ${close[$size]}\nwait 12"
  shot "$size" focus "key Down\nkey Down\nkey Right\nwait 3\nsettle"
  shot "$size" search "text cal\nwait 3\nsettle"
done
echo "Pictures written to $here"
