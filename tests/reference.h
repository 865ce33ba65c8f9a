// Plain, slow reference versions of the dialogue's conventions, written
// independently of console/ for the fuzz targets and the table tests to check it against.
#pragma once

#include "internals.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace ref {

inline bool space(char c) { return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0'; }
inline bool digit(char c) { return c >= '0' && c <= '9'; }

// A read of an integer at text[pos]: pos moves past what is used up.
inline bool read_int(std::string_view text, std::size_t &pos, std::int32_t &v) {
  while (pos < text.size() && space(text[pos])) ++pos;
  bool neg = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) neg = text[pos++] == '-';
  if (pos >= text.size() || !digit(text[pos])) return false;
  std::uint64_t x = 0; // 64-bit, reduced modulo 2^32 at each step
  while (pos < text.size() && digit(text[pos])) x = (x * 10 + (text[pos++] - '0')) % 4294967296u;
  v = std::int32_t(std::uint32_t(neg ? (4294967296u - x) % 4294967296u : x));
  return true;
}

// A read of an amount at text[pos], converted by the C library from the
// text that the dialogue's form accepts.
inline bool read_amount(std::string_view text, std::size_t &pos, float &v) {
  while (pos < text.size() && space(text[pos])) ++pos;
  std::size_t start = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t limit = pos + 349; // characters after the sign
  auto more = [&](auto ok) { return pos < text.size() && pos < limit && ok(text[pos]); };
  std::size_t digits = 0;
  while (more(digit)) ++pos, ++digits;
  if (more([](char c) { return c == '.'; })) {
    ++pos;
    while (more(digit)) ++pos, ++digits;
  }
  if (digits == 0) return false;
  if (more([](char c) { return c == 'e' || c == 'E'; })) {
    ++pos;
    if (more([](char c) { return c == '+' || c == '-'; })) ++pos;
    while (more(digit)) ++pos;
  }
  std::string s(text.substr(start, pos - start));
  v = std::strtof(s.c_str(), nullptr);
  return true;
}

// The exact decimal expansion of a single-precision value, done on a string
// of digits, then rounded as the dialogue writes amounts.
inline std::string format_amount(float f) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
  std::uint32_t ex = bits >> 23 & 0xff, frac = bits & 0x7fffff;
  std::string sign = bits >> 31 ? "-" : "";
  if (ex == 0xff) return frac ? "-1.#IND00" : sign + "1.#INF00";
  std::uint64_t m = ex ? frac | 1u << 23 : frac;
  int e = ex ? int(ex) - 150 : -149;
  // digits, least significant first, of m * 2^e or of m * 5^-e
  std::string d;
  for (std::uint64_t t = m; t; t /= 10) d += char('0' + t % 10);
  if (d.empty()) d = "0";
  auto times = [&](int k) {
    int carry = 0;
    for (char &c : d) {
      int x = (c - '0') * k + carry;
      c = char('0' + x % 10);
      carry = x / 10;
    }
    while (carry) d += char('0' + carry % 10), carry /= 10;
  };
  for (int i = 0; i < (e > 0 ? e : -e); ++i) times(e > 0 ? 2 : 5);
  std::size_t point = e < 0 ? std::size_t(-e) : 0; // digits after the point
  while (d.size() <= point) d += '0';
  std::string whole(d.rbegin(), d.rend() - std::ptrdiff_t(point));
  std::string fraction(d.rend() - std::ptrdiff_t(point), d.rend());
  fraction += std::string(7, '0');
  std::string num = whole + fraction.substr(0, 6);
  bool up = fraction[6] >= '5'; // half away from zero
  auto increment = [](std::string &s, std::size_t end) {
    for (std::size_t i = end; i-- > 0;) {
      if (s[i] != '9') {
        ++s[i];
        return;
      }
      s[i] = '0';
    }
    s.insert(s.begin(), '1');
  };
  if (up) increment(num, num.size());
  std::string w = num.substr(0, num.size() - 6), fr = num.substr(num.size() - 6);
  std::size_t lead = 0;
  while (lead + 1 < w.size() && w[lead] == '0') ++lead;
  w = w.substr(lead);
  if (w.size() > 17) { // only 17 significant digits are exact
    bool up17 = w[17] >= '5';
    for (std::size_t i = 17; i < w.size(); ++i) w[i] = '0';
    if (up17) {
      std::string head = w.substr(0, 17);
      increment(head, 17);
      w = head + std::string(w.size() - 17, '0');
    }
  }
  return sign + w + "." + fr;
}

// Reads text with the console's reader and the reference one side by side,
// until a read finds no number (what stopped it stops every later read too),
// and aborts at the first difference in what was found, its value, or the
// bytes used up.
template <class T, class Read, class Ref>
void in_lockstep(const std::string &text, Read read, Ref ref_read) {
  console::input in;
  console::open_text(in, text.data(), text.size());
  std::size_t pos = 0;
  for (int reads = 0; reads < 1000; ++reads) {
    T got = T(12345), want = T(12345); // a read that finds nothing stores nothing
    bool found = read(in, got);
    if (found != ref_read(text, pos, want)) std::abort();
    if (std::memcmp(&got, &want, sizeof got) != 0) std::abort();
    if (std::size_t(in.pos - reinterpret_cast<const unsigned char *>(text.data())) != pos)
      std::abort();
    if (!found) break;
  }
}

} // namespace ref
