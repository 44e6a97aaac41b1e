#pragma once

// Small helpers over engine types that many modules want.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/random/random.h"
#include "engine/scene/object.h"

namespace corvane {

// The object's T, adding one when it has none.
template <typename T>
T& AddOrGetComponent(engine::Object& object) {
  if (T* existing = object.GetComponent<T>()) return *existing;
  return object.AddComponent<T>();
}

// A uniformly drawn element, or null for an empty list (which draws nothing from `random`).
// A span of const elements gives a pointer to const.
template <typename T, std::size_t Extent>
[[nodiscard]] T* RandomElement(std::span<T, Extent> list, engine::RandomStream& random) {
  if (list.empty()) return nullptr;
  const auto index = random.Range(0, static_cast<std::int64_t>(list.size()));
  return &list[static_cast<std::size_t>(index)];
}

}  // namespace corvane
