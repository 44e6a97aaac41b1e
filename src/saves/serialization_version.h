#pragma once

#include <cstdint>

#include "engine/scene/field_visitor.h"

namespace corvane {

// The settings resource "Settings/SerializationVersion": the version new saves are written with,
// and the oldest version still read (older saves start the player afresh).
struct SerializationVersion {
  static constexpr const char* kResourcePath = "Settings/SerializationVersion";

  std::int32_t currentVersion = 8;
  std::int32_t minimumVersion = 8;

  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("currentVersion", currentVersion);
    visitor.Field("minimumVersion", minimumVersion);
  }
};

}  // namespace corvane
