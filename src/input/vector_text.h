#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace twindle {

// The text form of a screen position or a vector in log lines: "(10.00, -2.50)".
[[nodiscard]] std::string VectorText(glm::vec2 value);

}  // namespace twindle
