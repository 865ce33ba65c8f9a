// Numbers as the dialogue writes them: integers, and single-precision
// amounts in fixed six-decimal text. Both work on integers and digit
// strings, into the caller's buffer.
#include "internals.h"

#include <bit>

namespace console {

namespace {

// Rounding rule of every written amount: to nearest, a tie away from zero.
// rem is what is dropped, unit the weight of one in the last place kept.
bool rounds_up(std::uint64_t rem, std::uint64_t unit) { return rem >= unit - rem; }

// v in decimal, with zeros ahead to make at least width digits.
char *put_digits(char *p, std::uint32_t v, int width) {
  int n = 1;
  for (std::uint32_t t = 10; n < 10 && v >= t; t *= 10) ++n;
  char *end = p + (n < width ? width : n);
  for (char *q = end; q != p; v /= 10) *--q = char('0' + v % 10);
  return end;
}

char *copy(char *p, const char *s) {
  while (*s) *p++ = *s++;
  return p;
}

// The decimal digits of m * 2^e, at most 17 of them significant.
char *put_integer(char *p, std::uint32_t m, int e) {
  std::uint32_t limb[5] = {m}; // base 10^9; 2^128 < 10^45
  int n = 1;
  for (; e > 0; e -= 29) {
    int s = e < 29 ? e : 29;
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      carry += std::uint64_t(limb[i]) << s;
      limb[i] = std::uint32_t(carry % 1000000000);
      carry /= 1000000000;
    }
    if (carry) limb[n++] = std::uint32_t(carry);
  }
  char d[45];
  char *q = put_digits(d, limb[n - 1], 1);
  for (int i = n - 2; i >= 0; --i) q = put_digits(q, limb[i], 9);
  char *first = d;
  if (q - first > 17) {
    // The carry never runs out of the first digit: that would take 17 nines
    // and a digit of 5 or more, a float within 5 * 10^-18 of a power of ten
    // below it, and there is none (the float nearest below each, from 10^17
    // to 10^38, is more than 10^-9 of it away).
    bool up = rounds_up(std::uint64_t(first[17] - '0'), 10);
    for (char *z = first + 17; z < q; ++z) *z = '0';
    for (char *c = first + 16; up; --c) {
      up = *c == '9';
      *c = up ? '0' : char(*c + 1);
    }
  }
  while (first < q) *p++ = *first++;
  return p;
}

} // namespace

std::size_t format_int(char *buf, std::int32_t v) {
  char *p = buf;
  if (v < 0) *p++ = '-';
  std::uint32_t x = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v);
  return std::size_t(put_digits(p, x, 1) - buf);
}

std::size_t format_amount(char *buf, float v) {
  using namespace binary32;
  std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  std::uint32_t field = bits >> fraction_bits & field_max, frac = bits & fraction_mask;
  char *p = buf;
  if (field == field_max && frac != 0) return std::size_t(copy(p, "-1.#IND00") - buf);
  if (bits >> sign_shift) *p++ = '-';
  if (field == field_max) return std::size_t(copy(p, "1.#INF00") - buf);
  // v = m * 2^e
  std::uint32_t m = field ? frac | 1u << fraction_bits : frac;
  int e = int(field ? field : 1) - bias - fraction_bits;
  if (e >= 0) return std::size_t(copy(put_integer(p, m, e), ".000000") - buf);
  // m / 2^k in millionths; past 2^63 the value is below half a millionth
  int k = -e;
  std::uint64_t scaled = std::uint64_t(m) * 1000000, q = 0;
  if (k < 64) {
    q = scaled >> k;
    q += rounds_up(scaled - (q << k), std::uint64_t(1) << k);
  }
  p = put_digits(p, std::uint32_t(q / 1000000), 1);
  *p++ = '.';
  return std::size_t(put_digits(p, std::uint32_t(q % 1000000), 6) - buf);
}

} // namespace console
