#!/usr/bin/env bash
# Builds everything and runs every test: the native suite under the
# sanitizers, the fuzz targets for a bounded time, and the Windows suites
# under Wine (64-bit and 32-bit). The x86_64 tree is built first; the other
# trees are built, and the tests that open no window run, beside the Windows
# suites. Ends with the run's time and one summary line.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}
fuzz_seconds=${OSKAL_FUZZ_SECONDS:-45}
# A suite still running after this long hangs.
suite_seconds=900
# The owner-drawn controls are checked once more at this system DPI.
large_dpi=144
# Attempts a suite gets where qemu runs the 32-bit processes, and how long
# one may take there: the longest, the back ends', takes about 200 s (five
# 32-bit processes start), and a 32-bit Wine process that waits for good on
# its server does so at once.
emulated_attempts=3
emulated_suite_seconds=450
# Tests left out where qemu's emulator runs the 32-bit processes (a skip
# inside an emulated test cannot help: the process crashes in GoogleTest's
# skip too): a 4 GiB truncate, in which the emulator hangs or crashes, the
# handle loops, whose minutes of repaints, reads and file dialogs run in the
# 64-bit suite and would not fit the run's time emulated, and find's
# symbolic links, which Wine cannot make, so that those tests skip
# themselves (they run natively), and the main window's table of write
# outcomes, in which emulated 32-bit Wine, with the 3 GiB it is given,
# crashed or waited for good in two attempts out of three (they run in the
# 64-bit suite), the Details window's tests and screenshots, which open a
# second top-level window beside the main one (64-bit only as well), and the
# restore's round trip, at whose start emulated 32-bit Wine hung, crashed in
# GoogleTest's thread check or lost its server in four attempts out of five
# (it runs in the 64-bit and the native suites).
emulator_excluded=FileTest.HugeSparseFileLoadsQuickly:Loops/HandleTest.*:CliFindTest.LinksOutOfTheFolderAreNotFollowed:CliFindTest.ALinkedProductFolderOutsideIsNotFollowed:Table/WriteFailureTest.*:DetailsTest.*:Variants/DetailsScreenshot.*:RestoreProcedureTest.PutsBackEveryByteTheWriteChanged:EditHistoryWindowTest.*:Focus/EditKeysFocusTest.*:Table/NewHistoryTest.*:Table/LoadRepairTest.*:EditDialogTest.*:EachKind/EditDialogChangeTest.*:Values/EditDialogRefusalTest.*:Data/EditButtonTest.*:Variants/EditDialogScreenshot.*:OverrideDialogTest.*:Answers/OverrideTryTest.*:Answers/OverrideDriverTest.*:Variants/OverrideScreenshot.*:RestoreDialogTest.*:Ways/RestoreCloseTest.*:Answers/RestoreOtherProductTest.*:Variants/RestoreScreenshot.*:Trees/FactoryEdidTreeTest.*:FactoryEdidTest.*:Folders/FactoryEdidEmptyTest.*:Variants/FactoryEdidScreenshot.*
# The real program and tool of the i686 build are started once each, by these
# tests of the x86_64 suites.
i686_program_case='I686ProgramTest.*'
i686_cli_case=CliDisplayTest.WrittenBlockIsWhatTheNextReadGives
logs=$build_root/test-logs
wine_dir=$build_root/wine
blackbox_suite=$build_root/win64/tests/blackbox/oskal_blackbox_tests.exe
cli_display_suite=$build_root/win64/tests/cli/oskal_cli_display_tests.exe

passed=0
failed=0
skipped=0
# What the clean-up at the end has to undo: the command running in the
# background, whether Wine was started, the DPI the prefix was last set to,
# the batches of tests running beside the Windows suites.
child=
wine_started=
prefix_dpi=
batches=()

