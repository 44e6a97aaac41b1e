#pragma once

// The save's object model (nlohmann's ordered JSON) has no date-time kind. A date-time is held
// in it as one tagged form, {"$date": <milliseconds since 1970, UTC>}, which the BSON writer
// turns into a BSON UTC date-time (type 0x09) and the BSON reader makes from one, so that a save
// read and written again keeps its date-times as date-times.

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "saves/date_time.h"

namespace corvane {

inline constexpr std::string_view kDateTimeTag = "$date";

[[nodiscard]] nlohmann::ordered_json TaggedDateTime(DateTime value);
[[nodiscard]] nlohmann::ordered_json TaggedDateTime(std::int64_t milliseconds);

// True for an object whose one member is "$date", whatever that member holds.
[[nodiscard]] bool IsTaggedDateTime(const nlohmann::ordered_json& value);

// The milliseconds of a tagged date-time. Throws SaveFormatError when its "$date" is not an
// integer.
[[nodiscard]] std::int64_t TaggedMilliseconds(const nlohmann::ordered_json& value);

}  // namespace corvane
