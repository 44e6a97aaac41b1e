/*
 * Parses the text, lets `visit` pull fields through a reader, then calls Finish, which must follow
 * the visit because only then are all wanted fields known.
 */
#include "engine/assets/settings_reader.h"

#include "engine/scene/json_asset.h"

namespace engine {

void ReadSettings(std::string_view text, std::string_view file, const TemplateLookup& templates,
                  const std::function<void(FieldVisitor&)>& visit) {
  const nlohmann::json json = ParseJsonAsset(text, file);
  JsonFieldReader reader(json, "", {file, &templates, nullptr, nullptr});
  visit(reader);
  reader.Finish();
}

}  // namespace engine
