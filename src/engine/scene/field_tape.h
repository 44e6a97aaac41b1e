#pragma once

// Copies fields between two components of one type: Record runs the source's Visit and keeps
// every value in visiting order; Play runs the copy's Visit and hands the values back in the
// same order. References are handed over with their slot so that they can point into a copy.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/field_visitor.h"

namespace engine {

class Component;

class FieldTape {
 public:
  // Gets each reference's slot in the target and the value recorded from the source. Field
  // visitors write references in place, so the slot may also be written later, once what it is
  // to point to exists.
  using PlaceReference = std::function<void(Handle& slot, Handle recorded)>;

  // The recorder only reads, but Visit is one method for reading and writing.
  void Record(Component& source);
  // Throws std::logic_error when the copy's Visit asks for other fields than the source's did.
  void Play(Component& target, const PlaceReference& placeReference) const;

  [[nodiscard]] bool IsEmpty() const { return values.empty(); }

  using Value =
      std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, glm::vec2,
                   glm::vec3, glm::vec4, glm::quat, Handle, TemplateRef, std::size_t>;

 private:
  std::vector<Value> values;
};

}  // namespace engine
