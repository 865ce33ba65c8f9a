#include "sys.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace console::sys {

// As isatty() does, any failure of tcgetattr says that fd is no terminal:
// ENOTTY, EINVAL from some devices, EBADF for a descriptor that isn't open
// (its first read reports it), ENOSYS from an emulator that lacks the call.
// Only EIO is a terminal's own: Linux gives it for every request to a
// terminal that has hung up.
source_kind open_input(int fd, int &err) {
  termios t;
  if (tcgetattr(fd, &t) == 0) return source_kind::terminal;
  if (errno != EIO) return source_kind::stream;
  err = errno;
  return source_kind::failed;
}

// With EXTPROC set, another process edits the lines (a telnet server in line
// mode): the terminal hands over bytes as they arrive, and has no
// end-of-input key of its own.
bool edits_lines(int fd, bool &lines, int &err) {
  termios t;
  if (tcgetattr(fd, &t) != 0) {
    err = errno;
    return false;
  }
#ifdef EXTPROC
  lines = (t.c_lflag & (ICANON | EXTPROC)) == ICANON;
#else
  lines = (t.c_lflag & ICANON) != 0;
#endif
  return true;
}

namespace {

// The result of a call that returned n and set errno.
long outcome(long n, int &err) {
  if (n >= 0) return n;
  if (errno == EAGAIN || errno == EWOULDBLOCK) return again;
  err = errno;
  return -1;
}

} // namespace

long read(int fd, void *buf, std::size_t len, int &err) {
  ssize_t n;
  do n = ::read(fd, buf, len);
  while (n < 0 && errno == EINTR);
  return outcome(n, err);
}

long write(int fd, const void *buf, std::size_t len, int &err) {
  ssize_t n;
  do n = ::write(fd, buf, len);
  while (n < 0 && errno == EINTR);
  if (n == 0) { // no room and no reason given
    err = ENOSPC;
    return -1;
  }
  return outcome(n, err);
}

bool wait(int fd, bool for_writing, int &err) {
  pollfd p = {fd, short(for_writing ? POLLOUT : POLLIN), 0};
  while (poll(&p, 1, -1) < 0) {
    if (errno != EINTR) {
      err = errno;
      return false;
    }
  }
  return true; // ready, or hung up or failed: the next call says which
}

bool close(int fd, int &err) {
  if (::close(fd) == 0) return true;
  err = errno;
  return false;
}

// A terminal's window outlives the program.
bool alone_in_a_window() { return false; }
void await_enter() {}

void exit(int status) { std::exit(status); }

} // namespace console::sys
