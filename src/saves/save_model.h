#pragma once

// A save in memory: its header and one component per component class, in the order of the
// owners' registration. Immutable once built, so a worker thread can convert it.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "di/type_name.h"
#include "saves/save_component_injector.h"
#include "saves/save_meta.h"
#include "saves/serialization_header.h"

namespace corvane {

class SaveModel {
 public:
  // Throws std::logic_error ("Save has two components of type <type>") when two components are
  // of one class.
  SaveModel(SerializationHeader header, SaveComponents components,
            std::shared_ptr<const SaveMeta<>> meta = nullptr);

  [[nodiscard]] const SerializationHeader& Header() const { return header; }
  [[nodiscard]] const SaveComponents& Components() const { return components; }
  // Never written to the file; empty in this game.
  [[nodiscard]] const std::shared_ptr<const SaveMeta<>>& Meta() const { return meta; }

  [[nodiscard]] DateTime TimeStamp() const { return header.saveTimestamp; }
  [[nodiscard]] bool CameFromNewBuild(std::int32_t currentVersion) const {
    return header.version > currentVersion;
  }

  // Throws std::out_of_range ("Save has no component of type <type>") when there is none.
  template <typename T>
  [[nodiscard]] const T& Get() const {
    for (const auto& component : components) {
      if (const auto* typed = dynamic_cast<const T*>(component.get())) return *typed;
    }
    throw std::out_of_range("Save has no component of type " + std::string(TypeName<T>()));
  }

 private:
  SerializationHeader header;
  SaveComponents components;
  std::shared_ptr<const SaveMeta<>> meta;
};

}  // namespace corvane
