// The console's platform calls on Windows. Standard output and standard
// error stay in text mode, so each line end is written as CR LF. Standard
// input stays in text mode at a console, where Ctrl+Z then Enter ends the
// answer under way; from a file or a pipe it is read in binary mode, as on
// other systems (the readers treat CR as white space, and a Ctrl+Z byte is
// data, not the end of the file).
#include "sys.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace console::sys {

source open_input(int fd, int &) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return source::stream; // closed: the first read says so
  DWORD mode;
  bool console = GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
  if (fd == 0 && !console) _setmode(fd, _O_BINARY);
  return console ? source::terminal : source::stream;
}

bool edits_lines(int fd, bool &lines, int &err) {
  DWORD mode;
  if (!GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode)) {
    err = EIO;
    return false;
  }
  lines = (mode & ENABLE_LINE_INPUT) != 0;
  return true;
}

long read(int fd, void *buf, std::size_t len, int &err) {
  unsigned n = len > 0x7fffffff ? 0x7fffffff : unsigned(len);
  for (;;) {
    int got = _read(fd, buf, n);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return again;
    err = errno;
    return -1;
  }
}

long write(int fd, const void *buf, std::size_t len, int &err) {
  unsigned n = len > 0x40000000 ? 0x40000000 : unsigned(len);
  int done = _write(fd, buf, n);
  if (done > 0) return done;
  if (done < 0 && errno == EAGAIN) return again;
  err = done < 0 ? errno : ENOSPC;
  return -1;
}

// A pipe in no-wait mode has no handle to wait on: look again shortly.
bool wait(int, bool, int &) {
  Sleep(1);
  return true;
}

// A console that goes away takes the program with it.
bool hung_up(int, int &) { return false; }

bool close(int fd, int &err) {
  if (_close(fd) == 0) return true;
  err = errno;
  return false;
}

const char *describe(int err) { return std::strerror(err); }

void exit(int status) { std::exit(status); }

} // namespace console::sys
