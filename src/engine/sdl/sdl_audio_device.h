#pragma once

// Sound through SDL_mixer: music streamed from the clip's bytes, sounds decoded whole into
// chunks and mixed on a fixed set of channels. Main thread only, but for opening; one device at a
// time (SDL_mixer has a single output).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/sdl/sdl_subsystem.h"

// SDL_mixer's own tag names, so that this header need not include it.
struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioDevice final : public IAudioDevice {
 public:
  static constexpr int kChannels = 16;

  // SDL's audio subsystem on its default driver or, when that cannot start, logs a warning and
  // starts the dummy driver, which later audio in this process keeps choosing. Main thread: SDL
  // counts its subsystems and keeps its hints without a lock. Throws SdlError when even the dummy
  // driver cannot start.
  [[nodiscard]] static std::unique_ptr<SdlSubsystem> StartAudio();

  // StartAudio and the output, opened now.
  SdlAudioDevice();
  // Opens the output of the audio subsystem that `startedAudio` (from StartAudio) holds, which
  // must outlive the device. Where there is no output (no sound card), logs a warning and
  // switches the subsystem to SDL's dummy driver, which plays in real time to nowhere. Neither
  // step touches SDL's subsystem counts or hints, so this may run on a worker while the main
  // thread draws, as long as nothing else uses SDL audio meanwhile; without a sound card it takes
  // about a tenth of a second. Throws SdlError when even the dummy driver fails.
  explicit SdlAudioDevice(const SdlSubsystem& startedAudio);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  [[nodiscard]] bool IsMusicPlaying() const override;

  SoundId PlaySound(std::shared_ptr<const AudioClip> clip, SoundParams params) override;
  void StopSound(SoundId id) override;
  [[nodiscard]] bool IsPlaying(SoundId id) const override;

  void SetGroupVolume(AudioGroup group, float volume) override;
  [[nodiscard]] float GroupVolume(AudioGroup group) const override;

  [[nodiscard]] std::string_view DriverName() const override { return driver; }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicDeleter {
    void operator()(_Mix_Music* music) const;
  };
  using ChunkPointer = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  using MusicPointer = std::unique_ptr<_Mix_Music, MusicDeleter>;

  // A chunk resampled to play faster or slower. SDL_mixer borrows the samples; the chunk is
  // declared last so that it goes first.
  struct PitchedChunk {
    int pitchPercent = 100;
    std::vector<std::int16_t> samples;
    ChunkPointer chunk;
  };
  // Null chunk: the clip could not be decoded (and that was logged once).
  struct DecodedSound {
    ChunkPointer chunk;
    std::vector<PitchedChunk> pitched;  // oldest first
  };
  // SDL_mixer streams music from the clip's bytes while it plays, so the clip stays here.
  struct DecodedMusic {
    std::shared_ptr<const AudioClip> clip;
    MusicPointer music;
  };
  struct Channel {
    std::uint32_t generation = 0;
    float volume = 1.0f;  // the sound's own, before the group's
  };

  void OpenOutput();
  [[nodiscard]] Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
  [[nodiscard]] Mix_Chunk* PitchedChunkFor(DecodedSound& sound, int pitchPercent);
  [[nodiscard]] _Mix_Music* MusicFor(const std::shared_ptr<const AudioClip>& clip);
  [[nodiscard]] bool IsChunkPlaying(const Mix_Chunk* chunk) const;
  [[nodiscard]] std::optional<int> FreeChannel() const;
  // The channel still playing what `id` started, if no newer sound took it.
  [[nodiscard]] std::optional<int> ChannelOf(SoundId id) const;
  void ApplyChannelVolume(int channel) const;
  void ApplyMusicVolume() const;

  // Only when the device started the subsystem itself.
  std::unique_ptr<SdlSubsystem> ownAudio;
  std::string driver;
  int outputChannels = 2;
  bool outputIsSigned16 = true;
  std::unordered_map<std::uint64_t, DecodedSound> sounds;
  std::unordered_map<std::uint64_t, DecodedMusic> musics;
  std::array<Channel, kChannels> channels{};
  float musicVolume = 1.0f;
  std::array<float, 2> groupVolumes{1.0f, 1.0f};
};

}  // namespace engine
