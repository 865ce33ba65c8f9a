#!/bin/sh
# The Windows programs at a console window, as a user types into it: a
# wineconsole window on a display of Xvfb's, keys typed into it by xdotool.
# Standard input is the console; standard output goes to a file, whose
# contents tell how far the program has got, so each key waits for its
# question. With line input, Backspace edits the line being typed, and a
# Ctrl+Z, then Enter, ends the answer under way where the Ctrl+Z stands: what
# came before it is the answer (none, if it came first), the rest of its line
# is thrown away, and the next question waits for a line of its own. Without
# line input (another program sharing the console turned it off), each
# answer is taken as soon as its Enter is pressed.
# The windows open on the display of the wine server that the prefix has, so
# the test has a prefix and a server of its own, started on its display.
# Usage: wineconsole_test.sh WINE WINESERVER PROGRAMS
set -eu
wine_loader=$1
wineserver=$2
# Without address-space randomization, as tests/wine-run.in says why.
wine() { setarch -R "$wine_loader" "$@"; }
work=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for exe in scorecheck.exe tilltally.exe evenlist.exe tests/line_input_off.exe; do
  cp "$3/$exe" "$work/"
done
cd "$work"

Xvfb -displayfd 3 -screen 0 800x600x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s display ] && break; sleep 0.1; done
DISPLAY=:$(cat display) WINEPREFIX=$work/prefix WINEDEBUG=-all
export DISPLAY WINEPREFIX WINEDEBUG
wine wineboot -i >/dev/null 2>&1

prompts() { # how many
  i=0
  while [ "$i" -lt "$1" ]; do
    printf "Inserisci l'incasso del reparto %d del %d giorno\r\n\r\n" $((i % 10 + 1)) $((i / 10 + 1))
    i=$((i + 1))
  done
}
report() { # day 1's total, the mean, the grand total; 10 on each other day
  prompts 60
  d=1
  while [ "$d" -le 6 ]; do
    if [ "$d" = 1 ]; then day=$1; else day=10.000000; fi
    printf 'Gli incassi giornalieri del giorno %d\r\n\r\n\r\n e'"'"' %s\r\n\r\n\r\n' "$d" "$day"
    d=$((d + 1))
  done
  printf "\r\nLa media totale e' %s \r\n\r\nIl calcolo totale e'%s\r\n" "$2" "$3"
}
# Waits until the program has written what `want` holds, and no more.
awaits() {
  for _ in $(seq 400); do
    if cmp -s out.txt want; then return 0; fi
    if [ "$(wc -c <out.txt)" -gt "$(wc -c <want)" ]; then break; fi
    sleep 0.05
  done
  echo "$session: the program wrote" >&2
  od -c out.txt | tail -n 6 >&2
  echo "where it should have written" >&2
  od -c want | tail -n 6 >&2
  exit 1
}
# A console window that runs COMMAND, writing to out.txt, with the keyboard's
# focus: the keys are typed as a keyboard types them (XTEST).
open_console() {
  : >out.txt
  wine wineconsole cmd /c "$1" >/dev/null 2>&1 &
  console=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name 'cmd\.exe' | head -n 1)
  xdotool windowfocus --sync "$window"
}
key() { xdotool key --delay 20 "$@"; }
type_keys() { xdotool type --delay 20 "$1"; }
# Answers 1 from the question after the N-th on, then awaits the report.
ones_from() { # N, then report's arguments
  n=$1
  shift
  while [ "$n" -lt 60 ]; do
    type_keys 1
    key Return
    n=$((n + 1))
    prompts "$n" >want
    awaits
  done
  type_keys 1
  key Return
  report "$@" >want
  awaits
  ends
}
# The program has ended and its window is gone.
ends() {
  wait "$console"
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name 'cmd\.exe' >/dev/null || return 0
    sleep 0.05
  done
  echo "$session: the console window stays" >&2
  exit 1
}
# What the program wrote on standard error, into err.txt.
complained() { # the complaint, or nothing
  if [ -n "$1" ]; then printf '%s\r\n' "$1"; fi >want
  if ! cmp -s err.txt want; then
    echo "$session: standard error should hold '$1'; it holds '$(cat err.txt)'" >&2
    exit 1
  fi
}

session="line input"
open_console "tilltally.exe > out.txt"
prompts 1 >want; awaits
type_keys 8; key BackSpace; type_keys 5; key Return # 5, as Backspace left it
prompts 2 >want; awaits
key ctrl+z Return # this answer alone ends: 0
prompts 3 >want; awaits
type_keys 7; key Return
prompts 4 >want; awaits
type_keys 12; key ctrl+z; type_keys 9; key Return # 12, and the 9 after the Ctrl+Z thrown away
prompts 5 >want; awaits
type_keys 5; key Return # the next answer, on a line of its own
prompts 6 >want; awaits
ones_from 6 34.000000 14.000000 84.000000
echo "$session: ok"

crlf=$(printf '\r\n.')
crlf=${crlf%.}
shows() { printf '%s' "$1" >want; } # what the program has written
casa="inserisci le reti della squarda in casa$crlf"
ospite="inserisci le reti della squadra ospite$crlf"
session="scorecheck, Ctrl+Z in the middle of an answer"
open_console "scorecheck.exe > out.txt 2> err.txt"
shows "$casa"; awaits
type_keys 1; key ctrl+z Return # 1 goal, and the next question waits
shows "$casa$ospite"; awaits
type_keys 2; key Return
shows "${casa}${ospite}vince la squarda ospite$crlf"; awaits
ends
complained ""
echo "$session: ok"

session="scorecheck, Ctrl+Z first"
open_console "scorecheck.exe > out.txt 2> err.txt"
shows "$casa"; awaits
key ctrl+z Return # no answer, and the next question waits
shows "$casa$ospite"; awaits
type_keys 2; key Return
ends
shows "$casa$ospite"; awaits
complained "scorecheck: era atteso un numero intero"
echo "$session: ok"

conta="inserisci un numero che deve essere compreso tra 0 e 99$crlf"
numero="inserisci un numero$crlf"
session="evenlist, Ctrl+Z after a blank"
open_console "evenlist.exe > out.txt"
shows "$conta"; awaits
type_keys 2; key Return
shows "$conta$numero"; awaits
type_keys "4 "; key ctrl+z Return # 4, and what follows it is no answer to the next question
shows "$conta$numero$numero"; awaits
type_keys 6; key Return
shows "$conta$numero${numero}4  e' pari 6  e' pari "; awaits
ends
echo "$session: ok"

session="no line input"
open_console "line_input_off.exe && tilltally.exe > out.txt"
prompts 1 >want; awaits
type_keys 7; key Return # taken at once, with no key after it
prompts 2 >want; awaits
ones_from 2 16.000000 11.000000 66.000000
echo "$session: ok"