# Adds a GoogleTest log's counts to the totals; a run that crashed or
# printed no result counts as one failure. A test that skipped itself says
# why in the log. The line ends with the seconds since START, so that the
# run's time can be read suite by suite.
record() {
    local name=$1 log=$2 rc=$3 start=$4 ok bad skip
    ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -n 1)
    bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:.*/\1/p' "$log" | tail -n 1)
    skip=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\{0,1\}, listed below:.*/\1/p' "$log" | tail -n 1)
    # A run that printed neither verdict died before it, whatever it exited with.
    if { [ "$rc" -ne 0 ] || [ -z "$ok" ]; } && [ -z "$bad" ]; then
        bad=1
    fi
    ok=${ok:-0}
    bad=${bad:-0}
    skip=${skip:-0}
    passed=$((passed + ok))
    failed=$((failed + bad))
    skipped=$((skipped + skip))
    if [ "$skip" -gt 0 ]; then
        printf '%-40s %4d passed, %d failed, %d skipped (%d s)\n' "$name" "$ok" "$bad" "$skip" "$((SECONDS - start))"
    else
        printf '%-40s %4d passed, %d failed (%d s)\n' "$name" "$ok" "$bad" "$((SECONDS - start))"
    fi
    if [ "$bad" -ne 0 ]; then
        grep -E '^\[  FAILED  \]|Failure|ERROR|Sanitizer' "$log" | head -n 40
        echo "  (log: $log)"
    fi
}

# A check of the tree itself counts as one test that passes or fails; its
# last line of output says what it found.
run_check() {
    local name=$1 log=$logs/check-$1.log start=$SECONDS
    shift
    if "$@" >"$log" 2>&1; then
        passed=$((passed + 1))
        printf '%-40s %s (%d s)\n' "check $name" "$(tail -n 1 "$log")" "$((SECONDS - start))"
    else
        failed=$((failed + 1))
        printf '%-40s %s\n' "check $name" "FAILED (log: $log)"
        head -n 40 "$log"
    fi
}

# Every tracked C++ file as the tree's .clang-format lays it out.
check_format() {
    local files=() file
    while IFS= read -r -d '' file; do
        [ -f "$repo/$file" ] && files+=("$file")
    done < <(git -C "$repo" ls-files -z -- '*.h' '*.cpp')
    (cd "$repo" && clang-format --dry-run --Werror "${files[@]}") || return
    echo "format: ${#files[@]} files as .clang-format lays them out"
}

# The committed icon is make_icon.py's drawing, not an older one: the build
# takes the committed file, so that building needs no Python.
check_icon() {
    local drawn=$logs/Oskal.ico
    python3 "$repo/resources/make_icon.py" "$drawn" || return
    if ! cmp -s "$drawn" "$repo/resources/Oskal.ico"; then
        echo "icon: resources/Oskal.ico is not make_icon.py's output; run: python3 resources/make_icon.py resources/Oskal.ico"
        return 1
    fi
    echo "icon: resources/Oskal.ico is make_icon.py's output"
}

