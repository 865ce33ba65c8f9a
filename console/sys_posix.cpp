#include "sys.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace console::sys {

// ENOTTY is what POSIX gives for a descriptor that isn't a terminal; some
// devices give EINVAL. Any other failure is the terminal's own: EIO once it
// has hung up.
source open_input(int fd, int &err) {
  termios t;
  if (tcgetattr(fd, &t) == 0) return source::terminal;
  if (errno == ENOTTY || errno == EINVAL || errno == EBADF) return source::stream;
  err = errno;
  return source::failed;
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

// A hung-up terminal reads as ended for good, and poll says why at once.
bool hung_up(int fd, int &err) {
  pollfd p = {fd, POLLIN, 0};
  int n;
  do n = poll(&p, 1, 0);
  while (n < 0 && errno == EINTR);
  if (n <= 0 || !(p.revents & POLLHUP)) return false;
  err = EIO;
  return true;
}

bool close(int fd, int &err) {
  if (::close(fd) == 0) return true;
  err = errno;
  return false;
}

// A terminal's window outlives the program.
bool alone_in_a_window() { return false; }
void await_enter() {}

const char *describe(int err) { return std::strerror(err); }

void exit(int status) { std::exit(status); }

} // namespace console::sys
