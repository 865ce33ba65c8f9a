// The console library's inside, for its own sources, the tests and the fuzz
// targets: the readers over any byte source, and the conversion of an
// amount's digits. The programs use console.h alone.
#pragma once

#include "console.h"

#include <cstddef>
#include <cstdint>

namespace console {

// Where the bytes come from, and so what ends an answer.
enum class source_kind {
  text,     // a fixed text (the tests'): all there is, at once
  stream,   // a file or a pipe: its end of input is for good
  terminal, // a terminal: what ends an answer follows its mode at the time
  failed,   // a terminal that has failed: the first read reports it
};

// How standard input's bytes are read: as they are, or as UTF-16 after its
// byte-order mark, each code unit narrowed to one byte.
enum class text_encoding : unsigned char { bytes, utf16le, utf16be };

// A byte source with one byte of push-back: standard input, or a fixed text.
// A byte-order mark at the very start of standard input is skipped, as white
// space is; UTF-16's makes the rest be read as UTF-16.
struct input {
  int fd; // descriptor, or -1 for a fixed text
  source_kind kind;
  int error; // why a failed terminal failed
  text_encoding encoding;
  int half;   // a UTF-16 code unit's first byte, read without its second; or -1
  bool fresh; // nothing has been read from fd yet
  bool ended; // a read met the end of input: for good, or at a terminal that
              // edits lines for the read under way
  const unsigned char *pos, *end;
  unsigned char *buf;
  std::size_t cap;
};

void open_fd(input &in, int fd, unsigned char *buf, std::size_t cap);
// text[len] must be readable and NUL, as a std::string's is.
void open_text(input &in, const char *text, std::size_t len);

// The readers of console.h, over any input.
bool read_int(input &in, std::int32_t &v);
bool read_amount(input &in, float &v);
void skip_line(input &in);

// Standard input, for the readers of console.h; start() opens it.
void open_standard_input();

// An amount's text taken apart: its sign, its significant digits
// digits[0..n) (no leading zeros), their value while there are at most 19 of
// them, and the power of ten that scales them.
struct decimal {
  bool neg;
  const char *digits;
  std::size_t n;
  std::uint64_t head;
  int exp10;
};

// The nearest single-precision value, rounded once, ties to even.
float to_float(const decimal &d);

// Writes all of buf to fd, waiting while fd is full; false with the reason
// in err.
bool write_all(int fd, const char *buf, std::size_t len, int &err);

// Writes what is pending, then reports the failed read of standard input
// and ends the program with status 1.
[[noreturn]] void fail_read(int err);
// Reports the failed write of standard output and ends the program with
// status 1; what was pending is lost with it.
[[noreturn]] void fail_write(int err);

} // namespace console
