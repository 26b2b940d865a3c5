#!/usr/bin/env bash
# Regenerates the README's pictures (docs/home.png, docs/stage.png, docs/boss.png) with the game's
# own --screenshot, so they show the screens as they are now.
#   tools/readme_pictures.sh [path/to/spinwood]     (default: the release build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/src/app/spinwood}"
[ -x "$bin" ] || { echo "no game binary at $bin (build the release preset first)" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
shot() {  # name, then the game's flags
  local name="$1"; shift
  "$bin" --headless --assets "$root/assets" --data-dir "$data/$name" --screenshot "$root/docs/$name.png" "$@" >/dev/null 2>&1
  echo "docs/$name.png"
}
shot home --scene HomeScene --seconds 2.5 --seed 3
# A stage with knives in the wood and the bot's next knife on its way.
shot stage --scene GameScene --bot smart --seed 4 --seconds 10.4
# A boss stage a few throws in.
shot boss --scene GameScene --start-stage 5 --bot smart --seed 2 --seconds 8.3
