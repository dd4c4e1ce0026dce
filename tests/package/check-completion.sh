#!/usr/bin/env bash
# check-completion.sh COMPLETION_SCRIPT VISTREL: the bash completion offers the commands, the
# options each command's --help lists, and the values of the options that take a choice.
set -uo pipefail
script=$1
vistrel=$2
failures=0

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$script"

# The words a user would get after typing the line and pressing Tab.
complete_line() {
    COMP_LINE="$1"
    COMP_POINT=${#COMP_LINE}
    read -r -a COMP_WORDS <<<"$COMP_LINE"
    if [[ $COMP_LINE == *" " ]]; then
        COMP_WORDS+=("")
    fi
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vistrel vistrel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local got
    got=$(complete_line "$1")
    if [ "$got" != "$2" ]; then
        echo "FAIL: '$1<Tab>' gave '$got', expected '$2'"
        failures=$((failures + 1))
    fi
}

expect "vistrel " "--help --version generate regenerate"
expect "vistrel reg" "regenerate"
expect "vistrel generate --k" "--keep-location --keep-names --kind"
expect "vistrel generate --kind " "all avif bmp gif heic jpg png webp"
expect "vistrel generate --per-page 1" "12"
expect "vistrel generate --captions " "metadata name"
expect "vistrel generate --order n" "name natural"
expect "vistrel generate --title " ""
expect "vistrel regenerate --c" "--classic"
expect "vistrel regenerate site.pdx --web-ready --d" "--details --display-size"
expect "vistrel generate --web-ready --o" "--open --order --originals --overwrite"
expect "vistrel regenerate site.pdx --k" "--keep-location"
expect "vistrel generate --max-pixels " ""
expect "vistrel generate --base-url " ""
expect "vistrel regenerate site.pdx --no-" "--no-base-url --no-details --no-originals"

# Every option a command's --help lists must complete after that command.
for command in generate regenerate; do
    offered=" $(complete_line "vistrel $command --") "
    while read -r option; do
        if [[ $offered != *" $option "* ]]; then
            echo "FAIL: 'vistrel $command $option' is not completed"
            failures=$((failures + 1))
        fi
    done < <("$vistrel" "$command" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u)
done

if [ "$failures" -ne 0 ]; then
    echo "$failures completion check(s) failed"
    exit 1
fi
echo "bash completion: all checks passed"
