// The console library's inside, for its own sources, the tests and the fuzz
// targets: the readers over any byte source, and the conversion of an
// amount's digits. The programs use console.h alone.
#pragma once

#include "console.h"
#include "sys.h"

#include <cstddef>
#include <cstdint>

namespace console {

// The white-space set of the dialogue, whatever the locale says, for the
// readers and for the platform files that look at a line before them.
constexpr char white_space[] = " \t\n\v\f\r";

namespace detail {
constexpr std::uint64_t bits_of(const char *set) {
  std::uint64_t bits = 0;
  for (; *set; ++set) bits |= 1ull << *set;
  return bits;
}
constexpr std::uint64_t space_bits = bits_of(white_space);
} // namespace detail

inline bool is_space(int c) { return unsigned(c) <= ' ' && (detail::space_bits >> c & 1); }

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
  int odd_byte;  // a UTF-16 code unit's first byte, read without its second; or -1
  bool at_start; // nothing has been read from fd yet
  bool ended;    // a read met the end of input: for good, or at a terminal that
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

// The single-precision float's layout (IEEE 754 binary32): a sign bit, an
// exponent field, and a fraction whose leading one is hidden. A normal float
// is (2^fraction_bits + fraction) * 2^(field - bias - fraction_bits); field 0
// holds zero and the subnormals, as if it were 1 without the hidden one, and
// field_max infinity and NaN.
namespace binary32 {
constexpr int fraction_bits = 23;
constexpr std::uint32_t fraction_mask = (1u << fraction_bits) - 1;
constexpr std::uint32_t field_max = 0xff;
constexpr int bias = 127;
constexpr int sign_shift = 31;
} // namespace binary32

// An amount's text taken apart: its sign, its significant digits
// digits[0..n) (no leading zeros), their value while there are at most 19 of
// them (wrapped beyond), and the power of ten that scales them.
struct decimal {
  bool neg;
  const char *digits;
  std::size_t n;
  std::uint64_t value;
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
