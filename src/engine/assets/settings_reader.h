#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/json_field_reader.h"

namespace engine {

// Fills a settings object (a plain struct with Visit) from the JSON object in `text`. Throws
// AssetError for malformed files, unknown keys and values of the wrong kind.
void ReadSettings(std::string_view text, std::string_view file, const TemplateLookup& templates,
                  const std::function<void(FieldVisitor&)>& visit);

}  // namespace engine
