/*
 * Stands in for an audio device while a worker opens the real one, then forwards calls to it.
 * OpenOn posts RunOpener to the executor; RunOpener leaves its result in the shared Opening and
 * posts a callback to the main-thread queue, which goes through TakeOpened and Adopt to Replay.
 * The playback methods branch on `device`: while it is null they edit the pending music, sounds
 * and volumes, afterwards they pass the call on. Opening's mutex guards its stage and the opened
 * device, while `owner` and the pending state belong to the main thread.
 */
#include "engine/audio/async_audio_device.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/audio/null_audio_device.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// Marks the ids of looping sounds asked for before the device opened, so that they never meet
// the ids the opened device gives out.
constexpr std::uint64_t kPendingSoundBit = std::uint64_t{1} << 63;

// As the devices keep volumes: 0..1, and 0 for what is not a number.
float Clamp01(float value) {
  // NaN fails the comparison and so takes the 0 branch; std::min alone would hand it back.
  return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

// Music is 0 and Sound is 1, the two slots of groupVolumes; another group would need a larger
// array.
std::size_t Index(AudioGroup group) {
  return static_cast<std::size_t>(group);
}

bool IsPendingId(SoundId id) {
  return (id.value & kPendingSoundBit) != 0;
}

}  // namespace

AsyncAudioDevice::AsyncAudioDevice(MainThreadQueue& mainQueue)
    : mainQueue(mainQueue), opening(std::make_shared<Opening>()) {
  opening->owner = this;
}

AsyncAudioDevice::~AsyncAudioDevice() {
  // Cleared first, so that a callback still waiting in the main-thread queue finds no owner and
  // does nothing.
  opening->owner = nullptr;
  std::unique_lock lock(opening->mutex);
  // Covers both a task that has not begun and a device on which OpenOn was never called. Waiting
  // for Done would hang in the second case; in the first, RunOpener sees Cancelled and returns.
  if (opening->stage == Opening::Stage::Waiting) {
    opening->stage = Opening::Stage::Cancelled;
    return;
  }
  opening->stop.request_stop();
  // RunOpener uses the main queue by reference until just before Done, so leaving earlier could
  // let the queue die under it.
  opening->done.wait(lock, [this] { return opening->stage == Opening::Stage::Done; });
  // Null when TakeOpened has already claimed the device. Otherwise it is destroyed after the
  // unlock, so its destructor runs without the mutex held.
  std::unique_ptr<IAudioDevice> unclaimed = std::move(opening->opened);
  lock.unlock();
}

void AsyncAudioDevice::OpenOn(IExecutor& executor, Opener opener) {
  // The task shares ownership of Opening but never holds `this`, so it may run after this device
  // is gone.
  executor.Post([opening = opening, opener = std::move(opener), &queue = mainQueue] {
    RunOpener(opening, opener, queue);
  });
}

void AsyncAudioDevice::RunOpener(const std::shared_ptr<Opening>& opening, const Opener& opener,
                                 MainThreadQueue& mainQueue) {
  std::stop_token stop;
  {
    const std::lock_guard lock(opening->mutex);
    // Checked and changed under one lock, so the destructor either cancels the task before it
    // starts or sees Running and waits for it.
    if (opening->stage != Opening::Stage::Waiting) return;
    opening->stage = Opening::Stage::Running;
    stop = opening->stop.get_token();
  }
  std::unique_ptr<IAudioDevice> opened;
  try {
    // Called without the mutex, which the destructor needs in order to request the stop.
    opened = opener(stop);
  } catch (const std::exception& error) {
    log::Warning("No sound: {}", error.what());
  } catch (...) {
    // Whatever it was, the device must reach Done, or its owner would wait for ever.
    log::Warning("No sound: the audio device could not be opened");
  }
  // Covers an opener that threw as well as one that returned null, so the main thread receives a
  // device either way.
  if (opened == nullptr) opened = std::make_unique<NullAudioDevice>();
  {
    // Stored before the callback is posted, so that TakeOpened finds it however soon the queue
    // runs.
    const std::lock_guard lock(opening->mutex);
    opening->opened = std::move(opened);
  }
  // Before Done: from then on the device may be gone, and the queue with it.
  mainQueue.Post([opening] {
    // The destructor clears `owner` on this same thread, so it cannot vanish between the check and
    // the call.
    if (opening->owner != nullptr) opening->owner->TakeOpened();
  });
  {
    const std::lock_guard lock(opening->mutex);
    opening->stage = Opening::Stage::Done;
  }
  // Opening is still alive here even if the owner has just gone, because the task holds its own
  // reference.
  opening->done.notify_all();
}

