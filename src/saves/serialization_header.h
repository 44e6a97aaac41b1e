#pragma once

#include <cstdint>

#include "saves/date_time.h"

namespace corvane {

// When a save was built and with which serialization version.
struct SerializationHeader {
  // `version`: the current serialization version when the save is built now.
  SerializationHeader(DateTime saveTimestamp, std::int32_t version)
      : saveTimestamp(saveTimestamp), version(version) {}

  DateTime saveTimestamp;
  std::int32_t version;
};

}  // namespace corvane
