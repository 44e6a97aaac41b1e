#pragma once

// The save's JSON object as people read and edit it, in the relaxed extended JSON of the BSON
// world: date-times as {"$date": "2026-12-20T10:11:12.345Z"} (or {"$date": {"$numberLong":
// "<ms>"}} outside the years 0001 to 9999), and doubles that JSON cannot spell as
// {"$numberDouble": "NaN"}, "Infinity" or "-Infinity".

#include <nlohmann/json_fwd.hpp>

namespace corvane {

[[nodiscard]] nlohmann::ordered_json ToExtendedJson(const nlohmann::ordered_json& json);

// Takes the forms above back, and also {"$date": <ms>}, {"$numberLong": "<n>"} and
// {"$numberInt": "<n>"}. Throws SaveFormatError, naming the JSON pointer, for a malformed one.
[[nodiscard]] nlohmann::ordered_json FromExtendedJson(const nlohmann::ordered_json& json);

}  // namespace corvane
