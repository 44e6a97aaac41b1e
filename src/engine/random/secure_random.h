#pragma once

// Unpredictable bytes from the system's secure generator, for identifiers, keys and IVs. The
// seeded streams in random.h are for gameplay and must never stand in for these.

#include <cstddef>
#include <span>

namespace engine {

// Fills all of `out`; throws std::runtime_error("Cannot draw secure random bytes") when the
// generator fails, leaving `out` in an unspecified state.
void SecureRandomBytes(std::span<std::byte> out);

}  // namespace engine
