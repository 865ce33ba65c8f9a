// The platform calls of the console library. Only sys_*.cpp implements them,
// so that a port touches one file.
#pragma once

#include <cstddef>

namespace console::sys {

// What standard input is.
struct source {
  bool terminal; // its end-of-input key ends only the read under way
  bool lines;    // a line-mode terminal: each read hands over one answer line at most
};

// Readies fd for reading answers.
source open_input(int fd);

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
const char *describe(int err);
[[noreturn]] void exit(int status);

} // namespace console::sys
