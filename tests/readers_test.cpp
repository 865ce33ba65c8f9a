// The integer and amount readers, one row a case: the text typed, whether a
// number is found, its value, and what stays unread for the next read.
#include "internals.h"
#include "printable.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

std::string unread(const console::input &in) {
  return std::string(reinterpret_cast<const char *>(in.pos), std::size_t(in.end - in.pos));
}

struct int_case {
  std::string text;
  bool found;
  std::int32_t value;
  std::string rest;
};

void PrintTo(const int_case &c, std::ostream *os) { *os << printable(c.text); }

class IntReader : public testing::TestWithParam<int_case> {};

TEST_P(IntReader, ReadsAsTheDialogueReadsNumbers) {
  const int_case &c = GetParam();
  console::input in;
  console::open_text(in, c.text.data(), c.text.size());
  std::int32_t v = 12345;
  EXPECT_EQ(console::read_int(in, v), c.found);
  EXPECT_EQ(v, c.found ? c.value : 12345);
  EXPECT_EQ(unread(in), c.rest);
}

const std::string zeros(10000, '0');

INSTANTIATE_TEST_SUITE_P(Plain, IntReader,
                         testing::Values(int_case{"42", true, 42, ""}, int_case{"0", true, 0, ""},
                                         int_case{"007", true, 7, ""},
                                         int_case{zeros + "7", true, 7, ""}));
INSTANTIATE_TEST_SUITE_P(
    Signs, IntReader,
    testing::Values(int_case{"+3", true, 3, ""}, int_case{"-17", true, -17, ""},
                    int_case{"-0", true, 0, ""}, int_case{"- 3", false, 0, " 3"},
                    int_case{"+-3", false, 0, "-3"}, int_case{"-\n", false, 0, "\n"},
                    int_case{"--1", false, 0, "-1"}));
INSTANTIATE_TEST_SUITE_P(WhiteSpace, IntReader,
                         testing::Values(int_case{" \t\n\v\f\r12x", true, 12, "x"},
                                         int_case{"\t7", true, 7, ""}, int_case{"\v7", true, 7, ""},
                                         int_case{"\f7", true, 7, ""}, int_case{"\r7", true, 7, ""},
                                         int_case{"\x1f"
                                                  "7",
                                                  false, 0,
                                                  "\x1f"
                                                  "7"},
                                         int_case{"\b7", false, 0, "\b7"},
                                         int_case{"\x0e"
                                                  "7",
                                                  false, 0,
                                                  "\x0e"
                                                  "7"},
                                         int_case{"\n\n5\r\n", true, 5, "\r\n"},
                                         int_case{"\xa0"
                                                  "5",
                                                  false, 0,
                                                  "\xa0"
                                                  "5"},
                                         int_case{"\x1c"
                                                  "5",
                                                  false, 0,
                                                  "\x1c"
                                                  "5"}));
INSTANTIATE_TEST_SUITE_P(
    StopsAtTheFirstOtherByte, IntReader,
    testing::Values(int_case{"2 1", true, 2, " 1"}, int_case{"12.5", true, 12, ".5"},
                    int_case{"3abc", true, 3, "abc"}, int_case{"1,5", true, 1, ",5"},
                    int_case{"9+1", true, 9, "+1"}, int_case{"9:1", true, 9, ":1"},
                    int_case{"9/1", true, 9, "/1"}));
INSTANTIATE_TEST_SUITE_P(
    NoNumber, IntReader,
    testing::Values(int_case{"", false, 0, ""}, int_case{" \n\n ", false, 0, ""},
                    int_case{"abc", false, 0, "abc"}, int_case{"x1", false, 0, "x1"},
                    int_case{":1", false, 0, ":1"}, int_case{"/1", false, 0, "/1"},
                    int_case{".5", false, 0, ".5"}));
INSTANTIATE_TEST_SUITE_P(
    WrapsModulo2To32, IntReader,
    testing::Values(int_case{"2147483647", true, 2147483647, ""},
                    int_case{"2147483648", true, std::numeric_limits<std::int32_t>::min(), ""},
                    int_case{"-2147483648", true, std::numeric_limits<std::int32_t>::min(), ""},
                    int_case{"4294967295", true, -1, ""}, int_case{"4294967296", true, 0, ""},
                    int_case{"4294967297", true, 1, ""}, int_case{"-4294967297", true, -1, ""},
                    int_case{"100000000000000000000", true, 1661992960, ""}));

