# bash completion for qormake                               -*- shell-script -*-
#
# qormake takes the switches of a make utility and prints its data base
# (qormake -npq) in the layout that bash-completion's completion for make
# reads, so that completion serves qormake as it is: targets of the
# makefiles (included ones too, pattern rules left out), files after -f and
# -o, directories after -C and -I.  bash-completion loads this file the
# first time qormake is completed.

_qormake_complete_like_make()
{
    local spec
    # Load make's completion the way bash-completion loads any other:
    # _comp_load in bash-completion 2.12 and later, __load_completion before.
    if declare -F _comp_load >/dev/null; then
        _comp_load make
    elif declare -F __load_completion >/dev/null; then
        __load_completion make
    fi
    spec=$(complete -p make 2>/dev/null)
    if [[ $spec =~ (^|[[:space:]])-F[[:space:]]+([^[:space:]]+) ]]; then
        complete -F "${BASH_REMATCH[2]}" qormake
    else
        # No completion for make is installed: complete file names.
        complete -o bashdefault -o default qormake
    fi
}

_qormake_complete_like_make
unset -f _qormake_complete_like_make

# ex: filetype=sh
