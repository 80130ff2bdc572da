# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for korvel-cli: its commands and options as its own --help lists them,
# channel lists (.qnd) and other files for the arguments, serial devices after --port,
# the character sets `korvel-cli charsets` lists after --charset.

# The serial devices present, in the editor's order: adapters, then the on-board ports
# whose UART the kernel found. The roots can be set for tests.
_korvel_cli_ports() {
    local dev=${_korvel_cli_devroot:-/dev} sys=${_korvel_cli_sysroot:-/sys/class/tty}
    local -a adapters=() onboard=()
    local path name type
    for path in "$dev"/tty* "$dev"/rfcomm*; do
        name=${path##*/}
        if [[ $name =~ ^(ttyUSB|ttyACM|ttyAMA|rfcomm|ttyXRUSB|ttyCH343USB)[0-9]+$ ]]; then
            adapters+=("$path")
        elif [[ $name =~ ^ttyS[0-9]+$ ]]; then
            type=$(cat -- "$sys/$name/type" 2>/dev/null)
            [[ $type =~ ^[0-9]+$ && $type -ne 0 ]] && onboard+=("$path")
        fi
    done
    printf '%s\n' "${adapters[@]}" "${onboard[@]}"
}

# The part of a --help text under a heading ("Options:", "Positionals:", "Subcommands:").
_korvel_cli_section() {
    awk -v want="$2" '/^[^ ].*:$/ { on = ($0 == want); next } on' <<<"$1"
}

# The names of the options in an "Options:" section ("-h,--help" gives both); with "valued",
# only those followed by a type (TEXT, UINT, ...), which take a value.
_korvel_cli_option_names() {
    awk -v valued="${2:-}" '$1 ~ /^-/ && (valued == "" || $2 ~ /^[A-Z][A-Z0-9_:]*$/) {
        n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i] }' <<<"$1"
}

_korvel_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--port=/dev/x" at the "="; the option is the word before it.
    if [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == = ]]; then
        cur=""
    fi
    local cli=${COMP_WORDS[0]}
    [[ -x $cli ]] || cli=korvel-cli
    COMPREPLY=()

    local cmd="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} != -* ]]; then
            cmd=${COMP_WORDS[i]}
            break
        fi
    done
    local help
    local IFS=$'\n'
    if [[ -z $cmd ]]; then
        help=$("$cli" --help 2>/dev/null)
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$(_korvel_cli_option_names "$(_korvel_cli_section "$help" Options:)")" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$(_korvel_cli_section "$help" Subcommands: | awk '/^  [a-z]/ { print $1 }')" -- "$cur"))
        fi
        return 0
    fi

    help=$("$cli" "$cmd" --help 2>/dev/null)
    local options
    options=$(_korvel_cli_section "$help" Options:)
    local valued
    valued=$(_korvel_cli_option_names "$options" valued)
    if [[ $prev == --port ]]; then
        COMPREPLY=($(compgen -W "$(_korvel_cli_ports)" -- "$cur"))
        # Any other device (a pseudo-terminal of korvel-sim) by its path.
        if [[ ${#COMPREPLY[@]} -eq 0 ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
        fi
        return 0
    fi
    if [[ $prev == --charset ]]; then
        COMPREPLY=($(compgen -W "$("$cli" charsets 2>/dev/null | awk '{ print $1 }')" -- "$cur"))
        return 0
    fi
    if [[ $prev == -* ]] && grep -qxF -- "$prev" <<<"$valued"; then
        return 0
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_korvel_cli_option_names "$options")" -- "$cur"))
        return 0
    fi

    # Which positional this word is: the words after the command that are neither options
    # nor their values.
    local n=0 word
    for ((i = i + 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -* ]]; then
            [[ $word != *=* ]] && grep -qxF -- "$word" <<<"$valued" && ((i++))
        elif [[ $word != = ]]; then
            ((n++))
        fi
    done
    local positional
    positional=$(_korvel_cli_section "$help" Positionals: | awk -v n=$((n + 1)) '/^  [^ ]/ && ++k == n')
    [[ -n $positional ]] || return 0
    compopt -o filenames 2>/dev/null
    local ext=""
    case $positional in
        *.qnd*) ext='[qQ][nN][dD]' ;;
        *JSON*) ext='[jJ][sS][oO][nN]' ;;
        *CSV*) ext='[cC][sS][vV]' ;;
    esac
    if [[ -n $ext ]]; then
        COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!*.$ext" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
    return 0
}

complete -F _korvel_cli korvel-cli
