#pragma once

// A SaveModel straight to the BSON bytes that WriteBsonDocument(SaveModelConverter::Write())
// gives, without the JSON object in between: the same document, written in a fraction of the
// time, for the saves the game writes.

#include <cstddef>
#include <vector>

#include "saves/save_component_types.h"
#include "saves/save_model.h"

namespace corvane {

// Throws SaveFormatError as WriteBsonDocument does.
[[nodiscard]] std::vector<std::byte> WriteSaveModelBson(const SaveModel& model,
                                                        const SaveComponentTypes& types);

}  // namespace corvane
