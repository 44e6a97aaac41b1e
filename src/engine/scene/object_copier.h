#pragma once

#include <memory>

namespace engine {

class Object;

// A detached copy of `source` and everything below it: names, flags, layers, local poses and
// components with their fields. References to objects or components inside the tree point into
// the copy; references outside it are kept as they are.
[[nodiscard]] std::unique_ptr<Object> CopyObjectTree(const Object& source);

}  // namespace engine
