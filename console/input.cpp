#include "internals.h"
#include "sys.h"

#include <cstring>

namespace console {

namespace {

// Characters of an amount after its sign; the next one starts another read.
constexpr int amount_width = 349;
// An exponent beyond this already makes every amount infinite or zero.
constexpr int exp_limit = 99999;

unsigned char stdin_buf[65536];
input std_in;

constexpr int eof = -1; // what next() gives at the end of input

bool is_digit(int c) { return unsigned(c - '0') < 10; }

// Whether the terminal edits lines now; a terminal that can't be asked has
// failed, and so has the read.
bool edits_lines(const input &in) {
  bool lines = false;
  int err = 0;
  if (!sys::edits_lines(in.fd, lines, err)) fail_read(err);
  return lines;
}

// Bytes read into buf, 0 at the end of input. A descriptor that doesn't
// block is waited on; a failure ends the program, and so does a terminal
// that has hung up. Only a terminal that edits lines has an end-of-input
// key: at one without line editing a read that returns nothing has timed out
// (VMIN 0), and the answer is still to come. The mode is the one the
// terminal has when the read returns, as a job's shell or stty may change it
// at any time.
long read_some(const input &in, unsigned char *buf, std::size_t len) {
  if (in.kind == source_kind::failed) fail_read(in.error);
  for (;;) {
    int err = 0;
    long n = sys::read(in.fd, buf, len, err);
    if (n > 0) return n;
    if (n == 0) {
      if (in.kind == source_kind::stream) return 0;
      // A terminal that has hung up fails the question of its mode.
      if (edits_lines(in)) return 0; // the end-of-input key
    } else if (n != sys::again) {
      fail_read(err);
    }
    if (!sys::wait(in.fd, false, err)) fail_read(err);
  }
}

// The byte-order marks that may start the input: some editors start a UTF-8
// text with the first; Windows' Notepad ("Unicode") and PowerShell 5.1 start
// UTF-16 with the others.
struct byte_order_mark {
  unsigned char bytes[3];
  std::size_t len;
  text_encoding encoding;
};
constexpr byte_order_mark marks[] = {
    {{0xef, 0xbb, 0xbf}, 3, text_encoding::bytes},
    {{0xff, 0xfe}, 2, text_encoding::utf16le},
    {{0xfe, 0xff}, 2, text_encoding::utf16be},
};

// How many of p[0..n) are m's first bytes. A loop of its own, as the marks
// are of three bytes at the most: a call to the C library's memcmp would cost
// the dynamically linked programs its lookup as they start.
std::size_t matched(const unsigned char *p, std::size_t n, const byte_order_mark &m) {
  std::size_t i = 0;
  while (i < n && i < m.len && p[i] == m.bytes[i]) ++i;
  return i;
}

// The mark that p[0..n) begins with, or nullptr; `partly` tells whether
// p[0..n) may still become one.
const byte_order_mark *mark_at(const unsigned char *p, std::size_t n, bool &partly) {
  partly = false;
  for (const byte_order_mark &m : marks) {
    std::size_t k = matched(p, n, m);
    if (k == m.len) return &m;
    if (k == n) partly = true; // all of p, and m goes on
  }
  return nullptr;
}

// The first bytes of the input, read into the buffer: it reads on while
// they may be the start of a byte-order mark. How many there are; 0 at the
// end of input.
std::size_t read_start(input &in) {
  auto n = std::size_t(read_some(in, in.buf, in.cap - 1));
  bool partly = false;
  while (n > 0 && !mark_at(in.buf, n, partly) && partly) {
    long more = read_some(in, in.buf + n, in.cap - 1 - n);
    if (more == 0) break; // a part of a mark is ordinary bytes
    n += std::size_t(more);
  }
  return n;
}

// What stands for a UTF-16 code unit beyond ASCII: a byte that no number
// holds, and no white space.
constexpr unsigned char beyond_ascii = 0x80;

// UTF-16 code units in src[0..n), narrowed to one byte each into the
// buffer's start, which src may overlap from its start on: the character
// itself in the ASCII range, beyond_ascii for any other. A unit's first byte
// without its second waits in in.odd_byte for the next read. How many bytes
// there are now.
std::size_t narrow(input &in, const unsigned char *src, std::size_t n) {
  bool le = in.encoding == text_encoding::utf16le;
  std::size_t out = 0, i = 0;
  for (; i + 1 < n; i += 2) {
    unsigned unit = le ? unsigned(src[i] | src[i + 1] << 8) : unsigned(src[i] << 8 | src[i + 1]);
    in.buf[out++] = unit < 0x80 ? static_cast<unsigned char>(unit) : beyond_ascii;
  }
  in.odd_byte = i < n ? src[i] : -1;
  return out;
}

// Reads the input's next bytes into the buffer, where they are
// buf[first..n); false at the end of input. At the start a mark is taken
// off, and UTF-16 narrowed: there may then be none (a mark alone, half a
// code unit).
bool read_next(input &in, std::size_t &first, std::size_t &n) {
  first = 0;
  if (in.at_start) {
    in.at_start = false;
    n = read_start(in);
    bool partly;
    const byte_order_mark *m = n > 0 ? mark_at(in.buf, n, partly) : nullptr;
    if (!m) return n > 0;
    in.encoding = m->encoding;
    if (in.encoding == text_encoding::bytes)
      first = m->len;
    else
      n = narrow(in, in.buf + m->len, n - m->len);
    return true;
  }
  if (in.encoding == text_encoding::bytes) {
    n = std::size_t(read_some(in, in.buf, in.cap - 1));
    return n > 0;
  }
  std::size_t kept = 0;
  if (in.odd_byte >= 0) in.buf[kept++] = static_cast<unsigned char>(in.odd_byte);
  n = std::size_t(read_some(in, in.buf + kept, in.cap - 1 - kept));
  if (n == 0) return false; // half a code unit is no character
  n = narrow(in, in.buf, kept + n);
  return true;
}

// Fills the buffer; false at the end of input. The byte after the data is a
// NUL, which ends every scan of the buffer.
[[gnu::noinline]] bool refill(input &in) {
  while (!in.ended) {
    flush(); // the prompt must be out before the wait
    std::size_t first = 0, n = 0;
    if (!read_next(in, first, n)) {
      in.ended = true;
      break;
    }
    if (first == n) continue; // nothing to read yet: where the reader stands stays as it is
    in.buf[n] = 0;
    in.pos = in.buf + first;
    in.end = in.buf + n;
    return true;
  }
  return false;
}

// A read begins: at a terminal the end-of-input key ended only the read
// before, so this one may wait for new input.
void begin_read(input &in) {
  if (in.kind == source_kind::terminal) in.ended = false;
}

// A read's view of the buffer, kept in locals while it scans and handed back
// when it ends. At most the last byte taken is pushed back.
struct cursor {
  input &in;
  const unsigned char *p, *e;

