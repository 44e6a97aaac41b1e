/*
 * Formats both components with two decimals, rounding any further digits.
 */
#include "input/vector_text.h"

#include <fmt/core.h>

namespace twindle {

std::string VectorText(glm::vec2 value) {
  return fmt::format("({:.2f}, {:.2f})", value.x, value.y);
}

}  // namespace twindle
