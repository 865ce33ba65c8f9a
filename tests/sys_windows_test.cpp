// The Windows platform calls: the reason that each Windows code gives, and
// writes to a pipe in no-wait mode, which takes what its buffer has room for.
#include "sys.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <string>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace console::sys {
int reason_of(unsigned long code); // sys_windows.cpp's, for this test alone
}

namespace {

struct code_case {
  const char *name;
  unsigned long code;
  int err;
};

void PrintTo(const code_case &c, std::ostream *os) { *os << c.name; }
std::string code_name(const testing::TestParamInfo<code_case> &info) { return info.param.name; }

class Reason : public testing::TestWithParam<code_case> {};

TEST_P(Reason, IsTheCLibrarysOrMinusTheCode) {
  EXPECT_EQ(console::sys::reason_of(GetParam().code), GetParam().err);
}

#define ROW(code, err)                                                                             \
  code_case { #code, code, err }

INSTANTIATE_TEST_SUITE_P(
    Handles, Reason,
    testing::Values(ROW(ERROR_INVALID_HANDLE, EBADF), ROW(ERROR_ACCESS_DENIED, EACCES),
                    ROW(ERROR_SHARING_VIOLATION, EACCES), ROW(ERROR_LOCK_VIOLATION, EACCES),
                    ROW(ERROR_INVALID_FUNCTION, EINVAL), ROW(ERROR_INVALID_PARAMETER, EINVAL)),
    code_name);
INSTANTIATE_TEST_SUITE_P(Disks, Reason,
                         testing::Values(ROW(ERROR_DISK_FULL, ENOSPC),
                                         ROW(ERROR_HANDLE_DISK_FULL, ENOSPC),
                                         code_case{"ERROR_DISK_QUOTA_EXCEEDED", 1295, ENOSPC},
                                         ROW(ERROR_FILE_TOO_LARGE, EFBIG),
                                         ROW(ERROR_WRITE_PROTECT, EROFS)),
                         code_name);
INSTANTIATE_TEST_SUITE_P(
    PipesAndSockets, Reason,
    testing::Values(ROW(ERROR_NO_DATA, EPIPE), ROW(ERROR_BROKEN_PIPE, EPIPE),
                    ROW(ERROR_PIPE_NOT_CONNECTED, EPIPE), ROW(WSAESHUTDOWN, EPIPE),
                    ROW(ERROR_NETNAME_DELETED, ECONNRESET), ROW(WSAECONNRESET, ECONNRESET),
                    ROW(WSAECONNABORTED, ECONNABORTED), ROW(WSAENOTCONN, ENOTCONN),
                    ROW(ERROR_SEM_TIMEOUT, ETIMEDOUT), ROW(WSAETIMEDOUT, ETIMEDOUT)),
    code_name);
INSTANTIATE_TEST_SUITE_P(Resources, Reason,
                         testing::Values(ROW(ERROR_NOT_ENOUGH_MEMORY, ENOMEM),
                                         ROW(ERROR_OUTOFMEMORY, ENOMEM),
                                         ROW(ERROR_NOT_ENOUGH_QUOTA, ENOMEM),
                                         ROW(ERROR_INVALID_USER_BUFFER, ENOMEM),
                                         ROW(ERROR_OPERATION_ABORTED, ECANCELED)),
                         code_name);
INSTANTIATE_TEST_SUITE_P(Devices, Reason,
                         testing::Values(ROW(ERROR_NOT_READY, EIO), ROW(ERROR_CRC, EIO),
                                         ROW(ERROR_SECTOR_NOT_FOUND, EIO),
                                         ROW(ERROR_WRITE_FAULT, EIO), ROW(ERROR_READ_FAULT, EIO),
                                         ROW(ERROR_GEN_FAILURE, EIO),
                                         ROW(ERROR_DEV_NOT_EXIST, ENXIO)),
                         code_name);
// Codes that no errno value stands for.
INSTANTIATE_TEST_SUITE_P(Others, Reason,
                         testing::Values(ROW(ERROR_FILE_NOT_FOUND, -2),
                                         ROW(ERROR_CALL_NOT_IMPLEMENTED, -120),
                                         ROW(ERROR_BAD_PIPE, -230)),
                         code_name);

// What the library writes for text: each LF as CR LF.
std::string written(const std::string &text) {
  std::string r;
  for (char c : text) r += c == '\n' ? "\r\n" : std::string(1, c);
  return r;
}

// Text with its line ends shown.
std::string shown(const std::string &text) {
  std::string r = "\"";
  for (char c : text) r += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  return r + '"';
}

constexpr DWORD pipe_buffer = 16;

// A byte pipe with a buffer of pipe_buffer bytes: a descriptor of its writing
// end, in no-wait mode, and a handle of its reading end.
struct no_wait_pipe {
  HANDLE reader = INVALID_HANDLE_VALUE;
  int fd = -1;

  no_wait_pipe() {
    char name[64];
    wsprintfA(name, "\\\\.\\pipe\\sys-windows-test-%lu", GetCurrentProcessId());
    reader = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, pipe_buffer,
                              pipe_buffer, 0, nullptr);
    HANDLE writer = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (reader == INVALID_HANDLE_VALUE || writer == INVALID_HANDLE_VALUE ||
        !SetNamedPipeHandleState(writer, &mode, nullptr, nullptr))
      return;
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_BINARY);
  }
  ~no_wait_pipe() {
    if (fd >= 0) _close(fd);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  }
  // Everything the pipe holds.
  std::string drain() const {
    DWORD there = 0, got = 0;
    std::string r;
    if (!PeekNamedPipe(reader, nullptr, 0, nullptr, &there, nullptr) || there == 0) return r;
    r.resize(there);
    if (!ReadFile(reader, r.data(), there, &got, nullptr)) got = 0;
    r.resize(got);
    return r;
  }
};

