// How the POSIX console takes what tcgetattr says of standard input: any
// failure but EIO, as isatty() takes it, means no terminal, and the input is
// read as a stream; EIO is a terminal that has hung up, and a failed read.
// tcgetattr is wrapped at link time (--wrap), so that it fails as asked.
#include "internals.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {
int tcgetattr_fails_with = 0; // 0: as the C library answers
} // namespace

extern "C" int __real_tcgetattr(int fd, termios *t);
extern "C" int __wrap_tcgetattr(int fd, termios *t) {
  if (tcgetattr_fails_with == 0) return __real_tcgetattr(fd, t);
  errno = tcgetattr_fails_with;
  return -1;
}

namespace {

// A pipe that holds text, its writing end closed; the reading end.
int pipe_with(const char *text) {
  int p[2];
  if (pipe(p) != 0 || write(p[1], text, std::strlen(text)) != ssize_t(std::strlen(text)))
    std::abort();
  close(p[1]);
  return p[0];
}

class TerminalProbe : public testing::TestWithParam<int> {};

// ENOSYS comes from qemu-user when a newer C library asks with a request
// that the emulator lacks (TCGETS2).
TEST_P(TerminalProbe, AnyFailureButEioIsNoTerminal) {
  tcgetattr_fails_with = GetParam();
  console::input in;
  unsigned char buf[64];
  console::open_fd(in, pipe_with("42\n7"), buf, sizeof buf);
  tcgetattr_fails_with = 0;
  EXPECT_EQ(in.kind, console::source_kind::stream);
  std::int32_t a = 0, b = 0;
  EXPECT_TRUE(console::read_int(in, a));
  EXPECT_TRUE(console::read_int(in, b));
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, 7);
  EXPECT_FALSE(console::read_int(in, b));
  close(in.fd);
}

INSTANTIATE_TEST_SUITE_P(Errors, TerminalProbe, testing::Values(ENOSYS, ENOTTY, EINVAL, EBADF),
                         [](const testing::TestParamInfo<int> &info) {
                           switch (info.param) {
                           case ENOSYS:
                             return "ENOSYS";
                           case ENOTTY:
                             return "ENOTTY";
                           case EINVAL:
                             return "EINVAL";
                           default:
                             return "EBADF";
                           }
                         });

TEST(TerminalProbe, EioIsATerminalThatHasHungUp) {
  EXPECT_EXIT(
      {
        console::start("prog");
        tcgetattr_fails_with = EIO;
        console::input in;
        unsigned char buf[64];
        console::open_fd(in, pipe_with("42\n"), buf, sizeof buf);
        std::int32_t v = 0;
        (void)console::read_int(in, v);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "^prog: errore di lettura: errore di input/output\n$");
}

} // namespace
