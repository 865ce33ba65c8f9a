// The console's platform calls on Windows. Every read and write goes through
// the handle, with ReadFile and WriteFile, by Windows' rules rather than the
// C run time's text mode, which takes a Ctrl+Z for an end that lasts, at a
// console without line input waits for a key past each CR, and tells its
// caller nothing of a write that went out in part.
//
// Standard input:
//  - a console with line input (ENABLE_LINE_INPUT): ReadFile and ReadConsole
//    return once Enter is pressed, with the line as typed, control key
//    combinations included, and CR LF at its end; what a read has no room
//    for is kept for the next read ("High-Level Console Input and Output
//    Functions", ReadConsole, SetConsoleMode). The documentation names no
//    end-of-input key: a Ctrl+Z is the byte 1A where it was typed, followed
//    by the rest of the line (wine's form), though ReadFile on Windows may
//    give no bytes at all for a line that starts with it. Either way a Ctrl+Z
//    ends the answer under way where it stands: the line ends there, and what
//    follows it is thrown away. Without line input, ReadFile returns as soon
//    as a key is there, and a Ctrl+Z is a byte like any other;
//  - a pipe whose writer has closed it fails with ERROR_BROKEN_PIPE, which is
//    its end; one in no-wait mode (PIPE_NOWAIT) that is empty fails with
//    ERROR_NO_DATA, and is waited on ("Named Pipe Type, Read, and Wait
//    Modes"); a message longer than the read fails with ERROR_MORE_DATA,
//    having read what fits;
//  - a file at its end gives no bytes, and a Ctrl+Z byte in it is data.
//
// Standard output and standard error: each LF is written as CR LF, as the C
// run time's text mode did, and each call tells its caller how many of the
// caller's bytes went out. A write to a byte pipe in no-wait mode returns at
// once having written what its buffer has room for, perhaps nothing (wine's
// writes nothing unless all of it fits): the write is tried again smaller,
// and when not even one byte fits the pipe is full and is waited on. A disk
// that fills takes what it has room for; the next write fails with
// ERROR_DISK_FULL.
#include "internals.h"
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

int reason_of(unsigned long code);

constexpr unsigned long error_disk_quota_exceeded = 1295; // which MinGW-w64 doesn't name

// A failed call's reason: the C library's errno value for what the Windows
// code means ("System Error Codes"), or minus the code for one that has none.
// These are the codes that ReadFile, WriteFile and CloseHandle give for a
// console, a pipe, a file or a socket.
int reason_of(unsigned long code) {
  switch (code) {
  case ERROR_INVALID_HANDLE:
    return EBADF;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION: // another process has locked that part of the file
    return EACCES;
  case ERROR_INVALID_FUNCTION: // a handle that can't be read or written: a directory
  case ERROR_INVALID_PARAMETER:
    return EINVAL;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
  case error_disk_quota_exceeded:
    return ENOSPC;
  case ERROR_FILE_TOO_LARGE:
    return EFBIG;
  case ERROR_WRITE_PROTECT:
    return EROFS;
  // A pipe that nobody reads: "the pipe is being closed", "the pipe has been
  // ended", or under wine not connected. A socket shut down for sending.
  case ERROR_NO_DATA:
  case ERROR_BROKEN_PIPE:
  case ERROR_PIPE_NOT_CONNECTED:
  case WSAESHUTDOWN:
    return EPIPE;
  // A socket's connection reset by its peer: a read or write of its handle
  // says that the network name is no longer available.
  case ERROR_NETNAME_DELETED:
  case WSAECONNRESET:
  case WSAENETRESET:
    return ECONNRESET;
  case ERROR_CONNECTION_ABORTED:
  case WSAECONNABORTED:
    return ECONNABORTED;
  case ERROR_NOT_CONNECTED:
  case WSAENOTCONN:
    return ENOTCONN;
  case ERROR_SEM_TIMEOUT: // a network file's or a device's time-out
  case WSAETIMEDOUT:
    return ETIMEDOUT;
  // The system's memory or quotas; ReadFile and WriteFile give
  // ERROR_INVALID_USER_BUFFER too when too many requests are outstanding.
  case ERROR_NOT_ENOUGH_MEMORY:
  case ERROR_OUTOFMEMORY:
  case ERROR_NOT_ENOUGH_QUOTA:
  case ERROR_NO_SYSTEM_RESOURCES:
  case ERROR_INVALID_USER_BUFFER:
  case WSAENOBUFS:
    return ENOMEM;
  case ERROR_OPERATION_ABORTED: // cancelled by another thread or process
    return ECANCELED;
  // The device, or the medium in it.
  case ERROR_NOT_READY:
  case ERROR_CRC:
  case ERROR_SECTOR_NOT_FOUND:
  case ERROR_WRITE_FAULT:
  case ERROR_READ_FAULT:
  case ERROR_GEN_FAILURE:
  case ERROR_IO_DEVICE:
  case ERROR_UNEXP_NET_ERR:
    return EIO;
  case ERROR_DEV_NOT_EXIST:
  case ERROR_DEVICE_NOT_CONNECTED:
    return ENXIO;
  default:
    return -int(code);
  }
}

