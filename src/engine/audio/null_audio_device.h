#pragma once

// The headless audio device: plays nothing and remembers what it was asked to play, so tests
// and bots can check sounds without a sound card.

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class NullAudioDevice final : public IAudioDevice {
 public:
  struct Played {
    std::string clip;
    AudioGroup group = AudioGroup::Sound;
    SoundParams params;
  };

  void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  [[nodiscard]] bool IsMusicPlaying() const override { return musicPlaying; }

  SoundId PlaySound(std::shared_ptr<const AudioClip> clip, SoundParams params) override;
  void StopSound(SoundId id) override;
  // Nothing is heard, so a one-shot sound ends at once; a looping one plays until stopped.
  [[nodiscard]] bool IsPlaying(SoundId id) const override;

  void SetGroupVolume(AudioGroup group, float volume) override;
  [[nodiscard]] float GroupVolume(AudioGroup group) const override;

  [[nodiscard]] std::string_view DriverName() const override { return "none"; }

  // Music and sounds in the order they were started.
  [[nodiscard]] const std::vector<Played>& History() const { return history; }
  [[nodiscard]] float MusicVolume() const { return musicVolume; }

 private:
  std::vector<Played> history;
  bool musicPlaying = false;
  float musicVolume = 1.0f;
  std::array<float, 2> groupVolumes{1.0f, 1.0f};
  std::uint64_t nextSound = 1;
  std::vector<std::uint64_t> playing;
};

}  // namespace engine