// Each write tells how many of its caller's bytes went out, whatever the room
// in the pipe: none when it is full, and an LF cut from its CR neither lost
// nor doubled when the rest goes out.
TEST(NoWaitPipe, EachWriteTellsHowManyOfItsBytesWentOut) {
  for (const std::string text : {"a\n\nbc\n", "\nx", "\n\n\n\n\n\n\n\n\n"}) {
    for (DWORD room = 0; room <= written(text).size() && room <= pipe_buffer; ++room) {
      SCOPED_TRACE(testing::Message() << shown(text) << " with room for " << room);
      no_wait_pipe p;
      ASSERT_GE(p.fd, 0);
      std::string filler(pipe_buffer - room, '.'), got;
      DWORD done = 0;
      ASSERT_TRUE(WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(p.fd)), filler.data(),
                            DWORD(filler.size()), &done, nullptr) &&
                  done == filler.size());
      std::size_t pos = 0;
      for (int calls = 0; pos < text.size(); ++calls) {
        ASSERT_LT(calls, 100) << "no progress";
        int err = 0;
        long n = console::sys::write(p.fd, text.data() + pos, text.size() - pos, err);
        ASSERT_TRUE(n == console::sys::again || (n > 0 && std::size_t(n) <= text.size() - pos))
            << n << ", errno " << err;
        if (calls == 0 && room == 0) {
          EXPECT_EQ(n, console::sys::again) << "the pipe was full";
        }
        if (n > 0) pos += std::size_t(n);
        got += p.drain();
        if (got.size() >= filler.size()) {
          // What went out is the text up to pos, and maybe the CR of the next LF.
          std::string out = got.substr(filler.size()), upto = written(text.substr(0, pos));
          EXPECT_TRUE(out == upto || out == upto + "\r")
              << shown(out) << " is out, after " << pos << " bytes were told";
        }
      }
      EXPECT_EQ(shown(got), shown(filler + written(text)));
    }
  }
}

} // namespace
