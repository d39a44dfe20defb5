#!/usr/bin/env bash
# fuzz/run.sh BUILD_FUZZ_DIR SECONDS: runs every fuzz target for SECONDS from
# its starting corpus (fuzz/corpus/<name>, read only) and a working corpus of
# its own (BUILD_FUZZ_DIR/corpus/<name>). Fails when any target finds a
# crash, a leak (but those of fuzz/lsan.supp) or an input slower than 10 s;
# what it found is kept in BUILD_FUZZ_DIR/findings/.
set -u
build=${1:?usage: fuzz/run.sh BUILD_FUZZ_DIR SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_FUZZ_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
starting=$here/corpus
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$build/findings"
failed=()
for target in "$build"/fuzz_*; do
  [[ -x $target ]] || continue
  name=${target##*/fuzz_}
  work=$build/corpus/$name
  mkdir -p "$work"
  echo "== $name: $seconds s"
  corpora=("$work")
  [[ -d $starting/$name ]] && corpora+=("$starting/$name")
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" "${corpora[@]}" >"$build/findings/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$build/findings/$name.log"
  fi
  grep -E "^stat::(number_of_executed_units|new_units_added)|cov: " "$build/findings/$name.log" | tail -n 3
done
if ((${#failed[@]})); then
  echo "fuzz-run: findings in: ${failed[*]} (see $build/findings/)" >&2
  exit 1
fi
echo "fuzz-run: every target ran $seconds s without a finding"
