#include "console.h"
#include "sys.h"

namespace console {

namespace {

// Characters of an amount after its sign; the next one starts another read.
constexpr int amount_width = 349;
// An exponent beyond this already makes every amount infinite or zero.
constexpr int exp_limit = 99999;

unsigned char stdin_buf[65536];
input std_in;
bool std_in_open;

input &standard_input() {
  if (!std_in_open) {
    open_fd(std_in, 0, stdin_buf, sizeof stdin_buf);
    std_in_open = true;
  }
  return std_in;
}

// The white-space set of the dialogue, whatever the locale says.
bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) { return unsigned(c - '0') < 10; }

// Fills the buffer once; false at the end of input.
bool refill(input &in) {
  if (in.ended || in.closed) return false;
  flush(); // the prompt must be out before the wait
  long n = sys::read(in.fd, in.buf, in.cap);
  if (n <= 0) {
    in.ended = true;
    in.closed = n < 0 || !in.tty;
    return false;
  }
  in.pos = in.buf;
  in.end = in.buf + n;
  return true;
}

// A new read: at a terminal, the end-of-input key ended only the last one.
void begin_read(input &in) {
  if (!in.closed) in.ended = false;
}

int skip_space(input &in) {
  int c = next_byte(in);
  while (is_space(c)) c = next_byte(in);
  return c;
}

} // namespace

void open_fd(input &in, int fd, unsigned char *buf, std::size_t cap) {
  in.fd = fd;
  in.tty = sys::is_terminal(fd);
  in.ended = in.closed = false;
  in.pos = in.end = in.buf = buf;
  in.cap = cap;
}

void open_text(input &in, const char *text, std::size_t len) {
  in.fd = -1;
  in.tty = false;
  in.ended = in.closed = true; // the text is all there is
  in.pos = reinterpret_cast<const unsigned char *>(text);
  in.end = in.pos + len;
  in.buf = nullptr;
  in.cap = 0;
}

int next_byte(input &in) {
  if (in.pos == in.end && !refill(in)) return eof;
  return *in.pos++;
}

// The byte pushed back is always the last one taken, still in the buffer.
void push_back(input &in, int c) {
  if (c != eof) --in.pos;
}

bool read_int(input &in, std::int32_t &v) {
  begin_read(in);
  int c = skip_space(in);
  bool neg = c == '-';
  if (c == '+' || c == '-') c = next_byte(in);
  if (!is_digit(c)) {
    push_back(in, c);
    return false;
  }
  std::uint32_t x = 0; // wraps modulo 2^32, as the dialogue reads numbers
  for (; is_digit(c); c = next_byte(in)) x = x * 10 + unsigned(c - '0');
  push_back(in, c);
  v = std::int32_t(neg ? 0u - x : x);
  return true;
}

bool read_amount(input &in, float &v) {
  begin_read(in);
  int c = skip_space(in);
  bool neg = c == '-';
  if (c == '+' || c == '-') c = next_byte(in);

  char digits[amount_width]; // significant digits, leading zeros dropped
  std::size_t n = 0;
  int scale = 0; // digits after the point
  bool any = false, point = false;
  int left = amount_width;
  for (; left > 0; --left, c = next_byte(in)) {
    if (is_digit(c)) {
      any = true;
      if (n > 0 || c != '0') digits[n++] = char(c);
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  int exp10 = 0;
  if (any && left > 0 && (c == 'e' || c == 'E')) {
    --left;
    c = next_byte(in);
    bool eneg = false;
    if (left > 0 && (c == '+' || c == '-')) {
      eneg = c == '-';
      --left;
      c = next_byte(in);
    }
    for (; left > 0 && is_digit(c); --left, c = next_byte(in))
      if (exp10 < exp_limit) exp10 = exp10 * 10 + (c - '0');
    if (eneg) exp10 = -exp10;
  }
  push_back(in, c);
  if (!any) return false;
  v = to_float(neg, digits, n, exp10 - scale);
  return true;
}

void skip_line(input &in) {
  for (;;) {
    if (in.pos == in.end && (in.tty || !refill(in))) return;
    if (*in.pos++ == '\n') return;
  }
}

bool read_int(std::int32_t &v) { return read_int(standard_input(), v); }
bool read_amount(float &v) { return read_amount(standard_input(), v); }
void skip_line() { skip_line(standard_input()); }

} // namespace console
