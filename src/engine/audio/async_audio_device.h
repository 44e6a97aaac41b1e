#pragma once

// An audio device that opens on a worker, so that a slow output (no sound card, a sound server
// that answers late) never holds up the frames. Until it is open it keeps what lasts and drops
// what would only sound late:
//   music (with its volume) and looping sounds start when it opens; so do the group volumes;
//   one-shot sounds are dropped (a zero id, as when no channel is free): a tap heard a tenth of
//   a second after the tap is worse than none, and a burst of them at once worse still.
// Main thread only, but for the opener.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <unordered_map>
#include <vector>

#include "engine/async/executor.h"
#include "engine/audio/audio_device.h"
#include "engine/loop/main_thread_queue.h"

namespace engine {

class AsyncAudioDevice final : public IAudioDevice {
 public:
  // Makes the device, on the executor's thread. `stop` is requested when this device goes away
  // while the opener runs; an opener that can give up early should, returning null.
  using Opener = std::function<std::unique_ptr<IAudioDevice>(std::stop_token stop)>;

  // The opened device comes back through `mainQueue`, which must outlive this device.
  explicit AsyncAudioDevice(MainThreadQueue& mainQueue);
  // Waits for an opener that is running, after asking it to stop; one not yet started never
  // runs. What it made is destroyed here, on this thread.
  ~AsyncAudioDevice() override;
  AsyncAudioDevice(const AsyncAudioDevice&) = delete;
  AsyncAudioDevice& operator=(const AsyncAudioDevice&) = delete;

  // Once, before Adopt. The device takes over in the main-thread queue's first run after the
  // opener returns. An opener that throws leaves the game silent and says so in the log.
  void OpenOn(IExecutor& executor, Opener opener);
  // Takes `device` over now: for one that needs no opening.
  void Adopt(std::unique_ptr<IAudioDevice> device);
  [[nodiscard]] bool IsOpen() const { return device != nullptr; }

  void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  // Before it opens: whether music waits to start.
  [[nodiscard]] bool IsMusicPlaying() const override;

  SoundId PlaySound(std::shared_ptr<const AudioClip> clip, SoundParams params) override;
  void StopSound(SoundId id) override;
  // Before it opens: whether a looping sound waits to start.
  [[nodiscard]] bool IsPlaying(SoundId id) const override;

  void SetGroupVolume(AudioGroup group, float volume) override;
  [[nodiscard]] float GroupVolume(AudioGroup group) const override;

  // "opening" until it is open.
  [[nodiscard]] std::string_view DriverName() const override;

 private:
  // Shared with the opener's task, which may outlive this device when it never got to run.
  struct Opening {
    enum class Stage { Waiting, Running, Done, Cancelled };

    std::mutex mutex;
    std::condition_variable done;
    Stage stage = Stage::Waiting;
    std::stop_source stop;
    std::unique_ptr<IAudioDevice> opened;
    // Main thread only: null once this device is gone.
    AsyncAudioDevice* owner = nullptr;
  };
  struct PendingMusic {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
  };
  struct PendingSound {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    SoundParams params;
  };

  static void RunOpener(const std::shared_ptr<Opening>& opening, const Opener& opener,
                        MainThreadQueue& mainQueue);
  void TakeOpened();
  void Replay();
  // The opened device's id for one this device gave out; itself when it gave it out open.
  [[nodiscard]] SoundId Forwarded(SoundId id) const;

  MainThreadQueue& mainQueue;
  std::shared_ptr<Opening> opening;
  std::unique_ptr<IAudioDevice> device;
  // What was asked before the device opened.
  std::optional<PendingMusic> music;
  std::vector<PendingSound> loopingSounds;
  std::array<float, 2> groupVolumes{1.0f, 1.0f};
  std::uint64_t nextPendingSound = 1;
  // Looping sounds asked for before the device opened, by the ids they were given then.
  std::unordered_map<std::uint64_t, SoundId> startedSounds;
};

}  // namespace engine
