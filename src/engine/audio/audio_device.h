#pragma once

// Where sounds and music are played: SDL_mixer in the window, a recorder headless and in tests.
// One music stream plays at a time; sounds play on channels of their own, mixed over it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/assets/audio_clip.h"

namespace engine {

struct SoundId {
  std::uint64_t value = 0;
  bool operator==(const SoundId&) const = default;
};

enum class AudioGroup { Music, Sound };

struct SoundParams {
  float volume = 1.0f;  // 0..1
  // Playback speed, and with it pitch; 1 plays the clip as recorded.
  float pitch = 1.0f;
  bool loop = false;
};

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;

  // Replaces whatever music plays. A clip the device cannot decode is logged and skipped.
  virtual void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  [[nodiscard]] virtual bool IsMusicPlaying() const = 0;

  // A zero id when the sound could not start (no free channel, undecodable clip).
  virtual SoundId PlaySound(std::shared_ptr<const AudioClip> clip, SoundParams params) = 0;
  virtual void StopSound(SoundId id) = 0;
  [[nodiscard]] virtual bool IsPlaying(SoundId id) const = 0;

  // Multiplies every volume of the group (the mixer's "music" and "sound" levels), 0..1.
  virtual void SetGroupVolume(AudioGroup group, float volume) = 0;
  [[nodiscard]] virtual float GroupVolume(AudioGroup group) const = 0;

  // "pulseaudio", "dummy", "none"...
  [[nodiscard]] virtual std::string_view DriverName() const = 0;
};

}  // namespace engine
