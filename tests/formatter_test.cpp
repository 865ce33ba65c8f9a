// The integer and amount writers, one row a case.
#include "internals.h"
#include "reference.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

std::string amount(float v) {
  char buf[console::amount_max];
  return std::string(buf, console::format_amount(buf, v));
}

std::string integer(std::int32_t v) {
  char buf[console::int_max];
  return std::string(buf, console::format_int(buf, v));
}

TEST(IntWriter, PlainDecimal) {
  EXPECT_EQ(integer(0), "0");
  EXPECT_EQ(integer(7), "7");
  EXPECT_EQ(integer(-6), "-6");
  EXPECT_EQ(integer(100), "100");
  EXPECT_EQ(integer(2147483647), "2147483647");
  EXPECT_EQ(integer(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

struct amount_case {
  float value;
  const char *text;
};

void PrintTo(const amount_case &c, std::ostream *os) { *os << c.text; }

class AmountWriter : public testing::TestWithParam<amount_case> {};

TEST_P(AmountWriter, SixDecimals) { EXPECT_EQ(amount(GetParam().value), GetParam().text); }

constexpr float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Plain, AmountWriter,
    testing::Values(amount_case{0.0f, "0.000000"}, amount_case{1, "1.000000"},
                    amount_case{10, "10.000000"}, amount_case{0.5f, "0.500000"},
                    amount_case{0.1f, "0.100000"}, amount_case{12.34f, "12.340000"},
                    amount_case{-60, "-60.000000"}, amount_case{16777216, "16777216.000000"},
                    amount_case{8388607.5f, "8388607.500000"}));
INSTANTIATE_TEST_SUITE_P(SinglePrecisionDigits, AmountWriter,
                         testing::Values(amount_case{99.899986f, "99.899986"},
                                         amount_case{599.399902f, "599.399902"},
                                         amount_case{123.4f, "123.400002"},
                                         amount_case{16.666666f, "16.666666"},
                                         amount_case{0.001302083f, "0.001302"}));
INSTANTIATE_TEST_SUITE_P(TiesAwayFromZero, AmountWriter,
                         testing::Values(amount_case{0.0078125f, "0.007813"},
                                         amount_case{-0.0078125f, "-0.007813"},
                                         amount_case{0.0234375f, "0.023438"},
                                         amount_case{1.0078125f, "1.007813"},
                                         amount_case{-2.0234375f, "-2.023438"},
                                         amount_case{0x1p-21f, "0.000000"},   // 4.76837e-7
                                         amount_case{0x1.1p-21f, "0.000001"}, // 5.06639e-7
                                         amount_case{0x1p-20f, "0.000001"}));
INSTANTIATE_TEST_SUITE_P(Carries, AmountWriter,
                         testing::Values(amount_case{0.9999999f, "1.000000"},
                                         amount_case{-0.9999999f, "-1.000000"},
                                         amount_case{0x1.fffffep+2f, "8.000000"}, // 7.9999995
                                         amount_case{0x1.fffffep-1f, "1.000000"}));
INSTANTIATE_TEST_SUITE_P(
    SignOfZero, AmountWriter,
    testing::Values(amount_case{-0.0f, "-0.000000"}, amount_case{-1e-7f, "-0.000000"},
                    amount_case{-0x1p-149f, "-0.000000"}, amount_case{0x1p-149f, "0.000000"},
                    // 2^-41 and 2^-40: a shift of 64 and 63 bits
                    amount_case{0x1p-41f, "0.000000"}, amount_case{0x1.fffffep-41f, "0.000000"},
                    amount_case{-0x1p-41f, "-0.000000"}, amount_case{0x1p-40f, "0.000000"},
                    amount_case{FLT_MIN, "0.000000"}));
INSTANTIATE_TEST_SUITE_P(
    SeventeenSignificantDigits, AmountWriter,
    testing::Values(amount_case{1e16f, "10000000272564224.000000"},
                    amount_case{1e17f, "99999998430674944.000000"},
                    amount_case{100000007020609536.0f, "100000007020609540.000000"},
                    // the eighteenth digit rounds up, and the carry runs through nines
                    amount_case{0x1.006542p+57f, "144337856360349700.000000"},
                    amount_case{0x1.c64952p+59f, "1022962047702270000.000000"},
                    amount_case{0x1.c023eep+59f, "1009122357404500000.000000"},
                    amount_case{1e20f, "100000002004087730000.000000"},
                    amount_case{-1e20f, "-100000002004087730000.000000"},
                    amount_case{FLT_MAX, "340282346638528860000000000000000000000.000000"}));
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, AmountWriter,
    testing::Values(amount_case{inf, "1.#INF00"}, amount_case{-inf, "-1.#INF00"},
                    amount_case{inf - inf, "-1.#IND00"},
                    amount_case{std::numeric_limits<float>::quiet_NaN(), "-1.#IND00"}));

TEST(AmountWriterLength, NoAmountIsLongerThanTheBuffer) {
  EXPECT_EQ(amount(-FLT_MAX).size(), 47u);
  EXPECT_LE(amount(-FLT_MAX).size(), console::amount_max);
}

// Every binary exponent, with the least, the greatest and a few other
// significands, of both signs: the same text as an exact decimal expansion
// done on digit strings.
TEST(AmountWriterAgainstTheReference, EveryBinaryExponent) {
  const std::uint32_t significands[] = {0, 1, 0x2aaaaa, 0x400000, 0x555555, 0x7fffff, 0x123457};
  for (std::uint32_t ex = 0; ex < 255; ++ex)
    for (std::uint32_t frac : significands)
      for (std::uint32_t sign : {0u, 0x80000000u}) {
        float v = std::bit_cast<float>(sign | ex << 23 | frac);
        ASSERT_EQ(amount(v), ref::format_amount(v)) << std::hexfloat << v;
      }
}

// From 10^17 up only 17 digits are exact, and the rest are rounded: the
// floats just below each power of ten, where the rounding runs through
// nines, and the one nearest it.
TEST(AmountWriterAgainstTheReference, AroundEveryPowerOfTenFrom1e17) {
  for (int k = 17; k <= 38; ++k) {
    float p = std::strtof(("1e" + std::to_string(k)).c_str(), nullptr);
    for (float v = std::nextafter(std::nextafter(p, 0.0f), 0.0f); v <= p;
         v = std::nextafter(v, FLT_MAX))
      ASSERT_EQ(amount(v), ref::format_amount(v)) << std::hexfloat << v;
  }
}

} // namespace
