#!/usr/bin/env bash
# Runs the launcher from the portable application folder. Without a display it
# runs headless on SDL's offscreen driver, writes a screenshot and says where.
set -eu
build=${1:-build}
app="$build/vantoro/vantoro"
if [[ ! -x "$app" ]]; then
  echo "run: the launcher $app is missing: build it with 'make run' (or 'make runtime')" >&2
  exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  shot="$build/screenshot.png"
  SDL_VIDEODRIVER=offscreen "$app" --screenshot "$shot"
  echo "run: no display; ran headless, screenshot written to $shot"
else
  exec "$app"
fi
