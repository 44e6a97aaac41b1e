/*
 * Checks a number type for currency amounts: a wrapper around a double with a short text form,
 * plain arithmetic, and its own rules for order, equality and hashing. The text form is driven by
 * tables of value and expected string. The comparison tests centre on not-a-number, which a plain
 * double treats as unequal to itself but which here has a fixed place, so that amounts can be
 * sorted and used as keys.
 */
#include "wallet/amount.h"

#include <any>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

namespace {

using corvane::Amount;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
  double value;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. It makes a failing case print readably.
void PrintTo(const TextCase& textCase, std::ostream* out) {
  *out << textCase.value << " as \"" << textCase.text << "\"";
}

class AmountTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(AmountTextTest, PrintsTheSuffixedFormCountersShow) {
  EXPECT_EQ(Amount(GetParam().value).ToString(), GetParam().text);
}

// Below 1000 the fraction is cut off, so 999.9 gives 999; above, two decimals are rounded, so
// 999'499 gives 999.50k. The next suffix takes over from 999'500, shown as 1.00M and not as
// 999.50k. At 1e48 the suffixes have run out and the text is Infinity.
INSTANTIATE_TEST_SUITE_P(Examples, AmountTextTest,
                         testing::Values(TextCase{0, "0"}, TextCase{999.9, "999"},
                                         TextCase{1000, "1.00k"}, TextCase{1234, "1.23k"},
                                         TextCase{999'499, "999.50k"}, TextCase{999'500, "1.00M"},
                                         TextCase{1'500'000, "1.50M"},
                                         TextCase{123'456'789, "123.46M"}, TextCase{1e45, "1.00Gg"},
                                         TextCase{1e48, "Infinity"}));

// The rounding works on the double as stored: 2675/1000·100 lands on a half and goes to the
// even neighbour, so does 12345/1000·100 (which is 1234.5 as a double).
INSTANTIATE_TEST_SUITE_P(RoundingEdges, AmountTextTest,
                         testing::Values(TextCase{999.999, "999"}, TextCase{999'600, "1.00M"},
                                         TextCase{2'675, "2.68k"}, TextCase{12'345, "12.34k"},
                                         TextCase{9.99e47, "999.00Gg"}, TextCase{5e48, "Infinity"},
                                         TextCase{kInfinity, "Infinity"}));

// Below 1000 the whole number toward zero, with no suffix however large a negative is.
INSTANTIATE_TEST_SUITE_P(WholeNumbers, AmountTextTest,
                         testing::Values(TextCase{-0.9, "0"}, TextCase{-5000, "-5000"},
                                         TextCase{-1e6, "-1000000"},
                                         TextCase{-2147483648.0, "-2147483648"},
                                         TextCase{-3e9, "-2147483648"},
                                         TextCase{-kInfinity, "-2147483648"}, TextCase{kNan, "0"}));

TEST(AmountTest, ArithmeticIsPlainDoubleArithmetic) {
  // Whole numbers convert to an amount implicitly, and an amount converts back to a double further
  // down.
  const Amount ten = 10;
  EXPECT_EQ((ten + 5).Value(), 15.0);
  EXPECT_EQ((ten - Amount(25)).Value(), -15.0);
  EXPECT_EQ((ten * 2.5).Value(), 25.0);
  EXPECT_EQ((ten / 4).Value(), 2.5);
  // Dividing by zero does not throw but follows floating-point rules: 10/0 is infinity and 0/0 is
  // not a number.
  EXPECT_EQ((ten / 0).Value(), kInfinity);
  EXPECT_TRUE(std::isnan((Amount(0) / 0).Value()));
  const double asDouble = ten;
  EXPECT_EQ(asDouble, 10.0);
}

TEST(AmountTest, ComparesInATotalOrderWithNotANumberLowest) {
  const Amount nan = kNan;
  EXPECT_EQ(Amount(1).CompareTo(Amount(2)), -1);
  EXPECT_EQ(Amount(2).CompareTo(Amount(1)), 1);
  EXPECT_EQ(Amount(2).CompareTo(Amount(2)), 0);
  EXPECT_EQ(nan.CompareTo(nan), 0);
  // Not-a-number sorts below even negative infinity, and equal to itself.
  EXPECT_EQ(nan.CompareTo(Amount(-kInfinity)), -1);
  EXPECT_EQ(Amount(-kInfinity).CompareTo(nan), 1);
  EXPECT_TRUE(Amount(5) >= Amount(5));
  EXPECT_TRUE(Amount(5) >= nan);
  EXPECT_FALSE(nan >= Amount(5));
  // True here but false for plain doubles: the operators follow CompareTo.
  EXPECT_TRUE(nan >= nan);
  EXPECT_TRUE(Amount(1) < 2);
}

TEST(AmountTest, ComparesWithAnObjectOnlyWhenItIsAnAmount) {
  // An empty object sorts below an amount, while one holding another type, even a double, is an
  // error.
  EXPECT_EQ(Amount(3).CompareTo(std::any()), 1);
  EXPECT_EQ(Amount(3).CompareTo(std::any(Amount(4))), -1);
  try {
    (void)Amount(3).CompareTo(std::any(3.0));
    FAIL() << "compared with a double";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Object must be of type Amount");
  }
}

TEST(AmountTest, EqualsAndHashAgreeNotANumberIncluded) {
  // Negating changes the sign bit of a not-a-number, so equality and hash must not depend on its
  // exact bits.
  EXPECT_TRUE(Amount(kNan).Equals(Amount(-kNan)));
  EXPECT_TRUE(Amount(kNan) == Amount(kNan));
  EXPECT_FALSE(Amount(1).Equals(Amount(2)));
  EXPECT_TRUE(Amount(7).Equals(std::any(Amount(7))));
  EXPECT_FALSE(Amount(7).Equals(std::any(7.0)));
  EXPECT_FALSE(Amount(7).Equals(std::any()));
  EXPECT_EQ(Amount(kNan).Hash(), Amount(-kNan).Hash());
  // The two zeros compare equal but differ in their bits, so they too need one common hash.
  EXPECT_EQ(Amount(0.0).Hash(), Amount(-0.0).Hash());
  // Four insertions leave two entries, 1 and not-a-number. With the equality of plain doubles both
  // not-a-numbers would stay, making three.
  const std::unordered_set<Amount> amounts{Amount(1), Amount(kNan), Amount(kNan), Amount(1.0)};
  EXPECT_EQ(amounts.size(), 2u);
}

}  // namespace
