// Standard output's buffer, and the writes that empty it.
#include "internals.h"
#include "sys.h"

namespace console {

output_buffer pending;

bool write_all(int fd, const char *buf, std::size_t len, int &err) {
  while (len > 0) {
    long n = sys::write(fd, buf, len, err);
    if (n == sys::again) {
      if (!sys::wait(fd, true, err)) return false;
      continue;
    }
    if (n < 0) return false;
    buf += n;
    len -= std::size_t(n);
  }
  return true;
}

void flush() {
  if (pending.len == 0) return;
  int err;
  std::size_t n = pending.len;
  pending.len = 0;
  if (!write_all(1, pending.data, n, err)) fail_write(err);
}

} // namespace console
