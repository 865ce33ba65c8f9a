#!/bin/sh
# A manual page (gzipped or not) renders with groff's man macros, and with
# man itself, without a single warning, and mandoc's lint has no note on it,
# not even of style; both as the system shows it and as the Windows zips'
# texts render it (-rWIN=1). At every width from 60 to 120 columns no word
# is split at a line end where the source has no hyphen: none at all in an
# Italian page, none of a quoted text (a program's text, a command) in an
# English one. Within a source tree, its footer names the project's version.
set -eu
page=$1
here=$(cd "$(dirname "$0")" && pwd)
case $page in
*/it/*) italian=1 ;;
*) italian=0 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zcat -f "$page" >"$work/page"

for win in 0 1; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z -rWIN=$win "$work/page" 2>&1) ||
    { echo "$page: groff failed: $warnings" >&2; exit 1; }
  [ -z "$warnings" ] || { echo "$page (WIN=$win): expected no warnings, got: $warnings" >&2; exit 1; }
done
if command -v man >/dev/null; then
  # As root, man runs its formatters as the user "man", where a library
  # preloaded by root's environment (libfaketime, as reprotest's time
  # variation has it) fails them: the page is checked without it.
  warnings=$(env -u LD_PRELOAD LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    { echo "$page: man failed: $warnings" >&2; exit 1; }
  [ -z "$warnings" ] || { echo "$page: expected no warnings from man, got: $warnings" >&2; exit 1; }
fi
if command -v mandoc >/dev/null; then
  notes=$(mandoc -Tlint -W style <"$work/page" 2>&1) || true
  [ -z "$notes" ] || { echo "$page: expected no notes from mandoc, got: $notes" >&2; exit 1; }
fi

# Split words. A line that ends in a hyphen after a word's start, joined to
# the next line's first word, is a split unless the page, rendered with no
# line breaks at all, has that hyphenated word too. A quoted text is the span
# between an opening quote and its closing one, within a paragraph.
render() { # width in columns, WIN
  LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou -rLL="$1n" -rWIN="$2" "$work/page"
}
split_words() { # narrow rendering, wide one: each split as "FRAGMENT NEXT WORD"
  awk -v italian=$italian '
    NR == FNR { wide = wide " " $0; next }
    pending != "" {
      if (match($0, /[^ ]+/)) {
        next_word = substr($0, RSTART, RLENGTH)
        base = pending; sub(/(-|‐)$/, "", base)
        if (index(wide, base "-" next_word) == 0 && index(wide, base "‐" next_word) == 0) {
          word = base next_word
          gsub(/^[(“«]+|[)”».,;:]+$/, "", word)
          if (italian || quoted) print pending, next_word, word
        }
      }
      pending = ""
    }
    /^ *$/ { inside = 0 }
    {
      line = $0
      while (match(line, /“|”|«|»/)) {
        mark = substr(line, RSTART, RLENGTH)
        inside = (mark == "“" || mark == "«")
        line = substr(line, RSTART + RLENGTH)
      }
    }
    /[^ ](-|‐)$/ { n = split($0, f, / +/); pending = f[n]; quoted = inside }
  ' "$2" "$1"
}
for win in 0 1; do
  render 10000 $win >"$work/wide"
  width=60
  while [ $width -le 120 ]; do
    render $width $win >"$work/narrow"
    splits=$(split_words "$work/narrow" "$work/wide")
    if [ -n "$splits" ]; then
      echo "$page at $width columns (WIN=$win): expected no word split at a line end," >&2
      echo "got (line end, next line, the word):" >&2
      echo "$splits" >&2
      exit 1
    fi
    width=$((width + 1))
  done
done

# The footer's version, where the project's CMakeLists.txt is at hand.
if [ -f "$here/../CMakeLists.txt" ]; then
  . "$here/../tools/project.sh"
  want=$(project_version "$here/..")
  got=$(sed -n 's/^\.TH .* "[^"]* \([^ "]*\)" "[^"]*"$/\1/p' "$work/page")
  [ "$got" = "$want" ] ||
    { echo "$page: expected the footer's version $want (CMakeLists.txt), got \"$got\"" >&2; exit 1; }
fi