TEST(IntReaderSequence, WhatOneReadLeavesMeetsTheNext) {
  const std::string text = "2 1\n";
  console::input in;
  console::open_text(in, text.data(), text.size());
  std::int32_t a = 0, b = 0;
  EXPECT_TRUE(console::read_int(in, a));
  EXPECT_TRUE(console::read_int(in, b));
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(IntReaderSequence, ALetterStopsEveryLaterRead) {
  const std::string text = "x 5";
  console::input in;
  console::open_text(in, text.data(), text.size());
  std::int32_t v = 9;
  EXPECT_FALSE(console::read_int(in, v));
  EXPECT_FALSE(console::read_int(in, v));
  EXPECT_EQ(v, 9);
  EXPECT_EQ(unread(in), "x 5");
}

TEST(IntReaderSequence, ALoneSignIsUsedUpAndTheLineEndSkipped) {
  const std::string text = "-\n4";
  console::input in;
  console::open_text(in, text.data(), text.size());
  std::int32_t v = 9;
  EXPECT_FALSE(console::read_int(in, v));
  EXPECT_TRUE(console::read_int(in, v));
  EXPECT_EQ(v, 4);
}

TEST(AmountReaderSequence, EachAmountHasItsOwnDigits) {
  // a long amount, then short ones that the exact conversion takes
  const std::string text = "1000000000000000000000 5e-20 7e-30 10";
  console::input in;
  console::open_text(in, text.data(), text.size());
  float a = 0, b = 0, c = 0, d = 0;
  EXPECT_TRUE(console::read_amount(in, a));
  EXPECT_TRUE(console::read_amount(in, b));
  EXPECT_TRUE(console::read_amount(in, c));
  EXPECT_TRUE(console::read_amount(in, d));
  EXPECT_EQ(a, 1e21f);
  EXPECT_EQ(b, 5e-20f);
  EXPECT_EQ(c, 7e-30f);
  EXPECT_EQ(d, 10);
}

struct amount_case {
  std::string text;
  bool found;
  float value;
  std::string rest;
};

void PrintTo(const amount_case &c, std::ostream *os) {
  *os << printable(c.text.size() > 60 ? c.text.substr(0, 60) + "..." : c.text);
}

class AmountReader : public testing::TestWithParam<amount_case> {};

TEST_P(AmountReader, ReadsTheNearestSinglePrecisionValue) {
  const amount_case &c = GetParam();
  console::input in;
  console::open_text(in, c.text.data(), c.text.size());
  float v = 0.25f;
  EXPECT_EQ(console::read_amount(in, v), c.found);
  float want = c.found ? c.value : 0.25f;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(want))
      << v << " != " << want;
  EXPECT_EQ(unread(in), c.rest);
}

constexpr float inf = std::numeric_limits<float>::infinity();
const std::string z349(349, '0'), z348(348, '0'), z347(347, '0'), z346(346, '0');
// 2^-150, half the least subnormal, written out exactly
const std::string half_least = "7.00649232162408535461864791644958065640130970938257885878534141944"
                               "895541342930300743319094181060791015625e-46";

INSTANTIATE_TEST_SUITE_P(
    Forms, AmountReader,
    testing::Values(amount_case{"12", true, 12, ""}, amount_case{"12,50", true, 12, ",50"},
                    amount_case{"1e3", true, 1000, ""}, amount_case{".5", true, 0.5f, ""},
                    amount_case{"5.", true, 5, ""}, amount_case{"-5", true, -5, ""},
                    amount_case{"+2.5", true, 2.5f, ""}, amount_case{"-0", true, -0.0f, ""},
                    amount_case{"1E2", true, 100, ""}, amount_case{"25e-2", true, 0.25f, ""},
                    amount_case{"0.1", true, 0.1f, ""},
                    amount_case{"12.5 euro", true, 12.5f, " euro"},
                    amount_case{"7 8 9", true, 7, " 8 9"}, amount_case{"1.2.3", true, 1.2f, ".3"},
                    amount_case{"4:5", true, 4, ":5"}, amount_case{"4.:5", true, 4, ":5"},
                    amount_case{"4/5", true, 4, "/5"}, amount_case{"\v\f3", true, 3, ""},
                    amount_case{" \t\r\n9.99\r\n", true, 9.99f, "\r\n"}));
