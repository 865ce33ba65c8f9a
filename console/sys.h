// The platform calls of the console library. Only sys_*.cpp implements them,
// so that a port touches one file.
#pragma once

#include <cstddef>

namespace console {

// Where standard input's bytes come from, and so what ends an answer. A
// terminal's mode may change while the program runs (a shell's line editor,
// stty while it is stopped), so it is asked again whenever it matters.
enum class source_kind {
  text,     // a fixed text (the tests'): all there is, at once
  stream,   // a file or a pipe, or a descriptor that isn't open: its end of input is for good
  terminal, // a terminal, or a console: what ends an answer follows its mode at the time
  failed,   // a terminal that has gone (hung up): the first read reports it
};

} // namespace console

namespace console::sys {

// What fd is, never `text`; when it is a terminal that has failed, the
// reason is in err.
source_kind open_input(int fd, int &err);
// Whether the terminal fd edits lines now: each read then hands over one
// answer line at most, and its end-of-input key ends only the read under way.
// False with the reason in err when the terminal can't be asked.
bool edits_lines(int fd, bool &lines, int &err);

// What read() and write() return when fd doesn't block and isn't ready.
constexpr long again = -2;

// A failed call's reason, in err: a C library errno value (EIO, ENOSPC,
// ECONNRESET, ...), or, for a platform's own code that has none, minus that
// code.

// Bytes read, 0 at the end of input; -1 on a failure, with the reason in err.
// An interrupted call is made again.
long read(int fd, void *buf, std::size_t len, int &err);
// Bytes written, at least one; -1 on a failure, with the reason in err.
long write(int fd, const void *buf, std::size_t len, int &err);
// Waits until fd is ready to be read (or written); false on a failure.
bool wait(int fd, bool for_writing, int &err);
bool close(int fd, int &err);
// Whether standard input and standard output are a console window that no
// other process shares, as when the program was started by a double click:
// the window then closes as the program ends.
bool alone_in_a_window();
// Throws away what was typed and not read, then waits until Enter is
// pressed, or the input ends or fails.
void await_enter();
[[noreturn]] void exit(int status);

} // namespace console::sys
