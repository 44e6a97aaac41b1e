#pragma once

// Save components to and from the save's JSON object model, through their Visit.

#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "saves/save_fields.h"

namespace corvane {

using SaveVisit = std::function<void(SaveFieldVisitor&)>;

// The members the visit lists, as a JSON object: date-times tagged (date_time_json.h),
// enumerations by name, empty optionals left out. Writing does not change what it visits.
[[nodiscard]] nlohmann::ordered_json WriteSaveFields(const SaveVisit& visit);

// Fills the members the visit lists from `object`. A member that is missing or null keeps its
// value, one the visit does not list is ignored. A member of the wrong kind, an integer out of
// its member's range, an unknown enumeration name or a "$type" inside a struct (no member of a
// save component is polymorphic) throws SaveFormatError naming `context` and the member's JSON
// pointer.
void ReadSaveFields(const nlohmann::ordered_json& object, std::string_view context,
                    const SaveVisit& visit);

}  // namespace corvane
