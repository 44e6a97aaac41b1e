/*
 * Checks conversion between DateTime, milliseconds and ISO 8601 text over the years 1 to 9999. The
 * first tests cover formatting, its limits and readings of the system clock; a table of cases then
 * drives the parser. The two directions fail differently: formatting a date out of range throws,
 * while parsing a bad text gives an empty optional.
 */
#include "saves/date_time.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using corvane::DateTime;
using corvane::DateTimeFromMilliseconds;

TEST(DateTimeTest, TheYearsOneToNineThousandNineHundredNinetyNineRoundTripAsText) {
  // Milliseconds count from the start of 1970, so the dates before it are negative.
  EXPECT_EQ(corvane::Milliseconds(corvane::kMinDateTime), -62'135'596'800'000);
  EXPECT_EQ(corvane::Milliseconds(corvane::kMaxDateTime), 253'402'300'799'999);
  EXPECT_EQ(corvane::FormatIso8601(corvane::kMinDateTime), "0001-01-01T00:00:00.000Z");
  EXPECT_EQ(corvane::FormatIso8601(corvane::kMaxDateTime), "9999-12-31T23:59:59.999Z");
  for (const DateTime value :
       {corvane::kMinDateTime, corvane::kMaxDateTime, DateTimeFromMilliseconds(0),
        DateTimeFromMilliseconds(-1), DateTimeFromMilliseconds(1'798'279'872'345)}) {
    EXPECT_EQ(corvane::ParseIso8601(corvane::FormatIso8601(value)), value);
  }
  // One millisecond before 1970 belongs to the previous day, at .999. Splitting off the time has
  // to round down; cutting toward zero would leave a negative time of day.
  EXPECT_EQ(corvane::FormatIso8601(DateTimeFromMilliseconds(-1)), "1969-12-31T23:59:59.999Z");
}

TEST(DateTimeTest, ASystemClockReadingLosesOnlyItsSubMilliseconds) {
  // 1.999999 ms becomes 1: the rest is dropped, not rounded.
  const auto reading = std::chrono::system_clock::time_point(std::chrono::nanoseconds(1'999'999));
  EXPECT_EQ(corvane::Milliseconds(corvane::ToDateTime(reading)), 1);
  // Rounding goes down on this side of 1970 too, so -1 ns gives -1 ms; a plain duration_cast would
  // give 0.
  const auto before = std::chrono::system_clock::time_point(std::chrono::nanoseconds(-1));
  EXPECT_EQ(corvane::Milliseconds(corvane::ToDateTime(before)), -1);
}

TEST(DateTimeTest, DatesOutsideTheSaveRangeAreNotFormatted) {
  EXPECT_THROW((void)corvane::FormatIso8601(corvane::kMinDateTime - std::chrono::milliseconds(1)),
               std::out_of_range);
  EXPECT_THROW((void)corvane::FormatIso8601(corvane::kMaxDateTime + std::chrono::milliseconds(1)),
               std::out_of_range);
}

struct ParseCase {
  std::string_view name;
  std::string_view text;
  // Empty where the text must be refused.
  std::optional<std::int64_t> milliseconds;
};

class ParseIso8601Test : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseIso8601Test, ReadsTheFormsSavesUse) {
  const ParseCase& testCase = GetParam();
  const std::optional<DateTime> parsed = corvane::ParseIso8601(testCase.text);
  if (!testCase.milliseconds) {
    EXPECT_EQ(parsed, std::nullopt);
    return;
  }
  // Stops the test here, before an empty optional is dereferenced.
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(corvane::Milliseconds(*parsed), *testCase.milliseconds);
}

constexpr std::int64_t kDecember20 = 1'797'761'472'345;  // 2026-12-20T10:11:12.345Z

// An offset is subtracted to get UTC: 12:41 at +02:30 and 05:11 at -05:00 are both 10:11. The
// fraction is read as a decimal, so ".3" is 300 ms, 45 less than 345, and digits past the third
// are cut, not rounded. "OffsetPastTheMinimum" is well formed, but its UTC time lies a minute
// before the minimum. February 29 exists in 2024 and not in 2026.
const ParseCase kParseCases[] = {
    {"Utc", "2026-12-20T10:11:12.345Z", kDecember20},
    {"NoZoneIsUtc", "2026-12-20T10:11:12.345", kDecember20},
    {"TicksAreCutToMilliseconds", "2026-12-20T10:11:12.3459999Z", kDecember20},
    {"ShortFraction", "2026-12-20T10:11:12.3Z", kDecember20 - 45},
    {"NoFraction", "2026-12-20T10:11:12Z", kDecember20 - 345},
    {"EastOffset", "2026-12-20T12:41:12.345+02:30", kDecember20},
    {"WestOffset", "2026-12-20T05:11:12.345-05:00", kDecember20},
    {"LeapDay", "2024-02-29T00:00:00Z", 1'709'164'800'000},
    {"Minimum", "0001-01-01T00:00:00Z", -62'135'596'800'000},
    {"OffsetPastTheMinimum", "0001-01-01T00:00:00+00:01", std::nullopt},
    {"YearZero", "0000-12-31T23:59:59Z", std::nullopt},
    {"NoLeapDay", "2026-02-29T00:00:00Z", std::nullopt},
    {"Month13", "2026-13-01T00:00:00Z", std::nullopt},
    {"Hour24", "2026-12-20T24:00:00Z", std::nullopt},
    {"Second60", "2026-12-20T10:11:60Z", std::nullopt},
    {"SpaceSeparator", "2026-12-20 10:11:12Z", std::nullopt},
    {"EmptyFraction", "2026-12-20T10:11:12.Z", std::nullopt},
    {"TrailingText", "2026-12-20T10:11:12Zx", std::nullopt},
    {"ShortOffset", "2026-12-20T10:11:12+02", std::nullopt},
    {"DateOnly", "2026-12-20", std::nullopt},
    {"Empty", "", std::nullopt},
    {"SignedYear", "+2026-12-20T10:11:12Z", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseIso8601Test, testing::ValuesIn(kParseCases),
                         support::CaseName());

}  // namespace
