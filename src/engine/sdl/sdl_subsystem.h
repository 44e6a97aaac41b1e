#pragma once

// One SDL subsystem (video, audio...) held open for the lifetime of the object. SDL counts
// initialisations, so several holders of the same subsystem are fine.

#include <cstdint>

namespace engine {

class SdlSubsystem {
 public:
  // `flags` as SDL_InitSubSystem takes them; throws SdlError on failure.
  explicit SdlSubsystem(std::uint32_t flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

 private:
  std::uint32_t flags;
};

}  // namespace engine
