#!/usr/bin/env bash
# The release, made from the commit that is checked out (never from changes
# not committed) into build/dist/:
#  - NAME-VERSION.tar.gz, the commit's tree as git archive gives it;
#  - NAME-VERSION-linux-ARCH.tar.gz for amd64 and each of Debian's other
#    release architectures: the static, hardened programs in bin/, their
#    manual pages in share/man/man1 and the Italian ones in share/man/it/man1,
#    the READMEs and the licence;
#  - NAME-VERSION-windows-x64.zip and -windows-x86.zip: the three programs,
#    the READMEs' part for Windows users as plain text, headed by which zip
#    it is and how to check it against SHA256SUMS, the licence and the
#    manual pages' Windows text, all with CR LF line ends;
#  - SHA256SUMS over all of them.
# The programs are built from the source tarball, with the presets of the
# tree. Two runs give the same bytes: every time is the commit's
# (SOURCE_DATE_EPOCH), entries are sorted, owners and modes fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
name=console-programs-it
. tools/project.sh
version=$(project_version)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
out=$PWD/build/dist
work=$PWD/build/dist-work
rm -rf "$out" "$work"
mkdir -p "$out" "$work/stage"

git archive --format=tar --prefix="$name-$version/" HEAD | gzip -9n >"$out/$name-$version.tar.gz"
tar -C "$work" -xzf "$out/$name-$version.tar.gz"
src=$work/$name-$version

build() { # preset: the programs alone, in $work/build-PRESET
  (cd "$src" && cmake --preset "$1" -B "$work/build-$1" -DBUILD_TESTING=OFF >/dev/null &&
    cmake --build "$work/build-$1" -j "$(nproc)" >/dev/null)
}

# Fixed modes: programs and folders 755, other files 644.
fix_modes() {
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  find "$1" -type f \( -path '*/bin/*' -o -name '*.exe' \) -exec chmod 755 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

linux() { # preset, architecture
  local dir=$name-$version-linux-$2
  build "$1"
  cmake --install "$work/build-$1" --prefix "$work/stage/$dir" >/dev/null
  cp "$src/README.md" "$src/README.it.md" "$src/LICENSE" "$work/stage/$dir/"
  fix_modes "$work/stage/$dir"
  tar -C "$work/stage" --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" -cf - "$dir" | gzip -9n >"$out/$dir.tar.gz"
}

# A README's part for Windows users, between its windows markers, as plain
# text: code blocks indented, the Markdown's backquotes and emphasis taken off.
windows_text() { # README
  awk '/<!-- windows -->/ {on = 1; next} /<!-- \/windows -->/ {on = 0} !on {next}
    /^```/ {code = !code; next} {print (code ? "    " : "") $0}' "$1" |
    sed -e 's/`//g' -e 's/\*\*//g' -e 's/\[\([^]]*\)\]([^)]*)/\1/g'
}

crlf() { sed 's/$/\r/'; }

# The English texts are plain ASCII, which any code page shows; the Italian
# ones need UTF-8, and its byte-order mark tells Notepad and Windows
# PowerShell 5.1's Get-Content so, where they would otherwise take the
# system's ANSI code page.
utf8_bom() { printf '\357\273\277'; cat; }

# A manual page as a zip's text, in its Windows text (the register WIN, which
# man hands to groff), with no word split at a line end (HY=0), as a plain
# text file is read.
page_text() { # locale, page
  LC_ALL=$1 MANWIDTH=80 MANROFFOPT="-rWIN=1 -rHY=0" man -l "$2" | crlf
}

# The head of a zip's README: which zip it is, where its checksum is, and how
# to compare the two on Windows; made from the zip's own name.
zip_head() { # zip's file name
  cat <<EOT
This file is part of $1.

SHA256SUMS, downloaded beside the zip from the release page it came from,
holds the zip's SHA-256 checksum on the line that ends with the zip's name.
To check the zip, in the folder it was downloaded to, in the Command Prompt
(cmd; in File Explorer, type cmd in the folder's address bar and press
Enter):

    > certutil -hashfile $1 SHA256
    > findstr /l $1 SHA256SUMS

or in PowerShell (5.1 or 7), opened the same way by typing powershell (or
pwsh, for PowerShell 7) in the address bar:

    PS> Get-FileHash $1 | Format-List
    PS> Select-String -SimpleMatch $1 SHA256SUMS

(> and PS> are the prompts: type what follows them.) The first command
prints the zip's checksum, the second the zip's line of SHA256SUMS: the two
must show the same 64 hexadecimal digits (0 to 9 and a to f; certutil
writes the letters in lower case, Get-FileHash in upper case: the case
makes no difference).

EOT
}
zip_head_it() { # zip's file name
  cat <<EOT
Questo file fa parte dello zip $1.

Il file SHA256SUMS si scarica dalla pagina della versione, la stessa da cui
si è scaricato lo zip, e si salva nella cartella in cui si trova lo zip
scaricato, non in quella creata estraendolo. Contiene l'impronta SHA-256
dello zip, sulla riga che termina con il nome dello zip. Per verificare lo
zip si apre il Prompt dei comandi (cmd) in quella cartella: in Esplora file
basta scrivere cmd nella barra degli indirizzi della cartella e premere
Invio. Poi si eseguono questi comandi:

    > certutil -hashfile $1 SHA256
    > findstr /l $1 SHA256SUMS

oppure questi, in PowerShell (5.1 o 7), che si apre allo stesso modo
scrivendo powershell (o pwsh, per PowerShell 7) nella barra degli indirizzi:

    PS> Get-FileHash $1 | Format-List
    PS> Select-String -SimpleMatch $1 SHA256SUMS

Nei comandi, > e PS> sono i prompt di cmd e di PowerShell: si scrive
soltanto ciò che li segue. In ciascuna coppia, il primo comando scrive
l'impronta dello zip, il secondo la riga di SHA256SUMS che lo riguarda: le
due impronte, di 64 caratteri esadecimali (le cifre e le lettere dalla a
alla f), devono coincidere. Le lettere sono minuscole nell'output di
certutil e maiuscole in quello di Get-FileHash: la differenza non conta.

EOT
}

windows() { # preset, architecture
  local dir=$name-$version-windows-$2 p
  build "$1"
  mkdir -p "$work/stage/$dir"
  cp "$work/build-$1"/{scorecheck,tilltally,evenlist}.exe "$work/stage/$dir/"
  { zip_head "$dir.zip" && windows_text "$src/README.md"; } | crlf >"$work/stage/$dir/README.txt"
  { zip_head_it "$dir.zip" && windows_text "$src/README.it.md"; } | crlf | utf8_bom >"$work/stage/$dir/README.it.txt"
  crlf <"$src/LICENSE" >"$work/stage/$dir/LICENSE.txt"
  # The manual pages as text, in English and in Italian.
  for p in scorecheck tilltally evenlist; do
    page_text C "$src/man/$p.1" >"$work/stage/$dir/$p.txt"
    page_text C.UTF-8 "$src/man/it/$p.1" | utf8_bom >"$work/stage/$dir/$p.it.txt"
  done
  fix_modes "$work/stage/$dir"
  (cd "$work/stage" && find "$dir" -type f | sort | zip -X -D -q -9 "$out/$dir.zip" -@)
}

linux programs amd64
for arch in $(targets | awk '{print $1}'); do
  linux "$arch" "$arch"
done
windows windows x64
windows windows32 x86

(cd "$out" && sha256sum -- *.tar.gz *.zip >SHA256SUMS)
rm -rf "$work"
ls -l "$out"