namespace {

HANDLE handle_of(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return h == reinterpret_cast<HANDLE>(-2) ? INVALID_HANDLE_VALUE : h; // -2: no stream
}

bool console_mode(HANDLE h, DWORD &mode) {
  return GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
}

// Whether h is a pipe in no-wait mode.
bool no_wait_pipe(HANDLE h) {
  DWORD state;
  return GetFileType(h) == FILE_TYPE_PIPE &&
         GetNamedPipeHandleStateW(h, &state, nullptr, nullptr, nullptr, nullptr, 0) &&
         (state & PIPE_NOWAIT) != 0;
}

// What a descriptor's reads and writes carry over from one call to the next.
struct carried {
  bool dropping; // a line cut by Ctrl+Z goes on: its bytes are thrown away up to its LF
  bool cr_out;   // a write went out up to the CR of an LF's CR LF, not the LF
};
carried fds[3], other_fds;

carried &carried_of(int fd) { return fd >= 0 && fd < 3 ? fds[fd] : other_fds; }

// A line of a console with line input, p[0..n) (a read hands over one line
// at most): where a Ctrl+Z cuts it, the bytes before it and an LF in place of
// the Ctrl+Z, so that the answer under way ends there and the next one waits
// for another line; none when only white space came before it, so that the
// read under way ends. What follows the Ctrl+Z, up to the line's LF, is thrown
// away, in later reads if it isn't all here. How many bytes are left, or -1
// when all were thrown away and the next line is still to come.
long end_at_ctrl_z(unsigned char *p, DWORD n, carried &c) {
  if (c.dropping) {
    auto *lf = static_cast<unsigned char *>(std::memchr(p, '\n', n));
    if (!lf) return -1;
    c.dropping = false;
    n = DWORD(p + n - (lf + 1));
    std::memmove(p, lf + 1, n);
    if (n == 0) return -1;
  }
  auto *z = static_cast<unsigned char *>(std::memchr(p, 0x1a, n));
  if (!z) return long(n);
  c.dropping = !std::memchr(z, '\n', std::size_t(p + n - z));
  long before = long(z - p);
  for (long i = 0; i < before; ++i)
    if (!is_space(p[i])) {
      *z = '\n';
      return before + 1;
    }
  return 0;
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
  auto *p = static_cast<unsigned char *>(buf);
  DWORD want = len > 0x7fffffff ? 0x7fffffff : DWORD(len);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h, p, want, &got, nullptr)) {
      DWORD e = GetLastError();
      if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) return 0;
      if (e == ERROR_NO_DATA) return again;
      if (e != ERROR_MORE_DATA) {
        err = reason_of(e);
        return -1;
      }
    }
    DWORD mode;
    carried &c = carried_of(fd);
    if (!console_mode(h, mode) || !(mode & ENABLE_LINE_INPUT)) {
      c.dropping = false; // each key as it comes: no line goes on
      return long(got);
    }
    if (got == 0) return 0;
    long left = end_at_ctrl_z(p, got, c);
    if (left >= 0) return left;
  }
}

long write(int fd, const void *buf, std::size_t len, int &err) {
  HANDLE h = handle_of(fd);
  if (h == INVALID_HANDLE_VALUE) {
    err = EBADF;
    return -1;
  }
  if (len == 0) return 0;
  const char *in = static_cast<const char *>(buf);
  carried &c = carried_of(fd);
  // The caller's first byte is the LF whose CR a write before put out.
  bool lf_alone = c.cr_out && in[0] == '\n';
  // Whether in[i] goes out with a CR before it.
  auto gets_cr = [&](std::size_t i) { return in[i] == '\n' && !(i == 0 && lf_alone); };
  char text[8192];
  std::size_t taken = 0, n = 0;
  for (; taken < len && n + 2 <= sizeof text; ++taken) {
    if (gets_cr(taken)) text[n++] = '\r';
    text[n++] = in[taken];
  }
  // text[0..out) has gone out, and with it in[0..whole) and, when cut, the
  // CR of in[whole].
  DWORD out = 0;
  std::size_t whole = 0;
  bool cut = false;
  DWORD size = DWORD(n);
  while (whole == 0) {
    DWORD done = 0;
    if (!WriteFile(h, text + out, size, &done, nullptr) && done == 0) {
      err = reason_of(GetLastError());
      return -1;
    }
    if (done == 0) {
      if (!no_wait_pipe(h)) {
        err = GetFileType(h) == FILE_TYPE_DISK ? ENOSPC : EIO;
        return -1;
      }
      if (size > 1) {
        size /= 2; // maybe this much fits
        continue;
      }
      c.cr_out = out > 0 || lf_alone; // full, with none of the caller's bytes out
      return again;
    }
    out += done;
    DWORD o = 0;
    for (whole = 0; whole < taken; ++whole) {
      DWORD width = gets_cr(whole) ? 2 : 1;
      if (o + width > out) break;
      o += width;
    }
    cut = o < out;
    size = DWORD(n) - out;
  }
  c.cr_out = cut;
  return long(whole);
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

// Every write has gone out through WriteFile, with nothing held back, and its
// failure is known by then: the close only lets the handle go.
// FlushFileBuffers would add nothing but a wait, for a file's data to reach
// its disk or for a pipe's reader to take all that it holds.
bool close(int fd, int &err) {
  _doserrno = 0;
  if (_close(fd) == 0) return true;
  err = _doserrno != 0 ? reason_of(_doserrno) : errno;
  return false;
}

void exit(int status) { std::exit(status); }

} // namespace console::sys
