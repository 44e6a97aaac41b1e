#pragma once

// The devices one run draws, plays and reads input through:
//   window    an SDL window with OpenGL, SDL events, SDL_mixer (the dummy driver without a sound
//             card, a silent recorder if even that fails), opened after the first frame;
//   headless  nothing drawn, a silent recorder, input only from code; with a screenshot asked
//             for, an offscreen OpenGL context draws the frame that is saved.

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/async/thread_pool.h"
#include "engine/audio/async_audio_device.h"
#include "engine/loop/engine.h"
#include "engine/render/render_device.h"

namespace engine {
class SdlWindow;
class SdlEventPump;
class SdlSubsystem;
}  // namespace engine

namespace twindle {

// The backend cannot start: no window or no OpenGL context where one is needed.
class BackendError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BackendDef {
  bool headless = false;
  // Headless runs need an offscreen OpenGL context for it.
  bool wantsScreenshot = false;
  // When the kernel started the process, for the first-frame log line.
  std::chrono::steady_clock::time_point processStart;
};

class Backend {
 public:
  // Throws BackendError with the reason, or the AssetError of a font or icon that cannot be read.
  Backend(const BackendDef& def, engine::Engine& engine, engine::Resources& resources);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  [[nodiscard]] engine::IRenderDevice& RenderDevice() { return *renderDevice; }
  [[nodiscard]] engine::IAudioDevice& AudioDevice() { return *audioDevice; }
  // False for headless runs: they draw once, for the screenshot.
  [[nodiscard]] bool DrawsEveryFrame() const { return drawsEveryFrame; }

 private:
  void OpenWindow(const BackendDef& def, engine::Resources& resources);
  void OpenAudio();
  void Present();

  engine::Engine& engine;
  std::chrono::steady_clock::time_point processStart;
  bool drawsEveryFrame = false;
  bool presentedOnce = false;
  // Destroyed in reverse: audio first, so that an opening still running on its thread ends
  // before SDL lets anything else go; then input stops, GL objects go before their context.
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::IRenderDevice> renderDevice;
  std::unique_ptr<engine::SdlEventPump> eventPump;
  engine::PhaseHookId presentHook;
  std::unique_ptr<engine::SdlSubsystem> audioSubsystem;
  // One thread of its own: a missing sound card holds it a tenth of a second.
  std::unique_ptr<engine::ThreadPool> audioOpening;
  std::unique_ptr<engine::AsyncAudioDevice> audioDevice;
};

}  // namespace twindle
