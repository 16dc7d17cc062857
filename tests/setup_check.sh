#!/usr/bin/env bash
# `scripts/setup fuzz` on a fresh machine installs what the fuzzing build needs: the Debian
# packages that hold cmake, ninja, clang++ and the libFuzzer run time that clang links with
# -fsanitize=fuzzer are among the packages the group names or what those depend on. The
# packages are installed without their recommendations, so only Depends and Pre-Depends
# count (of alternatives, the first one installed here).
#
# Skipped (exit status 77) where dpkg or clang is not there, or a needed file is not
# installed from a package here (nothing to tell its package by).
#
# usage: setup_check.sh SOURCE_DIR
set -euo pipefail

source_dir=$1

skip() {
    echo "skipped: $*"
    exit 77
}
command -v dpkg-query >/dev/null || skip "no dpkg on this machine"
command -v clang++ >/dev/null || skip "clang++ is not installed"

needed=("$(command -v cmake)" "$(command -v ninja)" "$(command -v clang++)"
    "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)")

# Installed packages: what each depends on, and which package provides each virtual name.
declare -A depends provider
while IFS=$'\t' read -r package deps provides; do
    depends[$package]="${depends[$package]:-}, $deps"
    provider[$package]=$package
    IFS=',' read -r -a names <<<"$provides"
    for name in "${names[@]}"; do
        name=${name%%(*}
        name=${name//[[:space:]]/}
        [ -n "$name" ] && provider[$name]=$package
    done
done < <(dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n' |
    awk -F'\t' '$1 ~ /^ii/ { print $2 "\t" $3 "\t" $4 }')

# The packages the group installs, with everything they depend on.
declare -A closure
queue=()
mapfile -t queue < <("$source_dir/scripts/setup" --list fuzz)
while [ ${#queue[@]} -gt 0 ]; do
    package=${queue[0]}
    queue=("${queue[@]:1}")
    package=${provider[$package]:-$package}
    [ -n "${closure[$package]:-}" ] && continue
    closure[$package]=1
    # Of alternatives ("a | b"), the first one installed here.
    IFS=',' read -r -a deps <<<"${depends[$package]:-}"
    for dep in "${deps[@]}"; do
        IFS='|' read -r -a choices <<<"$dep"
        for choice in "${choices[@]}"; do
            choice=${choice%%(*}
            choice=${choice%%:*}
            choice=${choice//[[:space:]]/}
            if [ -n "$choice" ] && [ -n "${provider[$choice]:-}" ]; then
                queue+=("$choice")
                break
            fi
        done
    done
done

missing=0
for file in "${needed[@]}"; do
    [ -e "$file" ] || skip "$file is not installed"
    owner=$(dpkg -S "$file" 2>/dev/null || dpkg -S "$(realpath "$file")" 2>/dev/null) ||
        skip "$file is not from a package"
    owner=${owner%%: /*}
    found=""
    IFS=',' read -r -a owners <<<"$owner"
    for o in "${owners[@]}"; do
        o=${o%%:*}
        o=${o//[[:space:]]/}
        [ -n "${closure[$o]:-}" ] && found=$o
    done
    if [ -n "$found" ]; then
        echo "ok: $file (package $found)"
    else
        echo "missing: $file comes with package $owner, which scripts/setup fuzz does not install"
        missing=1
    fi
done
exit $missing
