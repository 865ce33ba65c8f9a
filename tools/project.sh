# What the project's scripts and its build share, each read from the one
# place where it is written. Sourced by sh or bash, from the tree's root or
# with the tree's path as each function's first argument.

# The project's version, as CMakeLists.txt's project() gives it.
project_version() { # [tree]
  sed -n 's/^project([a-z_]* VERSION \([0-9.]*\).*/\1/p' "${1:-.}/CMakeLists.txt"
}

# The targets of dist/targets, a line each: architecture, GNU triple, CMake's
# processor, qemu-user program (- where none is needed), Debian releases.
targets() { # [tree]
  sed -e 's/#.*//' -e '/^ *$/d' "${1:-.}/dist/targets"
}

# One field of a target's line: triple, processor or emulator.
target_field() { # tree, architecture, field
  targets "$1" | awk -v arch="$2" -v field="$3" '
    $1 == arch {print field == "triple" ? $2 : field == "processor" ? $3 : $4}'
}

# How the release's programs are linked statically by COMPILER: a static PIE
# where its C library has the start file for one (rcrt1.o), otherwise static
# at a fixed address.
static_link_flag() { # compiler
  case $("$1" -print-file-name=rcrt1.o) in
  /*) echo -static-pie ;;
  *) echo -static ;;
  esac
}

# This machine's apt source files that name SUITE, a line each.
suite_sources() { # suite
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    if [ -s "$f" ] && grep -qw "$1" "$f"; then echo "$f"; fi
  done
}
