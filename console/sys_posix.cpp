#include "sys.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace console::sys {

bool open_input(int fd) { return isatty(fd) == 1; }

long read(int fd, void *buf, std::size_t len) {
  for (;;) {
    ssize_t n = ::read(fd, buf, len);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool write(int fd, const void *buf, std::size_t len, int &err) {
  auto p = static_cast<const char *>(buf);
  while (len > 0) {
    ssize_t n = ::write(fd, p, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    len -= std::size_t(n);
  }
  return true;
}

bool close(int fd, int &err) {
  if (::close(fd) == 0) return true;
  err = errno;
  return false;
}

const char *describe(int err) { return std::strerror(err); }

} // namespace console::sys
