/*
 * Converts between save date-times and ISO 8601 text. The parser walks the text once, its helpers
 * sharing a position that they move past what they accept, and a failure in one of them abandons
 * the whole parse. Calendar and clock ranges are checked after the text has been read to its end,
 * then the zone offset is applied and the UTC result is checked again. Formatting refuses values
 * outside the same range, so its output parses back to the same millisecond.
 */
#include "saves/date_time.h"

#include <cstddef>
#include <stdexcept>

#include <fmt/core.h>

namespace corvane {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// Reads `count` decimal digits at `position`, moving past them.
[[nodiscard]] std::optional<int> Digits(std::string_view text, std::size_t& position,
                                        std::size_t count) {
  // A failure leaves `position` where it was. Signs and spaces aren't digits, so "+5" is refused
  // as a two-digit field.
  if (position + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const char digit = text[position + index];
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  position += count;
  return value;
}

[[nodiscard]] bool Expect(std::string_view text, std::size_t& position, char expected) {
  if (position >= text.size() || text[position] != expected) return false;
  ++position;
  return true;
}

// The fraction after the seconds' decimal point, in milliseconds.
[[nodiscard]] std::optional<int> Fraction(std::string_view text, std::size_t& position) {
  int value = 0;
  std::size_t digits = 0;
  while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
    // Later digits are stepped over but not added: "1239" gives 123. This also keeps a long
    // fraction from overflowing the int.
    if (digits < 3) value = value * 10 + (text[position] - '0');
    ++digits;
    ++position;
  }
  if (digits == 0) return std::nullopt;
  // Scales short fractions up to milliseconds: "5" means five tenths, so 5 becomes 50 and then
  // 500.
  for (; digits < 3; ++digits)
    value *= 10;
  return value;
}

// The zone's offset east of UTC; none when malformed.
[[nodiscard]] std::optional<minutes> Zone(std::string_view text, std::size_t& position) {
  if (position == text.size()) return minutes(0);
  const char sign = text[position++];
  if (sign == 'Z') return minutes(0);
  if (sign != '+' && sign != '-') return std::nullopt;
  const auto zoneHours = Digits(text, position, 2);
  if (!zoneHours || !Expect(text, position, ':')) return std::nullopt;
  const auto zoneMinutes = Digits(text, position, 2);
  if (!zoneMinutes || *zoneHours > 23 || *zoneMinutes > 59) return std::nullopt;
  const minutes offset = hours(*zoneHours) + minutes(*zoneMinutes);
  return sign == '+' ? offset : -offset;
}

}  // namespace

DateTime ToDateTime(std::chrono::system_clock::time_point time) {
  // Floor rounds towards the past before 1970 too: half a millisecond before the epoch gives -1,
  // where a duration_cast would give 0.
  return floor<milliseconds>(time);
}

std::string FormatIso8601(DateTime value) {
  if (!IsSaveDateTime(value)) {
    throw std::out_of_range(
        fmt::format("Date-time {} ms is outside the years 0001 to 9999", Milliseconds(value)));
  }
  // Flooring keeps the time of day from going negative before 1970: -1 ms falls on day -1 with
  // 86399999 ms left, which is 1969-12-31T23:59:59.999Z.
  const auto day = floor<days>(value);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss<milliseconds> time{value - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     time.subseconds().count());
}

std::optional<DateTime> ParseIso8601(std::string_view text) {
  std::size_t position = 0;
  const auto year = Digits(text, position, 4);
  if (!year || !Expect(text, position, '-')) return std::nullopt;
  const auto month = Digits(text, position, 2);
  if (!month || !Expect(text, position, '-')) return std::nullopt;
  const auto day = Digits(text, position, 2);
  if (!day || !Expect(text, position, 'T')) return std::nullopt;
  const auto hour = Digits(text, position, 2);
  if (!hour || !Expect(text, position, ':')) return std::nullopt;
  const auto minute = Digits(text, position, 2);
  if (!minute || !Expect(text, position, ':')) return std::nullopt;
  const auto second = Digits(text, position, 2);
  if (!second) return std::nullopt;
  int millisecond = 0;
  if (position < text.size() && text[position] == '.') {
    ++position;
    const auto fraction = Fraction(text, position);
    if (!fraction) return std::nullopt;
    millisecond = *fraction;
  }
  const auto offset = Zone(text, position);
  // Leftover characters fail the parse, so a valid date-time followed by a space is refused.
  if (!offset || position != text.size()) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // The date must be valid before it becomes sys_days, which would carry 30 February over into
  // March. A leap second written as 60 is refused.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const DateTime local = std::chrono::sys_days{date} + hours(*hour) + minutes(*minute) +
                         seconds(*second) + milliseconds(millisecond);
  // Zones east of UTC are ahead of it, so the offset is subtracted: 10:00 at +02:00 is 08:00 UTC.
  const DateTime utc = local - *offset;
  // The offset can push a valid local time out of range: 0001-01-01T00:00:00+01:00 falls in the
  // year before 0001.
  if (!IsSaveDateTime(utc)) return std::nullopt;
  return utc;
}

}  // namespace corvane
