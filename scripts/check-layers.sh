#!/usr/bin/env bash
# Fails on an include that reaches into a layer its file may not use, naming
# the file, the line and the rule. The build links each layer only with the
# layers below it; this holds the headers to the same order, which the
# linker cannot see. Includes are written from the repository root; one
# relative to the including file's folder is resolved from there.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

declare -A allowed=(
    [data]="data"
    [display]="data display"
    [backends]="data display backends winsupport"
    [procedures]="data display procedures"
    [winsupport]="winsupport"
    [ui]="ui"
    [resources]="resources"
    [simulators]="simulators"
    [main_window]="data display procedures winsupport ui main_window"
    [app]="data display backends procedures winsupport ui resources main_window app"
    [cli]="data display backends procedures winsupport cli"
)
declare -A rule=(
    [data]="data/ includes nothing of the project but data/"
    [display]="the display core (display/ itself) includes only data/ and the display core"
    [backends]="the back ends (display/system_drivers/, display/amd/, display/nvidia/, display/linux/) include only data/, the display core, winsupport/ and each other"
    [procedures]="procedures/ includes only data/, the display core and itself: it knows neither front end nor any back end"
    [winsupport]="winsupport/ includes only itself"
    [ui]="ui/ includes nothing from data/, display/, app/, main_window/ or cli/"
    [resources]="resources/ includes only resources/"
    [simulators]="simulators/ include nothing of the product"
    [main_window]="main_window/ includes only data/, display/, procedures/, winsupport/, ui/ and itself"
    [app]="app/ includes neither cli/, simulators/ nor tests/"
    [cli]="cli/ includes only data/, display/, procedures/, winsupport/ and itself"
)

# Sets `layer` to the layer of a path from the repository root: empty for
# a path outside the project's sources, "tests" for the tests (which may
# include anything), "unknown" for a source folder no rule covers yet.
layer_of() {
    case $1 in
        data/*) layer=data ;;
        display/system_drivers/* | display/amd/* | display/nvidia/* | display/linux/*) layer=backends ;;
        display/*/*) layer=unknown ;;
        display/*) layer=display ;;
        procedures/*) layer=procedures ;;
        winsupport/*) layer=winsupport ;;
        ui/*) layer=ui ;;
        resources/*) layer=resources ;;
        simulators/*) layer=simulators ;;
        main_window/*) layer=main_window ;;
        app/*) layer=app ;;
        cli/*) layer=cli ;;
        tests/*) layer=tests ;;
        */*) layer=unknown ;;
        *) layer= ;;
    esac
}

# Sets `target` to the repository path an include names, or empty when it
# names no file of the project (a system or generated header).
resolve() {
    local file=$1 name=$2
    target=
    if [ -f "$name" ]; then
        target=$name
    elif [ -f "${file%/*}/$name" ]; then
        target=${file%/*}/$name
    fi
    case $target in
        *./*) target=$(realpath -m --relative-to=. "$target") ;;
    esac
    case $target in ../*) target= ;; esac
}

violations=0
checked=0
while IFS= read -r file; do
    [ -f "$file" ] || continue
    layer_of "$file"
    from=$layer
    [ "$from" = tests ] && continue
    if [ -z "$from" ] || [ "$from" = unknown ]; then
        echo "$file: no layer rule covers $(dirname "$file")/; add one to scripts/check-layers.sh"
        violations=$((violations + 1))
        continue
    fi
    checked=$((checked + 1))
    while IFS=: read -r line name; do
        resolve "$file" "$name"
        [ -n "$target" ] || continue
        layer_of "$target"
        case " ${allowed[$from]} " in
            *" $layer "*) ;;
            *)
                echo "$file:$line: includes \"$name\": ${rule[$from]}"
                violations=$((violations + 1))
                ;;
        esac
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" |
        sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1:\2/')
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cpp' '*.rc')

if [ "$violations" -ne 0 ]; then
    echo "layers: $violations violation(s) of the layer rules in $checked files"
    exit 1
fi
echo "layers: $checked files, no forbidden include"