  explicit cursor(input &i) : in(i), p(i.pos), e(i.end) { begin_read(in); }
  ~cursor() { in.pos = p; }

  int next() {
    if (p == e) {
      if (!refill(in)) return eof;
      p = in.pos;
      e = in.end;
    }
    return *p++;
  }
  void back(int c) {
    if (c != eof) --p;
  }
  int skip_space() {
    for (;;) {
      while (p != e && is_space(*p)) {
        ++p;
        if (p != e && is_space(*p)) // a long run: the library scans it faster
          p += std::strspn(reinterpret_cast<const char *>(p), white_space);
      }
      if (p != e) return *p++;
      if (next() == eof) return eof;
      --p; // refilled: scan the new bytes
    }
  }
};

} // namespace

void open_fd(input &in, int fd, unsigned char *buf, std::size_t cap) {
  int err = 0;
  in.fd = fd;
  in.kind = sys::open_input(fd, err);
  in.error = err;
  in.encoding = text_encoding::bytes;
  in.odd_byte = -1;
  in.at_start = true;
  in.ended = false;
  in.pos = in.end = in.buf = buf;
  in.cap = cap;
}

void open_text(input &in, const char *text, std::size_t len) {
  in.fd = -1;
  in.kind = source_kind::text;
  in.error = 0;
  in.encoding = text_encoding::bytes;
  in.odd_byte = -1;
  in.at_start = false;
  in.ended = true; // the text is all there is
  in.pos = reinterpret_cast<const unsigned char *>(text);
  in.end = in.pos + len;
  in.buf = nullptr;
  in.cap = 0;
}

bool read_int(input &in, std::int32_t &v) {
  cursor cur(in);
  int c = cur.skip_space();
  bool neg = c == '-';
  if (c == '+' || c == '-') c = cur.next();
  if (!is_digit(c)) {
    cur.back(c);
    return false;
  }
  std::uint32_t x = 0; // wraps modulo 2^32, as the dialogue reads numbers
  for (; is_digit(c); c = cur.next()) x = x * 10 + unsigned(c - '0');
  cur.back(c);
  v = std::int32_t(neg ? 0u - x : x);
  return true;
}

bool read_amount(input &in, float &v) {
  cursor cur(in);
  int c = cur.skip_space();
  bool neg = c == '-';
  if (c == '+' || c == '-') c = cur.next();

  char digits[amount_width]; // every digit, leading zeros too
  std::size_t n = 0;
  std::uint64_t value = 0; // their value: exact while 19 digits or fewer are significant
  int left = amount_width;
  auto take_digits = [&] {
    for (; left > 0 && is_digit(c); --left, c = cur.next()) {
      value = value * 10 + unsigned(c - '0');
      digits[n++] = char(c);
    }
  };
  take_digits();
  std::size_t whole = n;
  if (left > 0 && c == '.') {
    --left;
    c = cur.next();
    take_digits();
  }
  bool any = n > 0;
  int scale = int(n - whole); // digits after the point
  int exp10 = 0;
  if (any && left > 0 && (c == 'e' || c == 'E')) {
    --left;
    c = cur.next();
    bool eneg = false;
    if (left > 0 && (c == '+' || c == '-')) {
      eneg = c == '-';
      --left;
      c = cur.next();
    }
    for (; left > 0 && is_digit(c); --left, c = cur.next())
      if (exp10 < exp_limit) exp10 = exp10 * 10 + (c - '0');
    if (eneg) exp10 = -exp10;
  }
  cur.back(c);
  if (!any) return false;
  std::size_t lead = 0;
  while (lead < n && digits[lead] == '0') ++lead;
  v = to_float({neg, digits + lead, n - lead, value, exp10 - scale});
  return true;
}

// The first line end in [p, e): an LF or a CR, or e if there is none.
const unsigned char *line_end(const unsigned char *p, const unsigned char *e) {
  if (*p == '\n' || *p == '\r') return p; // most answers end where their amount does
  auto lf = static_cast<const unsigned char *>(std::memchr(p, '\n', std::size_t(e - p)));
  if (lf) e = lf;
  auto cr = static_cast<const unsigned char *>(std::memchr(p, '\r', std::size_t(e - p)));
  return cr ? cr : e;
}

// A terminal that edits lines hands over one line a read: where its bytes
// end, so does the line.
void skip_line(input &in) {
  for (;;) {
    if (in.pos == in.end) {
      if (in.kind == source_kind::terminal && edits_lines(in)) return; // the line has arrived whole
      if (!refill(in)) return;                                         // the input has ended
    }
    const unsigned char *end = line_end(in.pos, in.end);
    in.pos = end;
    if (end == in.end) continue;
    // The LF of a CR LF is white space, which the next read skips.
    ++in.pos;
    return;
  }
}

void open_standard_input() { open_fd(std_in, 0, stdin_buf, sizeof stdin_buf); }
bool read_int(std::int32_t &v) { return read_int(std_in, v); }
bool read_amount(float &v) { return read_amount(std_in, v); }
void skip_line() { skip_line(std_in); }

} // namespace console