INSTANTIATE_TEST_SUITE_P(
    Exponents, AmountReader,
    testing::Values(amount_case{"1e", true, 1, ""}, amount_case{"1e+", true, 1, ""},
                    amount_case{"1e-x", true, 1, "x"}, amount_case{"2ex", true, 2, "x"},
                    amount_case{"1e+-2", true, 1, "-2"}, amount_case{"3e2.5", true, 300, ".5"},
                    amount_case{"1e99999999999999999999", true, inf, ""},
                    amount_case{"-1e99999999999999999999", true, -inf, ""},
                    amount_case{"1e-99999999999999999999", true, 0, ""},
                    amount_case{"0e99999", true, 0, ""}));
INSTANTIATE_TEST_SUITE_P(
    NoNumber, AmountReader,
    testing::Values(amount_case{"", false, 0, ""}, amount_case{"\n\n", false, 0, ""},
                    amount_case{".", false, 0, ""}, amount_case{"-", false, 0, ""},
                    amount_case{"-.", false, 0, ""}, amount_case{"- 1", false, 0, " 1"},
                    amount_case{".e5", false, 0, "e5"}, amount_case{"e5", false, 0, "e5"},
                    amount_case{",5", false, 0, ",5"}, amount_case{"euro", false, 0, "euro"}));
INSTANTIATE_TEST_SUITE_P(OnlyTheDialoguesForms, AmountReader,
                         testing::Values(amount_case{"inf", false, 0, "inf"},
                                         amount_case{"nan", false, 0, "nan"},
                                         amount_case{"-infinity", false, 0, "infinity"},
                                         amount_case{"0x1p3", true, 0, "x1p3"}));
INSTANTIATE_TEST_SUITE_P(At349Characters, AmountReader,
                         testing::Values(amount_case{z349 + "5", true, 0, "5"},
                                         amount_case{"-" + z349 + "5", true, -0.0f, "5"},
                                         amount_case{z348 + "5", true, 5, ""},
                                         amount_case{"1" + z348 + "9", true, inf, "9"},
                                         amount_case{"0." + z346 + "1", true, 0, ""},
                                         amount_case{"0." + z347 + "1", true, 0, "1"},
                                         amount_case{"1e" + z347 + "5", true, 1, "5"},
                                         amount_case{"1" + z348 + "e", true, inf, "e"},
                                         amount_case{z349 + ".5", true, 0, ".5"},
                                         amount_case{z348 + ".5", true, 0, "5"},
                                         amount_case{"1" + z346 + "e+5", true, inf, "5"},
                                         amount_case{"1" + z347 + "e", true, inf, ""},
                                         amount_case{"1" + z347 + "e+5", true, inf, "+5"}));
INSTANTIATE_TEST_SUITE_P(
    RoundsOnceToNearestEven, AmountReader,
    testing::Values(amount_case{"1048576.06250000000000001", true, 1048576.125f, ""},
                    amount_case{"1048576.0625", true, 1048576, ""},
                    amount_case{"1048576.1875", true, 1048576.25f, ""},
                    // one more than 2^24 at the head: no longer exact in a float
                    amount_case{"1677721.7", true, 1677721.75f, ""},
                    amount_case{"1677721.6", true, 1677721.625f, ""},
                    // a quotient of 26 bits whose last one, dropped, breaks the tie
                    amount_case{"16777217.5", true, 16777218, ""},
                    amount_case{"16777219.5", true, 16777220, ""},
                    amount_case{"1e10", true, 1e10f, ""}, amount_case{"1e11", true, 1e11f, ""},
                    // 2^64 + 1: twenty digits, whose value no 64-bit head holds
                    amount_case{"18446744073709551617", true, 18446744073709551617.0f, ""},
                    amount_case{"3e-10", true, 3e-10f, ""}, amount_case{"3e-11", true, 3e-11f, ""},
                    amount_case{"16777217", true, 16777216, ""},
                    amount_case{"16777219", true, 16777220, ""},
                    amount_case{"16777217.000000000000000000000000001", true, 16777218, ""},
                    amount_case{"0.3333333333333333333333333333333333333", true, 1.0f / 3, ""},
                    amount_case{"123456789012345678901234567890", true,
                                123456789012345678901234567890.0f, ""},
                    amount_case{"9.99e-3", true, 9.99e-3f, ""},
                    amount_case{"1.17549435e-38", true, FLT_MIN, ""}));
