#pragma once

// Template and scene files into detached object trees. A node is
//   { "name": "Header", "active": true, "layer": 0, "position": [0, 0, 0],
//     "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Text", "enabled": true, "fontSize": 48 } ],
//     "children": [ ... ] }
// with every key optional. "rotation" is Euler angles in degrees, turning about x, then y, then
// z, or a quaternion [x, y, z, w]. A template file is one node; a scene file is { "objects":
// [nodes] }. References between objects are paths relative to the object holding the component
// ("Header/ LevelText", "..", ".") or from the top of the file ("/GameWindow/Header"); they are
// resolved after the whole file is read. Errors are AssetErrors naming the file and the JSON
// pointer.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/json_field_reader.h"

namespace engine {

class Object;

[[nodiscard]] std::unique_ptr<Object> ReadTemplateTree(std::string_view text, std::string_view file,
                                                       const TemplateLookup& templates);
[[nodiscard]] std::vector<std::unique_ptr<Object>> ReadSceneTrees(std::string_view text,
                                                                  std::string_view file,
                                                                  const TemplateLookup& templates);

}  // namespace engine
