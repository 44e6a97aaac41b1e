/*
 * Hands out integer ids for property names and keeps a material's colours as a short list searched
 * by id.
 */
#include "engine/assets/material.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace engine {

int ShaderProperty::ToId(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, int, std::less<>> ids;
  const std::lock_guard lock(mutex);
  if (const auto known = ids.find(name); known != ids.end()) return known->second;
  // Names are never removed, so the map's size plus one is always unused: the first name gets 1,
  // the second 2.
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

int ShaderProperty::MainColor() {
  // Looked up once; later calls skip the lock.
  static const int id = ToId("_Color");
  return id;
}

void Material::SetColor(int propertyId, const glm::vec4& color) {
  // Overwriting in place keeps one entry per id.
  for (auto& [id, value] : colors) {
    if (id != propertyId) continue;
    value = color;
    return;
  }
  colors.emplace_back(propertyId, color);
}

glm::vec4 Material::GetColor(int propertyId) const {
  for (const auto& [id, value] : colors) {
    if (id == propertyId) return value;
  }
  return glm::vec4(1.0f);
}

bool Material::HasColor(int propertyId) const {
  return std::any_of(colors.begin(), colors.end(),
                     [propertyId](const auto& entry) { return entry.first == propertyId; });
}

}  // namespace engine
