#pragma once

#include <cstdint>

namespace corvane {

// Names one listener of a signal; zero is no listener. Unique across all signals.
struct ListenerId {
  std::uint64_t value = 0;

  [[nodiscard]] bool IsValid() const { return value != 0; }
  bool operator==(const ListenerId&) const = default;
};

}  // namespace corvane

namespace corvane::detail {

// Thread-safe, never zero.
[[nodiscard]] ListenerId NextListenerId();

}  // namespace corvane::detail
