#pragma once

// A fingerprint of a run's end state, for telling whether two runs (two builds, say) ended the
// same: every object's name, activity, layer and world pose and scale, and every enabled rigid
// body's pose and velocities as the simulation holds them, in the world's own order (scenes in
// load order, then the kept scene, each tree depth first). FNV-1a over the values' bits, with
// -0 taken as 0 and every NaN as one NaN, so equal states hash equal on any machine.

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace twindle {

[[nodiscard]] std::uint64_t StateHash(engine::World& world);
// "state hash " and the hash in 16 hexadecimal digits.
[[nodiscard]] std::string StateHashLine(std::uint64_t hash);

}  // namespace twindle
