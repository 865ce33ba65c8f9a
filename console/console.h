// The console conventions that the three programs share: how a number is
// read from standard input, how the rest of an answer line is thrown away,
// how text and numbers are written to standard output, and what happens when
// standard output cannot be written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

constexpr int eof = -1;

// A byte source with one byte of push-back: standard input, or a fixed text
// (which the tests read). At a terminal an end of input ends only the read
// under way; from a file or a pipe, or after an error, it is for good.
struct input {
  int fd;      // descriptor, or -1 for a fixed text
  bool tty;    // fd is a terminal: it hands over one answer line per read
  bool ended;  // the read under way met the end of input
  bool closed; // nothing more will ever come
  const unsigned char *pos, *end;
  unsigned char *buf;
  std::size_t cap;
};

void open_fd(input &in, int fd, unsigned char *buf, std::size_t cap);
void open_text(input &in, const char *text, std::size_t len);

// Reading stops at the first byte that cannot continue the number; that byte
// stays unread. A read that finds no number leaves v as it was and returns
// false; what it took in (a sign, a point, an exponent letter) is used up.
bool read_int(input &in, std::int32_t &v);
bool read_amount(input &in, float &v);

// Throws away the rest of the current line, its line end included. At a
// terminal that is only what has arrived; from a file or a pipe it reads on
// to the line end.
void skip_line(input &in);

// Byte-level access, for the readers above.
int next_byte(input &in);
void push_back(input &in, int c);

// The same on standard input.
bool read_int(std::int32_t &v);
bool read_amount(float &v);
void skip_line();

// Converts an amount's digits to the nearest single-precision value: the
// value is digits[0..n) (no leading zeros) times ten to the power exp10.
float to_float(bool neg, const char *digits, std::size_t n, int exp10);

// Formatters: write into buf, return the length, never a terminating NUL.
constexpr std::size_t int_max = 11;    // "-2147483648"
constexpr std::size_t amount_max = 48; // '-', 39 digits, ".000000"
std::size_t format_int(char *buf, std::int32_t v);
std::size_t format_amount(char *buf, float v);

// Standard output is buffered; it is flushed before every wait for input and
// at the end. A failed write ends the program: one line on standard error,
// "NAME: errore di scrittura: REASON", and exit status 1.
void start(const char *name);
void put(const char *text);
void put_int(std::int32_t v);
void put_amount(float v);
void flush();
// One line "NAME: MESSAGE" on standard error, after what is pending on
// standard output.
void complain(const char *message);
// Flushes and closes standard output; returns status, or 1 after a failure.
int finish(int status);

} // namespace console