// Many digits, so the exact conversion scales by every remainder of the
// power of ten by 9: 10^1 to 10^8 on the digits' side, then on the divisor's.
INSTANTIATE_TEST_SUITE_P(
    EveryPowerOfTen, AmountReader,
    testing::Values(amount_case{"1.23456789012345678901e21", true, 1.23456789012345678901e21f, ""},
                    amount_case{"1.23456789012345678901e22", true, 1.23456789012345678901e22f, ""},
                    amount_case{"1.23456789012345678901e23", true, 1.23456789012345678901e23f, ""},
                    amount_case{"1.23456789012345678901e24", true, 1.23456789012345678901e24f, ""},
                    amount_case{"1.23456789012345678901e25", true, 1.23456789012345678901e25f, ""},
                    amount_case{"1.23456789012345678901e26", true, 1.23456789012345678901e26f, ""},
                    amount_case{"1.23456789012345678901e27", true, 1.23456789012345678901e27f, ""},
                    amount_case{"1.23456789012345678901e28", true, 1.23456789012345678901e28f, ""},
                    amount_case{"1.23456789012345678901e12", true, 1.23456789012345678901e12f, ""},
                    amount_case{"1.23456789012345678901e13", true, 1.23456789012345678901e13f, ""},
                    amount_case{"1.23456789012345678901e14", true, 1.23456789012345678901e14f, ""},
                    amount_case{"1.23456789012345678901e15", true, 1.23456789012345678901e15f, ""},
                    amount_case{"1.23456789012345678901e16", true, 1.23456789012345678901e16f, ""},
                    amount_case{"1.23456789012345678901e17", true, 1.23456789012345678901e17f, ""},
                    amount_case{"1.23456789012345678901e18", true, 1.23456789012345678901e18f, ""},
                    amount_case{"1.23456789012345678901e19", true, 1.23456789012345678901e19f,
                                ""}));
INSTANTIATE_TEST_SUITE_P(
    Range, AmountReader,
    testing::Values(
        amount_case{"3.4028235e38", true, FLT_MAX, ""},
        amount_case{"3.4028235677973366e38", true, FLT_MAX, ""},
        amount_case{"3.40282357e38", true, inf, ""}, amount_case{"1e39", true, inf, ""},
        amount_case{"-1e39", true, -inf, ""}, amount_case{"1e-45", true, 0x1p-149f, ""},
        amount_case{"1e-46", true, 0, ""}, amount_case{"-1e-46", true, -0.0f, ""},
        amount_case{half_least, true, 0, ""},
        amount_case{half_least.substr(0, half_least.size() - 4) + "1e-46", true, 0x1p-149f, ""},
        amount_case{"1.0000000000000001e-45", true, 0x1p-149f, ""},
        // halfway between 2^-149 and 2^-148: to the even one
        amount_case{"2.10194769648722560638559437493487419692039291281477365763560"
                    "2425834686624028790902229957282543182373046875e-45",
                    true, 0x1p-148f, ""},
        // 2.5 times the least subnormal and a bit in its lowest place: up
        amount_case{"3.503246327859837058071551842008319525168272280641094435958214332"
                    "3455709667395665654122428878114448025371530093252658843994140625e-45",
                    true, 0x1.8p-148f, ""},
        amount_case{"5.8774717541114375e-39", true, 0x1p-127f, ""}));

// Every decimal exponent from the least subnormal to beyond the largest
// float, for a few kinds of digits: the same value, to the bit, as the C
// library's correctly rounded conversion.
TEST(AmountReaderAgainstTheCLibrary, EveryDecimalExponent) {
  const char *const heads[] = {"1",
                               "5",
                               "9999999",
                               "16777217",
                               "1.5",
                               "3.4028235",
                               "1.23456789012345678901",
                               "7.0064923216240853546"};
  for (const char *head : heads) {
    for (int e = -50; e <= 40; ++e) {
      std::string text = std::string(head) + "e" + std::to_string(e);
      console::input in;
      console::open_text(in, text.data(), text.size());
      float v = 0;
      ASSERT_TRUE(console::read_amount(in, v)) << text;
      float want = std::strtof(text.c_str(), nullptr);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(want))
          << text << ": " << v << " != " << want;
    }
  }
}

} // namespace
