#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (60 by default) from
# the committed seeds. A finding is kept in build-fuzz/findings/<target>/ and fails the run;
# each one is to become a named case in the tests. An input that takes longer than FUZZ_TIMEOUT
# seconds (5 by default: about one second of an uninstrumented build), or asks for more than
# 512 MB in one allocation, is a finding as well: a player's file must never freeze the program
# or take its memory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --fuzz
seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-5}
out=build-fuzz
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DMAVRIN_FUZZ=ON -DMAVRIN_BENCH=OFF
targets=(ini usersettings scores palette pictures decodewire)
cmake --build "$out" --target "${targets[@]/%/_fuzz}"
status=0
for t in "${targets[@]}"; do
  work="$out/corpus/$t"
  findings="$out/findings/$t"
  mkdir -p "$work" "$findings"
  echo "== ${t}_fuzz for ${seconds} s"
  if ! QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$out/fuzz/${t}_fuzz" \
      -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t"; then
    echo "== ${t}_fuzz found a fault: $findings"
    status=1
  fi
done
exit $status
