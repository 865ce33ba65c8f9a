# For the shell tests, sourced: a check that says what it expected and what
# it got.

# expect WHAT EXPECTED GOT: returns 1, saying all three, when the two differ.
expect() {
  [ "$2" = "$3" ] && return 0
  printf '%s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3" >&2
  return 1
}

# expect_file WHAT PATH: returns 1, saying so, when PATH is no file or is empty.
expect_file() {
  [ -s "$2" ] && return 0
  printf '%s: expected a file at %s, got %s\n' "$1" "$2" \
    "$(if [ -e "$2" ]; then echo 'an empty one'; else echo nothing; fi)" >&2
  return 1
}
