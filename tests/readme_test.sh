#!/usr/bin/env bash
# The README's commands, run as a reader copies them, in order. Run by tests/run_isolated, so
# the support files (a copy of those the build ships), the registry store and $HOME are
# fresh; the commands run in a folder laid out like the repository's top folder, whose
# build/release is the build under test.
#
# Every line of a ```sh block is a command; a line joined by " && " is taken step by step.
# Steps whose work the build itself has done (the set-up, configuring, building, running the
# tests) or that belong to another build (the fuzzers) are not run again; a benchmark
# program, when it was built, is only asked to list its benchmarks. Every other step must succeed. A ```text
# block after a command holds lines of its output ("..." stands for lines left out): they
# must appear in the output in that order.
#
# usage: readme_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build_dir=$2
: "${TESSARK_TEST_DIR:?run by tests/run_isolated}"

work=$TESSARK_TEST_DIR/work
mkdir -p "$work/build" "$TESSARK_TEST_DIR/home"
for entry in examples scripts tests; do
    ln -s "$source_dir/$entry" "$work/$entry"
done
ln -s "$build_dir" "$work/build/release"
export HOME=$TESSARK_TEST_DIR/home
cd "$work"

done_by_the_build='^(scripts/setup( |$)|cmake --preset |cmake --build --preset |cmake --workflow |ctest( |$)|build/fuzz/)'
benchmark='^build/release/bench/'

fail() {
    echo "README: $*" >&2
    exit 1
}

output=$TESSARK_TEST_DIR/output.txt
: >"$output"
ran=0

run_step() {
    local step=$1
    if [[ $step =~ $done_by_the_build ]]; then
        echo "(done by the build) $step"
        return
    fi
    if [[ $step =~ $benchmark ]]; then
        # Built only when its libraries are there (configure says which are left out).
        local program=${step%% *}
        if [ -x "$program" ]; then
            "$program" --benchmark_list_tests </dev/null >/dev/null || fail "$program does not run"
            echo "(listed) $program"
        else
            echo "(not built) $program"
        fi
        return
    fi
    echo "\$ $step"
    if ! bash -c "$step" </dev/null >"$output" 2>&1; then
        cat "$output"
        fail "this command failed: $step"
    fi
    ran=$((ran + 1))
}

# Checks that the lines of a text block appear in the last command's output, in order.
check_output() {
    local -a expected=("$@")
    local -a got
    mapfile -t got <"$output"
    local at=0
    for line in "${expected[@]}"; do
        [ "$line" = "..." ] && continue
        while [ $at -lt ${#got[@]} ] && [ "${got[$at]}" != "$line" ]; do
            at=$((at + 1))
        done
        if [ $at -ge ${#got[@]} ]; then
            cat "$output"
            fail "the output above lacks this line (or has it out of order): $line"
        fi
        at=$((at + 1))
    done
    echo "(output as the README shows it)"
}

block=""
text=()
while IFS= read -r line || [ -n "$line" ]; do
    if [ -z "$block" ]; then
        case "$line" in
            '```sh') block=sh ;;
            '```text')
                block=text
                text=()
                ;;
            '```'*) block=other ;;
        esac
        continue
    fi
    if [ "$line" = '```' ]; then
        [ "$block" = text ] && check_output "${text[@]}"
        block=""
        continue
    fi
    case "$block" in
        sh)
            trimmed=${line#"${line%%[![:space:]]*}"}
            [ -z "$trimmed" ] || [ "${trimmed:0:1}" = "#" ] && continue
            rest=$line
            while [[ $rest == *" && "* ]]; do
                run_step "${rest%% && *}"
                rest=${rest#* && }
            done
            run_step "$rest"
            ;;
        text) text+=("$line") ;;
    esac
done <"$source_dir/README.md"

[ -z "$block" ] || fail "a block is not closed"
[ $ran -gt 0 ] || fail "no command was run"
echo "README: $ran commands ran as written"
