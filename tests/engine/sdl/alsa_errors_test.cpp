#include "engine/sdl/alsa_errors.h"

#include <optional>
#include <string>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/sdl/sdl_subsystem.h"

namespace {

// ALSA's snd_pcm_open; 0 is SND_PCM_STREAM_PLAYBACK.
using OpenPcm = int (*)(void** pcm, const char* name, int stream, int mode);

// What ALSA writes to stderr itself when `device` cannot be opened; nothing without ALSA.
std::optional<std::string> WhatAlsaWritesOpening(const char* device) {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  auto* open = reinterpret_cast<OpenPcm>(dlsym(library, "snd_pcm_open"));
  if (open == nullptr) return std::nullopt;
  testing::internal::CaptureStderr();
  void* pcm = nullptr;
  const int result = open(&pcm, device, 0, 0);
  std::string written = testing::internal::GetCapturedStderr();
  dlclose(library);
  if (result >= 0) return "the device opened";
  return written;
}

// A device name ALSA does not know makes it write a line on any machine, with a sound card or
// without.
TEST(AlsaErrorsTest, StartingSdlAudioKeepsAlsasOwnLinesOffTheConsole) {
  // The test environment picks SDL's dummy driver: starting audio is enough, no device needed.
  const engine::SdlSubsystem audio(SDL_INIT_AUDIO);

  const std::optional<std::string> written = WhatAlsaWritesOpening("twindle-no-such-device");
  if (!written) GTEST_SKIP() << "ALSA is not installed";
  EXPECT_EQ(*written, "");
}

}  // namespace
