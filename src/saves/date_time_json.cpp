/*
 * Builds, recognises and unpacks the one-member JSON object that stands for a date-time.
 * IsTaggedDateTime has to hold before TaggedMilliseconds is called, since the latter takes the
 * first member without looking at its key.
 */
#include "saves/date_time_json.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "saves/save_format_error.h"

namespace corvane {

nlohmann::ordered_json TaggedDateTime(DateTime value) {
  return TaggedDateTime(Milliseconds(value));
}

nlohmann::ordered_json TaggedDateTime(std::int64_t milliseconds) {
  nlohmann::ordered_json tagged = nlohmann::ordered_json::object();
  tagged[std::string(kDateTimeTag)] = milliseconds;
  return tagged;
}

bool IsTaggedDateTime(const nlohmann::ordered_json& value) {
  // The size is tested first because begin() of an empty object must not be dereferenced.
  return value.is_object() && value.size() == 1 && value.begin().key() == kDateTimeTag;
}

std::int64_t TaggedMilliseconds(const nlohmann::ordered_json& value) {
  const nlohmann::ordered_json& milliseconds = value.begin().value();
  // The library counts unsigned numbers as integers too.
  if (milliseconds.is_number_unsigned()) {
    const auto count = milliseconds.get<std::uint64_t>();
    // A count above 9223372036854775807 doesn't fit the signed result, so it falls through to the
    // throw.
    if (count <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(count);
    }
  } else if (milliseconds.is_number_integer()) {
    return milliseconds.get<std::int64_t>();
  }
  throw SaveFormatError("A date-time's \"$date\" is not a 64-bit count of milliseconds");
}

}  // namespace corvane
