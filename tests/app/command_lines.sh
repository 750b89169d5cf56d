#!/usr/bin/env bash
# Every program's command line, run with no display at all: help and version on standard output
# with status 0, an argument a program does not understand refused with status 2, no window and
# no file written. Usage: command_lines.sh EDITOR STATE_TOOL DEMO_MAKER
set -uo pipefail

editor=$1 state=$2 demo=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb  # a program that made its GUI would fail here, with no display

failures=0
# program, arguments (one word, split on blanks), status, what standard output holds (a grep
# pattern, "-" for nothing at all), what standard error holds.
cases=(
    "$editor|--help|0|Usage: valdane-editor \[options\] \[file\]|-"
    "$editor|-h|0|Save state to open at start|-"
    "$editor|--version|0|^valdane-editor [0-9]+\.[0-9]+\.[0-9]+$|-"
    "$editor|a.zs1 b.zs1|2|-|one save state at a time, not 2"
    "$editor|--bogus|2|-|Unknown option 'bogus'"
    "$editor|--help --bogus|2|-|Unknown option 'bogus'"
    "$state|--version|0|^valdane-state [0-9]+\.[0-9]+\.[0-9]+$|-"
    "$state|--help|0|valdane-state --version|-"
    "$state|dump --frob|2|-|unknown option \"--frob\""
    "$state|apply -x|2|-|unknown option \"-x\""
    "$state|--version extra|2|-|--version takes no arguments"
    "$demo|--help|0|^usage: valdane-make-demo OUTPUT|-"
    "$demo|--version|0|^valdane-make-demo [0-9]+\.[0-9]+\.[0-9]+$|-"
    "$demo|-o|2|-|usage: valdane-make-demo OUTPUT"
    "$demo|a b|2|-|usage: valdane-make-demo OUTPUT"
    "$demo||2|-|usage: valdane-make-demo OUTPUT"
)
for case in "${cases[@]}"; do
    IFS='|' read -r program args status out_pattern err_pattern <<<"$case"
    # shellcheck disable=SC2086 # the arguments are words on purpose
    timeout 10 "$program" $args >out 2>err
    got=$?
    name="$(basename "$program") $args"
    if [[ $got != "$status" ]]; then
        echo "FAIL $name: status $got, not $status"; cat err; failures=$((failures + 1))
    fi
    for stream in out err; do
        pattern=${stream}_pattern
        pattern=${!pattern}
        if [[ $pattern == - ]]; then
            matches=$([[ ! -s $stream ]] && echo yes)
        else
            matches=$(grep -Eq -- "$pattern" $stream && echo yes)
        fi
        if [[ -z $matches ]]; then
            echo "FAIL $name: std$stream does not match /$pattern/:"; cat $stream
            failures=$((failures + 1))
        fi
    done
    leftover=$(ls -A | grep -v -x -e out -e err)
    if [[ -n $leftover ]]; then
        echo "FAIL $name: wrote $leftover"; rm -rf -- $leftover; failures=$((failures + 1))
    fi
done
# "--" lets a file name start with a dash.
if ! timeout 10 "$demo" -- -demo.zs1 >/dev/null || [[ ! -s -demo.zs1 ]]; then
    echo "FAIL valdane-make-demo -- -demo.zs1 wrote no file"; failures=$((failures + 1))
fi
exit $((failures > 0))
