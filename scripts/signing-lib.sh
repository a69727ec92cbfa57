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

# The certificate GIFTBOARD_SIGN_PFX names, checked as the signing will use it: readable, opened
# by the password of GIFTBOARD_SIGN_PASSWORD_FILE (checked as above), holding a certificate and its
# key, and in a cipher OpenSSL 3 reads. Says what is wrong and fails otherwise.
sign_check_pfx() {
    local pfx=${GIFTBOARD_SIGN_PFX:-} password_file pass=(-passin pass:) keys
    if [[ ! -r $pfx ]]; then
        echo "${0##*/}: cannot read the certificate '$pfx' (GIFTBOARD_SIGN_PFX)" >&2
        return 1
    fi
    password_file=$(sign_password_file) || return 1
    [[ -z $password_file ]] || pass=(-passin "file:$password_file")
    if ! keys=$(openssl pkcs12 -in "$pfx" "${pass[@]}" -nodes 2>/dev/null); then
        # Older Windows and OpenSSL 1 exports encrypt with RC2-40, which OpenSSL 3 leaves to its
        # legacy provider: the same password opens it there.
        if openssl pkcs12 -legacy -in "$pfx" "${pass[@]}" -noout 2>/dev/null; then
            echo "${0##*/}: $pfx is encrypted with a legacy cipher (RC2-40-CBC), which" \
                "OpenSSL 3 does not read; export it again with AES, for example:" \
                "openssl pkcs12 -legacy -in old.pfx -nodes | openssl pkcs12 -export" \
                "-out new.pfx" >&2
        else
            echo "${0##*/}: the password does not open $pfx, or it is not a PKCS #12 file" >&2
        fi
        return 1
    fi
    if [[ $keys != *"PRIVATE KEY-----"* || $keys != *"BEGIN CERTIFICATE-----"* ]]; then
        echo "${0##*/}: $pfx does not hold both a certificate and its private key" >&2
        return 1
    fi
}
