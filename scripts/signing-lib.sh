# shellcheck shell=bash
# What the signing scripts share, sourced by them.

# The file GIFTBOARD_SIGN_PASSWORD_FILE names, checked: readable, and by its owner only. Prints
# its path, nothing for a certificate without a password; says what is wrong and fails otherwise.
sign_password_file() {
    local file=${GIFTBOARD_SIGN_PASSWORD_FILE:-} mode
    [[ -n $file ]] || return 0
    if [[ ! -r $file ]]; then
        echo "${0##*/}: cannot read the password file $file" >&2
        return 1
    fi
    mode=$(stat -L -c %a "$file")
    if (((8#$mode & 8#077) != 0)); then
        echo "${0##*/}: the password file $file may be read by others (mode $mode):" \
            "chmod 600 it" >&2
        return 1
    fi
    printf '%s\n' "$file"
}