# Every binary that a user or a test loads as a program or a vendor library
# carries no debug sections, which Wine reads into memory with the image,
# and points to the file that keeps them. The x86_64 objdump reads i686
# images too.
check_debug_info() {
    local kind binary sections count=0 objdump=x86_64-w64-mingw32-objdump
    for kind in win64 win32; do
        for binary in "$build_root/$kind/oskal.exe" "$build_root/$kind/oskal-cli.exe" "$build_root/$kind"/simulators/*.dll; do
            sections=$("$objdump" -h "$binary") || return
            if grep -q ' \.debug_' <<<"$sections"; then
                echo "debug info: $binary carries debug sections"
                return 1
            fi
            if ! grep -q ' \.gnu_debuglink' <<<"$sections" || ! "$objdump" -h "$binary.debug" | grep -q ' \.debug_info'; then
                echo "debug info: $binary does not point to its debug information in $binary.debug"
                return 1
            fi
            count=$((count + 1))
        done
    done
    echo "debug info: $count binaries keep theirs in a file beside them"
}

# The release archives: package.sh once, then each check of
# scripts/check-package.sh as one test; the last runs package.sh again,
# which then rebuilds nothing.
run_package_checks() {
    local check
    if ! bash "$repo/scripts/package.sh" >"$logs/package.log" 2>&1; then
        failed=$((failed + 1))
        printf '%-40s %s\n' "check package" "FAILED (log: $logs/package.log)"
        tail -n 40 "$logs/package.log"
        return
    fi
    for check in files binaries lintian deb test-variables reproducible; do
        run_check "package-$check" bash "$repo/scripts/check-package.sh" "$check"
    done
}

# Runs a command from the logs folder in the background and waits for it, so
# that an interrupt reaches the runner's trap at once: timeout puts its
# command in a process group of its own, which a Ctrl+C does not reach.
run_in_logs() {
    local rc
    (cd "$logs" && exec "$@") &
    child=$!
    wait "$child"
    rc=$?
    child=
    return "$rc"
}

# Runs the functions given, which count their tests and print one line a
# test as the others do, in the background beside the Windows suites: they
# open no window, so they cannot take a screen or the focus from those, and
# they keep busy the core that the single-threaded Wine and qemu processes
# leave idle. Their lines and counts wait in the logs folder until
# finish_batch prints and adds them, so that every suite's lines stay
# together and the run keeps one summary. The batch runs at a lower
# priority with both cores for its builds: it takes what the Windows suites
# leave, and never the time their windows wait for.
start_batch() {
    local name=$1
    shift
    (
        trap '[ -z "$child" ] || kill -TERM "$child" 2>/dev/null; exit 143' TERM
        renice -n 10 "$BASHPID" >/dev/null
        passed=0 failed=0 skipped=0
        export OSKAL_JOBS=2
        local step
        for step in "$@"; do
            "$step"
        done
        echo "$passed $failed $skipped" >"$logs/batch-$name.counts"
    ) >"$logs/batch-$name.out" 2>&1 &
    batches+=("$!")
}

# Waits for the batch, prints its lines and adds its counts; a batch that
# ended without its counts counts as one failure.
finish_batch() {
    local name=$1 pid=$2 counts
    wait "$pid"
    cat "$logs/batch-$name.out"
    if read -ra counts 2>/dev/null <"$logs/batch-$name.counts" && [ "${#counts[@]}" -eq 3 ]; then
        passed=$((passed + counts[0]))
        failed=$((failed + counts[1]))
        skipped=$((skipped + counts[2]))
    else
        failed=$((failed + 1))
        printf '%-40s %s\n' "batch $name" "FAILED: it ended before it counted its tests (output: $logs/batch-$name.out)"
    fi
}

# The files of the work tree that git does not track or that differ from
# their commit, without the build trees and the release packages' dist/:
# a run may write only into those.
tree_state() {
    local own=dist/
    case $build_root/ in
        "$repo"/*) own="$own ${build_root#"$repo"/}/" ;;
    esac
    git -C "$repo" status --porcelain=v1 --ignored=matching --untracked-files=all |
        awk -v own="$own" 'BEGIN { n = split(own, skip, " ") }
            { path = substr($0, 4); for (i = 1; i <= n; i++) if (index(path "/", skip[i]) == 1) next; print }' |
        sort
}

# Nothing the run wrote is left in the work tree: an adapter log, a fuzz
# crash, a scratch file would otherwise be committed with the next change.
check_tree_untouched() {
    local written
    written=$(comm -13 "$logs/tree-before.txt" <(tree_state))
    if [ -n "$written" ]; then
        echo "tree: the run wrote into the work tree:"
        echo "$written"
        return 1
    fi
    echo "tree: the run wrote nothing outside the build trees and dist/"
}

run_native() {
    local exe log rc start
    while read -r exe; do
        [ -n "$exe" ] || continue
        log=$logs/native-$(basename "$exe").log
        start=$SECONDS
        run_in_logs timeout "$suite_seconds" "$exe" >"$log" 2>&1
        rc=$?
        record "native $(basename "$exe")" "$log" "$rc" "$start"
    done <"$build_root/native/test-executables.txt"
}

run_fuzz() {
    local target name corpus log rc
    for target in "$build_root"/fuzz/tests/fuzz/fuzz_*; do
        [ -x "$target" ] || continue
        name=$(basename "$target")
        corpus=$build_root/fuzz/corpus-$name
        mkdir -p "$corpus"
        log=$logs/$name.log
        # Seeds: the test blobs and the fuzzer's own few; the blobs' folder also
        # holds its README and generator, so the length limit is named rather
        # than guessed from the largest seed.
        run_in_logs "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 -max_len=4096 \
            "$corpus" "$repo/tests/data" "$repo/tests/fuzz/corpus" >"$log" 2>&1
        rc=$?
        if [ "$rc" -eq 0 ]; then
            passed=$((passed + 1))
            printf '%-40s %s\n' "fuzz $name" "clean for ${fuzz_seconds}s ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, $(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')/s)"
        else
            failed=$((failed + 1))
            printf '%-40s %s\n' "fuzz $name" "FAILED (log: $log)"
            grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 20
        fi
    done
}

run_windows() {
    local kind=$1 exe attempts=1
    if [ "$kind" = win32 ] && ! wine_has_32bit; then
        local count
        count=$(grep -c . "$build_root/$kind/test-executables.txt")
        skipped=$((skipped + count))
        printf '%-40s %s\n' "$kind (all suites)" "SKIPPED: this kernel runs no 32-bit processes, which 32-bit Wine needs (built, not run)"
        return
    fi
    if [ "$kind" = win32 ] && wine_32bit_emulated; then
        # qemu's user-mode emulator now and then kills 32-bit Wine without a
        # word, at any test or after the verdict, or leaves it waiting on the
        # wineserver for good; that happens neither on a real 32-bit kernel
        # nor in the 64-bit runs. A crash of the program's own comes back on
        # every attempt.
        local -x GTEST_FILTER=-$emulator_excluded
        local suite_seconds=$emulated_suite_seconds
        attempts=$emulated_attempts
        echo "$kind: 32-bit processes run under qemu here; up to $attempts attempts a suite, without $emulator_excluded"
    fi
    while read -r exe; do
        [ -n "$exe" ] || continue
        run_windows_suite "$kind" "$exe" "$attempts"
    done <"$build_root/$kind/test-executables.txt"
}

# A GoogleTest filter that names no test runs nothing and passes: every
# pattern the runner gives must match a test of the suite it is given to.
# Each suite lists its tests once, into a file of full names (Suite.Test).
tests_of() {
    local exe=$1 names=$logs/tests-$(basename "$1" .exe).txt
    if [ ! -f "$names" ]; then
        run_under_wine "$names.log" "$exe" --gtest_list_tests || return 1
        # Wine's console ends the lines in CR LF.
        awk '{sub(/\r$/, "")} /^[^ ]/ {suite = $1} /^  / {print suite $1}' "$names.log" >"$names"
    fi
    cat "$names"
}

# True when PATTERN (GoogleTest's * and ?) matches a test of one of the suites.
pattern_matches() {
    local pattern=$1 exe name
    shift
    for exe in "$@"; do
        while read -r name; do
            # shellcheck disable=SC2053 # the pattern is a glob
            [[ $name == $pattern ]] && return 0
        done < <(tests_of "$exe")
    done
    return 1
}

check_filters() {
    local pattern count=0 bad=0 win64_suites patterns
    mapfile -t win64_suites <"$build_root/win64/test-executables.txt"
    IFS=: read -ra patterns <<<"$emulator_excluded"
    for pattern in "${patterns[@]}"; do
        count=$((count + 1))
        pattern_matches "$pattern" "${win64_suites[@]}" ||
            { echo "filters: $pattern, left out under the emulator, matches no test of the x86_64 suites"; bad=1; }
    done
    count=$((count + 2))
    pattern_matches "$i686_program_case" "$blackbox_suite" ||
        { echo "filters: $i686_program_case matches no test of $blackbox_suite"; bad=1; }
    pattern_matches "$i686_cli_case" "$cli_display_suite" ||
        { echo "filters: $i686_cli_case matches no test of $cli_display_suite"; bad=1; }
    [ "$bad" -eq 0 ] || return 1
    echo "filters: each of the runner's $count test patterns matches a test of its suite"
}

# Runs a suite up to ATTEMPTS times while it dies without a failed test to
# show for it; every attempt's log is kept.
run_windows_suite() {
    local label=$1 exe=$2 attempts=$3 log rc attempt start=$SECONDS
    shift 3
    log=$logs/$label-$(basename "$exe" .exe).log
    for attempt in $(seq "$attempts"); do
        run_under_wine "$log" "$exe" "$@"
        rc=$?
        if [ "$rc" -eq 0 ] || [ "$attempt" -eq "$attempts" ] || grep -q '^\[  FAILED  \]' "$log"; then
            break
        fi
        echo "$label $(basename "$exe"): died without a failed test (exit $rc; log: $log.$attempt); running it again"
        mv "$log" "$log.$attempt"
    done
    record "$label $(basename "$exe")" "$log" "$rc" "$start"
}

run_under_wine() {
    run_in_logs timeout "$suite_seconds" bash -c 'source "$0"; wine_run "$@"' "$repo/scripts/wine-env.sh" "$@"
}

# The owner-drawn controls once more with the whole system at a large DPI,
# so that their scaled metrics, fonts and pictures are checked too.
run_controls_at_large_dpi() {
    set_prefix_dpi "$large_dpi"
    run_windows_suite "win64-${large_dpi}dpi" "$build_root/win64/tests/controls/oskal_controls_tests.exe" 1
    set_prefix_dpi "$wine_default_dpi"
}

# The real program, started by a test program that reads its windows as a
# user would: the x86_64 suite in full here, and in run_blackbox_i686 one
# start of the i686 program that writes a monitor, and one write and read of
# the i686 command line tool. The 64-bit test programs start those
# themselves, and Wine runs them as 32-bit processes beside them, so that
# only the program and the tool, never the tests, run under an emulator.
run_blackbox() {
    run_windows_suite blackbox-win64 "$blackbox_suite" 1 --gtest_filter=-"$i686_program_case"
}

run_blackbox_i686() {
    if ! wine_has_32bit; then
        skipped=$((skipped + 2))
        printf '%-40s %s\n' "blackbox-win32 (program and tool)" "SKIPPED: this kernel runs no 32-bit processes, which 32-bit Wine needs"
        return
    fi
    local -x OSKAL_BLACKBOX_I686_PROGRAM=$build_root/win32/oskal.exe
    run_windows_suite blackbox-win32 "$blackbox_suite" 1 --gtest_filter="$i686_program_case"
    local -x OSKAL_CLI_PROGRAM=$build_root/win32/oskal-cli.exe
    run_windows_suite cli-win32 "$cli_display_suite" 1 --gtest_filter="$i686_cli_case"
}

set_prefix_dpi() {
    prefix_dpi=$1
    wine_set_dpi "$1"
}

# Whatever ends the run, an interrupt included: the command running is
# stopped, the prefix is back at the default DPI for the next run's suites,
# and the screen and the server this run started are gone.
clean_up() {
    [ -z "$child" ] || kill -TERM "$child" 2>/dev/null
    local batch
    for batch in "${batches[@]}"; do
        kill -TERM "$batch" 2>/dev/null
    done
    batches=()
    if [ -n "$prefix_dpi" ] && [ "$prefix_dpi" != "$wine_default_dpi" ]; then
        wine_set_dpi "$wine_default_dpi"
    fi
    [ -z "$wine_started" ] || wine_down "$wine_dir"
    child= prefix_dpi= wine_started=
}

# Builds one tree, saying how long it took; a tree that does not build
# counts as one failure, and its suites are not run.
build_tree() {
    local kind=$1 log=$logs/build-$1.log start=$SECONDS
    if OSKAL_BUILD_DIR=$build_root bash "$repo/scripts/build.sh" "$kind" >"$log" 2>&1; then
        printf '%-40s %s\n' "build $kind" "built ($((SECONDS - start)) s)"
        return
    fi
    failed=$((failed + 1))
    printf '%-40s %s\n' "build $kind" "FAILED (log: $log)"
    tail -n 40 "$log"
    return 1
}

# The steps of the two batches. The first builds the i686 tree, which the
# Windows suites go on with once the x86_64 ones are done, then the native
# and fuzz trees, and runs their suites. The second makes and checks the
# release packages, which take the Windows trees' programs, once the i686
# tree is built: its builds fill the core that the single-threaded fuzz
# targets and the Wine suites leave.
build_i686() {
    if build_tree win32; then
        echo ok >"$logs/win32.built"
    else
        echo failed >"$logs/win32.built"
    fi
}

run_native_and_fuzz() {
    build_tree native && run_native
    build_tree fuzz && run_fuzz
}

run_packages() {
    i686_built && run_package_checks
}

# Waits until the first batch has built the i686 tree; true when it did.
i686_built() {
    local marker=$logs/win32.built
    while [ ! -s "$marker" ] && kill -0 "${batches[0]:-}" 2>/dev/null; do
        sleep 2
    done
    [ "$(cat "$marker" 2>/dev/null)" = ok ]
}

# Every Windows suite, the x86_64 ones while the batch builds the i686 tree.
run_windows_suites() {
    # A run killed outright may have left the prefix at another DPI.
    set_prefix_dpi "$wine_default_dpi"
    wine_install_simulators "$build_root/win64"
    run_check filters check_filters
    run_windows win64
    run_controls_at_large_dpi
    run_blackbox
    if ! i686_built; then
        failed=$((failed + 1))
        printf '%-40s %s\n' "win32 (all suites)" "FAILED: the i686 tree did not build (see build win32 below)"
        return
    fi
    wine_install_simulators "$build_root/win32"
    run_blackbox_i686
    run_windows win32
}

main() {
    trap clean_up EXIT
    trap 'echo "test: interrupted" >&2; exit 130' INT
    trap 'echo "test: terminated" >&2; exit 143' TERM
    rm -rf "$logs"
    mkdir -p "$logs"
    # shellcheck source=wine-env.sh
    source "$repo/scripts/wine-env.sh"
    tree_state >"$logs/tree-before.txt"
    if ! build_tree win64; then
        echo
        echo "0 passed, 1 failed"
        exit 1
    fi
    start_batch trees build_i686 run_native_and_fuzz
    start_batch packages run_packages
    run_check layers bash "$repo/scripts/check-layers.sh"
    run_check format check_format
    run_check icon check_icon
    wine_started=yes
    if wine_up "$wine_dir"; then
        run_windows_suites
    else
        # Every Windows suite would fail on its own for the same reason.
        failed=$((failed + 1))
        printf '%-40s %s\n' "windows (all suites)" "FAILED: no private screen or Wine prefix (see the message above); no Windows suite was run"
    fi
    if i686_built; then
        run_check debug-info check_debug_info
    fi
    finish_batch trees "${batches[0]}"
    finish_batch packages "${batches[1]}"
    batches=()
    clean_up
    run_check tree check_tree_untouched
    echo
    echo "test: $SECONDS s"
    if [ "$skipped" -gt 0 ]; then
        echo "$passed passed, $failed failed, $skipped skipped"
    else
        echo "$passed passed, $failed failed"
    fi
    [ "$failed" -eq 0 ]
}

main "$@"