void AsyncAudioDevice::TakeOpened() {
  std::unique_ptr<IAudioDevice> opened;
  {
    const std::lock_guard lock(opening->mutex);
    opened = std::move(opening->opened);
  }
  if (opened != nullptr) Adopt(std::move(opened));
}

void AsyncAudioDevice::Adopt(std::unique_ptr<IAudioDevice> opened) {
  // The first device wins: a later one is destroyed on return, and null leaves the pending state
  // waiting.
  if (opened == nullptr || device != nullptr) return;
  device = std::move(opened);
  Replay();
}

// Hands the pending state to the new device and empties it. Group volumes go first, so that
// nothing starts at the wrong level.
void AsyncAudioDevice::Replay() {
  for (const AudioGroup group : {AudioGroup::Music, AudioGroup::Sound})
    device->SetGroupVolume(group, groupVolumes[Index(group)]);
  if (music) device->PlayMusic(std::move(music->clip), music->volume, music->loop);
  music.reset();
  for (PendingSound& sound : loopingSounds) {
    const SoundId started = device->PlaySound(std::move(sound.clip), sound.params);
    // A sound that failed to start gets no entry, so Forwarded later yields a zero id and
    // IsPlaying answers false.
    if (started.value != 0) startedSounds.emplace(sound.id, started);
  }
  loopingSounds.clear();
}

void AsyncAudioDevice::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (device != nullptr) {
    device->PlayMusic(std::move(clip), volume, loop);
    return;
  }
  // A null clip leaves the waiting music as it is; any other request replaces it, so only the
  // latest starts.
  if (clip == nullptr) return;
  music = PendingMusic{std::move(clip), volume, loop};
}

void AsyncAudioDevice::StopMusic() {
  if (device != nullptr) {
    device->StopMusic();
    return;
  }
  music.reset();
}

void AsyncAudioDevice::SetMusicVolume(float volume) {
  if (device != nullptr) {
    device->SetMusicVolume(volume);
    return;
  }
  // With no music waiting the volume is dropped, as the next PlayMusic brings its own.
  if (music) music->volume = volume;
}

bool AsyncAudioDevice::IsMusicPlaying() const {
  return device != nullptr ? device->IsMusicPlaying() : music.has_value();
}

SoundId AsyncAudioDevice::PlaySound(std::shared_ptr<const AudioClip> clip, SoundParams params) {
  if (device != nullptr) return device->PlaySound(std::move(clip), params);
  if (clip == nullptr || !params.loop) return {};
  // The counter starts at 1, so the first id is 0x8000000000000001.
  const SoundId id{kPendingSoundBit | nextPendingSound++};
  loopingSounds.push_back({id.value, std::move(clip), params});
  return id;
}

void AsyncAudioDevice::StopSound(SoundId id) {
  if (device == nullptr) {
    std::erase_if(loopingSounds, [id](const PendingSound& sound) { return sound.id == id.value; });
    return;
  }
  const SoundId forwarded = Forwarded(id);
  if (forwarded.value != 0) device->StopSound(forwarded);
  // Erased only after Forwarded has looked the id up; from then on the old id reads as not
  // playing.
  if (IsPendingId(id)) startedSounds.erase(id.value);
}

bool AsyncAudioDevice::IsPlaying(SoundId id) const {
  if (device != nullptr) {
    const SoundId forwarded = Forwarded(id);
    return forwarded.value != 0 && device->IsPlaying(forwarded);
  }
  return std::any_of(loopingSounds.begin(), loopingSounds.end(),
                     [id](const PendingSound& sound) { return sound.id == id.value; });
}

// Ids without the pending bit came from the opened device and pass unchanged. A pending id with no
// entry becomes zero, which callers take as nothing to act on.
SoundId AsyncAudioDevice::Forwarded(SoundId id) const {
  if (!IsPendingId(id)) return id;
  const auto started = startedSounds.find(id.value);
  return started != startedSounds.end() ? started->second : SoundId{};
}

void AsyncAudioDevice::SetGroupVolume(AudioGroup group, float volume) {
  if (device != nullptr) {
    device->SetGroupVolume(group, volume);
    return;
  }
  groupVolumes[Index(group)] = Clamp01(volume);
}

float AsyncAudioDevice::GroupVolume(AudioGroup group) const {
  return device != nullptr ? device->GroupVolume(group) : groupVolumes[Index(group)];
}

std::string_view AsyncAudioDevice::DriverName() const {
  return device != nullptr ? device->DriverName() : "opening";
}

}  // namespace engine
