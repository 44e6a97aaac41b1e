/*
 * Checks the start time of a process as read from a status line and as reported for the running
 * test process. Table cases join a head holding the command name to a tail of numeric fields, and
 * ParseStartTicks must give the ticks or nothing. The remaining tests ask about this very process,
 * whose true age is unknown, so they check bounds and order instead of exact values.
 */
#include "engine/os/process_start.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using engine::ParseStartTicks;

// The fields of a real line after the command name, with 304865 as the start time.
constexpr std::string_view kAfterName =
    " R 22461 22461 32449 0 -1 4194304 101 0 0 0 0 0 0 0 20 0 1 0 304865 3133440 386 "
    "18446744073709551615 94148738633728 0 0 0 0 17 10 0 0\n";

struct StatCase {
  std::string_view name;
  std::string_view before;
  std::string_view after;
  std::optional<std::uint64_t> ticks;
};

// The tail begins at field 3, so field 22 is its twentieth value. A name may itself hold spaces
// and parentheses, so it ends at the last closing one: cut at the first, "22467 (a) R 1 2 (b))"
// would push four extra words in front and yield 20 instead of 304865.
const StatCase kStatCases[] = {
    {"plain_name", "22467 (cat)", kAfterName, 304865},
    {"name_with_spaces", "22467 (Web Content)", kAfterName, 304865},
    {"name_with_parentheses", "22467 (a) R 1 2 (b))", kAfterName, 304865},
    {"no_trailing_newline", "1 (x)", " S 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 42", 42},
    {"ends_before_the_start_time", "1 (x)", " S 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0", {}},
    {"no_command_name", "1 x", kAfterName, {}},
    {"empty", "", "", {}},
    {"start_time_not_a_number", "1 (x)", " S 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 4x2 0", {}},
    {"start_time_negative", "1 (x)", " S 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 -42 0", {}},
};

class ParseStartTicksTest : public testing::TestWithParam<StatCase> {};

TEST_P(ParseStartTicksTest, ReadsField22AfterTheCommandName) {
  const StatCase& test = GetParam();
  const std::string line = std::string(test.before) + std::string(test.after);
  EXPECT_EQ(ParseStartTicks(line), test.ticks) << line;
}

INSTANTIATE_TEST_SUITE_P(Lines, ParseStartTicksTest, testing::ValuesIn(kStatCases),
                         support::CaseName());

TEST(ProcessStartTest, ThisProcessStartedAPlausibleTimeAgo) {
  const std::optional<std::chrono::nanoseconds> first = engine::TimeSinceProcessStart();
  const std::optional<std::chrono::nanoseconds> second = engine::TimeSinceProcessStart();

  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_GE(first->count(), 0);
  // A bound no test run comes near; it catches a start read in the wrong unit or clock.
  EXPECT_LT(*first, std::chrono::hours(1));
  // The process only gets older between the two calls, so the later answer may not be smaller.
  EXPECT_GE(*second, *first);
}

TEST(ProcessStartTest, TheStartIsOnTheSteadyClockBeforeNow) {
  const auto before = std::chrono::steady_clock::now();
  const auto start = engine::ProcessStartTime();

  EXPECT_LE(start, before);
  EXPECT_GT(start, before - std::chrono::hours(1));
}

}  // namespace
