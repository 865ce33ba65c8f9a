// The platform calls of the console library. Only sys_*.cpp implements them,
// so that a port touches one file.
#pragma once

#include <cstddef>

namespace console::sys {

// What standard input is. A terminal's mode may change while the program
// runs (a shell's line editor, stty while it is stopped), so it is asked
// again whenever it matters, by edits_lines().
enum class source {
  stream,   // a file or a pipe, or a descriptor that isn't open
  terminal, // a terminal, or a console
  failed,   // a terminal that can't be asked its mode: its reads fail too
};

// Readies fd for reading answers; when it has failed, the reason is in err.
source open_input(int fd, int &err);
// Whether the terminal fd edits lines now: each read then hands over one
// answer line at most, and its end-of-input key ends only the read under way.
// False with the reason in err when the terminal can't be asked.
bool edits_lines(int fd, bool &lines, int &err);

// What read() and write() return when fd doesn't block and isn't ready.
constexpr long again = -2;

// Bytes read, 0 at the end of input; -1 on a failure, with the reason in err.
// An interrupted call is made again.
long read(int fd, void *buf, std::size_t len, int &err);
// Bytes written, at least one; -1 on a failure, with the reason in err.
long write(int fd, const void *buf, std::size_t len, int &err);
// After a read of a terminal that returned nothing: whether the terminal has
// hung up, with the reason that its reads now give in err.
bool hung_up(int fd, int &err);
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
const char *describe(int err);
[[noreturn]] void exit(int status);

} // namespace console::sys
