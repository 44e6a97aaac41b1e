#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace corvane {

// Something in the world a window follows.
class IFolowee {
 public:
  virtual ~IFolowee() = default;
  // World position to follow; none once there is nothing to follow.
  [[nodiscard]] virtual std::optional<glm::vec3> Anchor() const = 0;
};

}  // namespace corvane
