#!/usr/bin/env bash
# Runs every libFuzzer binary in BUILD/fuzz for SECONDS each, starting from
# its seeds in fuzz/corpus/<target>, and reports executions and findings.
# What it learns stays in BUILD/fuzz/work/<target>; a finding is written to
# BUILD/fuzz/findings/<target>/ and makes the run fail.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
cd "$build/fuzz" || exit 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in fuzz_*; do
    case $binary in fuzz_replay_* | fuzz_targets) continue ;; esac
    [ -x "$binary" ] && targets+=("${binary#fuzz_}")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
total_findings=0
printf '%-18s %12s %8s %9s %s\n' target executions seconds "exec/s" findings
for target in "${targets[@]}"; do
  work=work/$target
  findings=findings/$target
  mkdir -p "$work" "$findings"
  log=work/$target.log
  "./fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$here/corpus/$target" \
    >"$log" 2>&1
  status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  elapsed=$(sed -n 's/.*#[0-9]*.*DONE.*\|^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  [ -n "$elapsed" ] || elapsed=$seconds
  rate=$(sed -n 's/.*exec\/s: \([0-9]*\).*/\1/p' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  total_findings=$((total_findings + found))
  printf '%-18s %12s %8s %9s %s\n' "$target" "${executions:-?}" "$elapsed" "${rate:-?}" "$found"
  if [ "$found" -gt 0 ]; then
    grep -m1 -A12 'ERROR\|check failed\|runtime error' "$log" | sed 's/^/    /'
    echo "    log: $build/fuzz/$log; inputs: $build/fuzz/$findings/"
  fi
done
if [ "$total_findings" -gt 0 ]; then
  echo "fuzzing: $total_findings finding(s)"
  exit 1
fi
echo "fuzzing: no findings"
