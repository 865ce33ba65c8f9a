// The console's platform calls on Windows. Standard output and standard
// error stay in text mode, so each line end is written as CR LF. Standard
// input stays in text mode at a console, where Ctrl+Z then Enter ends the
// answer under way; from a file or a pipe it is read in binary mode, as on
// other systems (the readers treat CR as white space, and a Ctrl+Z byte is
// data, not the end of the file).
#include "sys.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace console::sys {

bool open_input(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode;
  bool console =
      h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
  if (fd == 0 && !console) _setmode(fd, _O_BINARY);
  return console;
}

long read(int fd, void *buf, std::size_t len) {
  unsigned n = len > 0x7fffffff ? 0x7fffffff : unsigned(len);
  for (;;) {
    int got = _read(fd, buf, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool write(int fd, const void *buf, std::size_t len, int &err) {
  auto p = static_cast<const char *>(buf);
  while (len > 0) {
    unsigned n = len > 0x40000000 ? 0x40000000 : unsigned(len);
    int done = _write(fd, p, n);
    if (done <= 0) {
      err = done < 0 ? errno : ENOSPC;
      return false;
    }
    p += done;
    len -= std::size_t(done);
  }
  return true;
}

bool close(int fd, int &err) {
  if (_close(fd) == 0) return true;
  err = errno;
  return false;
}

const char *describe(int err) { return std::strerror(err); }

} // namespace console::sys
