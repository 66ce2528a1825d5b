#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer and runs all of them at once for
# SECONDS seconds each, keeping a growing corpus per target under build-fuzz/corpus/.
# Prints for each target the runs it made and whether it found a fault; exits non-zero when
# any target did. Usage: scripts/fuzz.sh SECONDS
set -euo pipefail

seconds=${1:?usage: scripts/fuzz.sh SECONDS}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
targets=(canvas conversions es51922 fs9721 fs9922 reading record_log replay scpi_reply sigrok_line)
# Comparison-heavy parsers gain from value profiles; the record log loses two thirds of its runs.
declare -A extra_options=([conversions]=-use_value_profile=1 [reading]=-use_value_profile=1)

"$root/scripts/install-deps.sh" --test
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build"

# Runs one target and leaves its exit status and wall time in results/<target>.
run_target() {
    local target=$1
    local corpus=$build/corpus/$target artifacts=$build/artifacts/$target
    local seeds=() options=(${extra_options[$target]:-})
    mkdir -p "$corpus" "$artifacts"
    [ -d "$root/fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
    local start=$SECONDS status=0
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        "${options[@]}" -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" \
        >"$build/logs/$target.log" 2>&1 || status=$?
    echo "$status $((SECONDS - start))" >"$build/results/$target"
}

mkdir -p "$build/logs" "$build/results"
for target in "${targets[@]}"; do
    run_target "$target" &
done
wait

# The runs libFuzzer counted, from its final statistics.
runs_of() {
    sed -n 's/^stat::number_of_executed_units: //p' "$build/logs/$1.log" | tail -n 1
}

# The first line that tells what went wrong, and the input that shows it.
finding_of() {
    local log=$build/logs/$1.log
    local what
    what=$(grep -m 1 -E 'invariant broken|runtime error|ERROR: (Address|Leak)Sanitizer|ERROR: libFuzzer' "$log" || true)
    echo "${what:-exit status $2}; input: $(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)"
}

failed=0
printf '%-12s %12s %8s  %s\n' target runs seconds result
for target in "${targets[@]}"; do
    read -r status elapsed <"$build/results/$target"
    result=clean
    if [ "$status" -ne 0 ]; then
        result="FOUND: $(finding_of "$target" "$status")"
        failed=1
    fi
    printf '%-12s %12s %8s  %s\n' "$target" "$(runs_of "$target")" "$elapsed" "$result"
done
echo "logs: $build/logs"
exit "$failed"
