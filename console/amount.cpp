// Amounts: decimal text to the nearest single-precision value, and a
// single-precision value to fixed six-decimal text. Both work on integers.
#include "internals.h"

#include <bit>
#include <cfloat>

namespace console {

namespace {

// An unsigned integer of up to 1536 bits, little-endian 32-bit limbs. The
// largest one a conversion needs has about 1340 bits.
struct big {
  static constexpr int limbs = 48;
  std::uint32_t w[limbs];
  int n; // limbs in use; w[n - 1] != 0 unless n == 0
};

void set(big &a, std::uint32_t v) {
  a.w[0] = v;
  a.n = v != 0;
}

// a = a * m + add
void mul_add(big &a, std::uint32_t m, std::uint32_t add) {
  std::uint64_t carry = add;
  for (int i = 0; i < a.n; ++i) {
    carry += std::uint64_t(a.w[i]) * m;
    a.w[i] = std::uint32_t(carry);
    carry >>= 32;
  }
  if (carry) a.w[a.n++] = std::uint32_t(carry);
}

void shift_left(big &a, int bits) {
  if (a.n == 0) return;
  int limbs = bits / 32, r = bits % 32;
  int n = a.n + limbs + 1;
  for (int i = n - 1; i >= limbs; --i) {
    int j = i - limbs;
    std::uint32_t hi = j < a.n ? a.w[j] : 0;
    std::uint32_t lo = j >= 1 ? a.w[j - 1] : 0; // j <= a.n
    a.w[i] = r ? hi << r | lo >> (32 - r) : hi;
  }
  for (int i = 0; i < limbs; ++i) a.w[i] = 0;
  a.n = n;
  while (a.n > 0 && a.w[a.n - 1] == 0) --a.n;
}

void shift_right1(big &a) {
  for (int i = 0; i < a.n; ++i) a.w[i] = a.w[i] >> 1 | (i + 1 < a.n ? a.w[i + 1] << 31 : 0);
  if (a.n > 0 && a.w[a.n - 1] == 0) --a.n;
}

// a >= b
bool at_least(const big &a, const big &b) {
  if (a.n != b.n) return a.n > b.n;
  for (int i = a.n - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] > b.w[i];
  return true;
}

// a -= b, where a >= b
void subtract(big &a, const big &b) {
  std::uint32_t borrow = 0;
  for (int i = 0; i < a.n; ++i) {
    std::uint64_t d = std::uint64_t(a.w[i]) - (i < b.n ? b.w[i] : 0) - borrow;
    a.w[i] = std::uint32_t(d);
    borrow = std::uint32_t(d >> 63);
  }
  while (a.n > 0 && a.w[a.n - 1] == 0) --a.n;
}

int bit_length(const big &a) { return a.n == 0 ? 0 : 32 * a.n - std::countl_zero(a.w[a.n - 1]); }

void mul_pow10(big &a, int e) {
  for (; e >= 9; e -= 9) mul_add(a, 1000000000, 0);
  static constexpr std::uint32_t below_1e9[8] = {10,     100,     1000,     10000,
                                                 100000, 1000000, 10000000, 100000000};
  if (e > 0) mul_add(a, below_1e9[e - 1], 0);
}

// A float's significand has 24 bits, its leading one hidden; the conversion
// works out one more, to round on.
constexpr int significand_bits = 24;
constexpr int rounding_bits = significand_bits + 1;
// A normal float is m * 2^(field - exponent_bias), for its exponent field
// (1 to 254) and its significand m of 24 bits; field 255 is no number.
constexpr int exponent_bias = 127 + 23;

// q = floor(num / den) for a quotient below 2^(rounding_bits + 1); num keeps
// the remainder.
std::uint32_t divide(big &num, big den) {
  shift_left(den, rounding_bits);
  std::uint32_t q = 0;
  for (int i = rounding_bits; i >= 0; --i) {
    q <<= 1;
    if (at_least(num, den)) {
      subtract(num, den);
      q |= 1;
    }
    shift_right1(den);
  }
  return q;
}

constexpr std::uint32_t inf_bits = 0x7f800000;

// The bits of the float nearest the exact value digits * 10^e, ties to even:
// a quotient of 25 bits, 24 for the significand and one to round on, and a
// sticky bit for what lies below.
[[gnu::noinline]] std::uint32_t convert(const char *digits, std::size_t n, int e) {
  big num, den;
  set(num, 0);
  for (std::size_t i = 0; i < n; ++i) mul_add(num, 10, std::uint32_t(digits[i] - '0'));
  set(den, 1);
  if (e >= 0)
    mul_pow10(num, e);
  else
    mul_pow10(den, -e);
  // num / den * 2^t lies in [2^24, 2^26): 25 or 26 bits before the point
  int t = rounding_bits - (bit_length(num) - bit_length(den));
  if (t >= 0)
    shift_left(num, t);
  else
    shift_left(den, -t);
  std::uint32_t q = divide(num, den);
  bool sticky = num.n != 0;
  if (q >> rounding_bits) { // 26 bits: one too many
    sticky |= q & 1;
    q >>= 1;
    --t;
  }
  // The value is q * 2^-t, and the float's is m * 2^(field - exponent_bias)
  // for a significand m of 24 bits: m = q / 2, field = exponent_bias + 1 - t.
  // Below the least normal field, 1, the significand loses bits instead: 27
  // at the most, since no amount below 10^-46 comes here.
  if (t > exponent_bias) {
    int s = t - exponent_bias;
    sticky |= (q & ((1u << s) - 1)) != 0;
    q >>= s;
    t = exponent_bias;
  }
  std::uint32_t m = q >> 1;
  if ((q & 1) && (sticky || (m & 1))) ++m;
  // m's leading bit adds one to the field, and so does a carry out of the
  // significand. No amount of 10^39 or more comes here, so the field is 256
  // at the most; from 255 on the float is infinite.
  std::uint32_t bits = m + (std::uint32_t(exponent_bias - t) << (significand_bits - 1));
  return bits >= inf_bits ? inf_bits : bits;
}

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

float to_float(const decimal &d) {
  std::uint32_t sign = d.neg ? 0x80000000u : 0;
  std::uint32_t bits;
  if (d.n <= 19 && d.head <= 1u << 24 && d.exp10 >= -10 && d.exp10 <= 10 && FLT_EVAL_METHOD == 0) {
    // Both operands are exact, so one correctly rounded operation is enough.
    static constexpr float pow10[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                        1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    float f = float(d.head);
    f = d.exp10 < 0 ? f / pow10[-d.exp10] : f * pow10[d.exp10];
    bits = std::bit_cast<std::uint32_t>(f);
  } else {
    std::size_t n = d.n;
    int exp10 = d.exp10;
    while (n > 0 && d.digits[n - 1] == '0') { // trailing zeros only scale
      --n;
      ++exp10;
    }
    if (n == 0 || int(n) + exp10 <= -46) // below half the least subnormal
      bits = 0;
    else if (int(n) - 1 + exp10 >= 39) // beyond the largest finite value
      bits = inf_bits;
    else
      bits = convert(d.digits, n, exp10);
  }
  return std::bit_cast<float>(bits | sign);
}

std::size_t format_int(char *buf, std::int32_t v) {
  char *p = buf;
  if (v < 0) *p++ = '-';
  std::uint32_t x = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v);
  return std::size_t(put_digits(p, x, 1) - buf);
}

std::size_t format_amount(char *buf, float v) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  std::uint32_t ex = bits >> 23 & 0xff, frac = bits & 0x7fffff;
  char *p = buf;
  if (ex == 0xff && frac != 0) return std::size_t(copy(p, "-1.#IND00") - buf);
  if (bits >> 31) *p++ = '-';
  if (ex == 0xff) return std::size_t(copy(p, "1.#INF00") - buf);
  std::uint32_t m = ex ? frac | 1u << 23 : frac;
  int e = ex ? int(ex) - 150 : -149;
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
