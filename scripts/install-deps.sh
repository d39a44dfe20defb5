#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, when
# any of them is missing. Cheap when everything is there: one dpkg query.
set -eu
packages=(
  build-essential cmake ninja-build pkg-config ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-noto-color-emoji
  libsqlite3-dev libpng-dev libicu-dev libx11-dev librsvg2-dev libpixman-1-dev libglib2.0-dev gsettings-desktop-schemas libwayland-dev
  xvfb xdotool x11-utils xterm
  dbus libglib2.0-bin python3-dbusmock
  sway foot grim
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "install-deps: installing ${missing[*]}" >&2
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
