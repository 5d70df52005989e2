# shellcheck shell=bash
# Sourced by the tests that read a box back through the clipboard:
# clipboard_text prints the clipboard's text once the program offers some,
# waiting up to five seconds for it.
clipboard_text() {
    local shown=""
    for _ in $(seq 50); do
        shown=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
        [[ -n $shown ]] && break
        sleep 0.1
    done
    printf '%s' "$shown"
}
