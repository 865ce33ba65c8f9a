// An amount's decimal text to the nearest single-precision value, on
// integers.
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
constexpr int significand_bits = binary32::fraction_bits + 1;
constexpr int rounding_bits = significand_bits + 1;
// A normal float is m * 2^(field - exponent_bias), for its exponent field
// and its significand m of 24 bits.
constexpr int exponent_bias = binary32::bias + binary32::fraction_bits;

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

constexpr std::uint32_t inf_bits = binary32::field_max << binary32::fraction_bits;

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

} // namespace

float to_float(const decimal &d) {
  std::uint32_t sign = std::uint32_t(d.neg) << binary32::sign_shift;
  std::uint32_t bits;
  if (d.n <= 19 && d.value <= 1u << 24 && d.exp10 >= -10 && d.exp10 <= 10 && FLT_EVAL_METHOD == 0) {
    // Both operands are exact, so one correctly rounded operation is enough.
    static constexpr float pow10[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                        1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    float f = float(d.value);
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

} // namespace console
