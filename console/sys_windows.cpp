// The console's platform calls on Windows. Standard output and standard
// error stay in the C run time's text mode, so each line end is written as
// CR LF. Standard input is read through its handle with ReadFile, by Windows'
// rules rather than the C run time's text mode, which takes a Ctrl+Z for an
// end that lasts and, at a console without line input, waits for a key past
// each CR:
//  - a console with line input (ENABLE_LINE_INPUT) hands over a line once
//    Enter is pressed; a Ctrl+Z in it is the end-of-input key, for the read
//    under way only: Windows then gives no bytes when the line starts with
//    it, wine gives the byte 1A and what follows, and either way what comes
//    from the Ctrl+Z on is dropped. Without line input, ReadFile returns as
//    soon as a key is there, and a Ctrl+Z is a byte like any other;
//  - a pipe whose writer has closed it fails with ERROR_BROKEN_PIPE, which is
//    its end; one in no-wait mode (PIPE_NOWAIT) that is empty fails with
//    ERROR_NO_DATA, and is waited on;
//  - a file at its end gives no bytes, and a Ctrl+Z byte in it is data.
#include "sys.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace console::sys {

namespace {

HANDLE handle_of(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return h == reinterpret_cast<HANDLE>(-2) ? INVALID_HANDLE_VALUE : h; // -2: no stream
}

bool console_mode(HANDLE h, DWORD &mode) {
  return GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
}

// A failed call's reason, as the C library numbers reasons, or `otherwise`
// for a code not named here. A pipe that nobody reads fails with
// ERROR_NO_DATA ("the pipe is being closed"), ERROR_BROKEN_PIPE or, under
// wine, ERROR_PIPE_NOT_CONNECTED, which the C run time need not call EPIPE.
int reason_of(DWORD e, int otherwise) {
  switch (e) {
  case ERROR_INVALID_HANDLE:
    return EBADF;
  case ERROR_ACCESS_DENIED:
    return EACCES;
  case ERROR_INVALID_FUNCTION:
    return EINVAL; // a handle that can't be read
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return ENOSPC;
  case ERROR_NO_DATA:
  case ERROR_BROKEN_PIPE:
  case ERROR_PIPE_NOT_CONNECTED:
    return EPIPE;
  default:
    return otherwise;
  }
}

// Whether h is a pipe in no-wait mode, where a write that finds it full
// returns at once having written nothing.
bool no_wait_pipe(HANDLE h) {
  DWORD state;
  return GetFileType(h) == FILE_TYPE_PIPE &&
         GetNamedPipeHandleStateW(h, &state, nullptr, nullptr, nullptr, nullptr, 0) &&
         (state & PIPE_NOWAIT) != 0;
}

} // namespace

source_kind open_input(int fd, int &) {
  HANDLE h = handle_of(fd);
  DWORD mode;
  if (h == INVALID_HANDLE_VALUE) return source_kind::stream; // closed: the first read says so
  return console_mode(h, mode) ? source_kind::terminal : source_kind::stream;
}

bool edits_lines(int fd, bool &lines, int &err) {
  DWORD mode;
  if (!GetConsoleMode(handle_of(fd), &mode)) {
    err = EIO;
    return false;
  }
  lines = (mode & ENABLE_LINE_INPUT) != 0;
  return true;
}

long read(int fd, void *buf, std::size_t len, int &err) {
  HANDLE h = handle_of(fd);
  if (h == INVALID_HANDLE_VALUE) {
    err = EBADF;
    return -1;
  }
  DWORD want = len > 0x7fffffff ? 0x7fffffff : DWORD(len), got = 0;
  if (!ReadFile(h, buf, want, &got, nullptr)) {
    DWORD e = GetLastError();
    if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) return 0;
    if (e == ERROR_NO_DATA) return again;
    err = reason_of(e, EIO);
    return -1;
  }
  DWORD mode;
  if (got > 0 && console_mode(h, mode) && (mode & ENABLE_LINE_INPUT)) {
    auto *p = static_cast<unsigned char *>(buf);
    for (DWORD i = 0; i < got; ++i)
      if (p[i] == 0x1a) got = i; // the end-of-input key: the rest of its line goes with it
  }
  return long(got);
}

long write(int fd, const void *buf, std::size_t len, int &err) {
  unsigned n = len > 0x40000000 ? 0x40000000 : unsigned(len);
  int done = _write(fd, buf, n);
  if (done > 0) return done;
  if (done < 0 && errno == EAGAIN) return again;
  // Nothing written: a no-wait pipe that is full, or a failure, whose code
  // the C run time keeps in _doserrno.
  if (no_wait_pipe(handle_of(fd))) return again;
  err = done < 0 ? reason_of(DWORD(_doserrno), errno) : ENOSPC;
  return -1;
}

// GetConsoleProcessList lists the processes attached to the console: the
// program alone, when Explorer started it in a console of its own.
bool alone_in_a_window() {
  DWORD mode, list[2];
  return console_mode(handle_of(0), mode) && console_mode(handle_of(1), mode) &&
         GetConsoleProcessList(list, 2) == 1;
}

void await_enter() {
  HANDLE h = handle_of(0);
  FlushConsoleInputBuffer(h);
  char buf[256];
  DWORD got;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0)
    for (DWORD i = 0; i < got; ++i)
      if (buf[i] == '\r' || buf[i] == '\n') return;
}

// A pipe in no-wait mode has no handle to wait on: look again shortly.
bool wait(int, bool, int &) {
  Sleep(1);
  return true;
}

bool close(int fd, int &err) {
  if (_close(fd) == 0) return true;
  err = errno;
  return false;
}

void exit(int status) { std::exit(status); }

} // namespace console::sys
