#include "app/backend.h"

#include <fmt/core.h>

#include "engine/assets/font.h"
#include "engine/assets/texture.h"
#include "engine/audio/null_audio_device.h"
#include "engine/log/log.h"
#include "engine/scene/asset_error.h"
#include "engine/sdl/gl_render_device.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_error.h"
#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_subsystem.h"
#include "engine/sdl/sdl_window.h"

namespace twindle {

namespace {

constexpr std::string_view kFont = "Fonts/DejaVuSans";
constexpr std::string_view kWindowIcon = "Ui/WindowIcon";

std::shared_ptr<const engine::Font> LoadDefaultFont(engine::Resources& resources) {
  auto font = resources.Load<engine::Font>(kFont);
  if (font == nullptr) engine::log::Warning("Font {} not found: text is not drawn", kFont);
  return font;
}

}  // namespace

Backend::Backend(const BackendDef& def, engine::Engine& engine, engine::Resources& resources)
    : engine(engine),
      processStart(def.processStart),
      audioDevice(std::make_unique<engine::AsyncAudioDevice>(engine.MainQueue())) {
  if (!def.headless || def.wantsScreenshot) {
    OpenWindow(def, resources);
  } else {
    renderDevice = std::make_unique<engine::NullRenderDevice>();
  }
  // The window opens its audio after the first frame.
  if (def.headless) audioDevice->Adopt(std::make_unique<engine::NullAudioDevice>());
}

Backend::~Backend() {
  engine.RemovePhaseHook(presentHook);
}

void Backend::OpenWindow(const BackendDef& def, engine::Resources& resources) {
  if (def.headless) {
    engine::SdlWindow::UseOffscreenDriver();
  } else {
    engine::SdlWindow::UseDisplayDrivers();
  }
  // Headless, the context exists only for the screenshot: say so when it cannot be made.
  const std::string_view context = def.headless ? "Cannot take a screenshot without OpenGL: " : "";
  try {
    window = std::make_unique<engine::SdlWindow>(engine::SdlWindowDef{.visible = !def.headless});
    renderDevice = std::make_unique<engine::GlRenderDevice>(*window, LoadDefaultFont(resources));
  } catch (const engine::AssetError&) {
    // A broken font is the assets' fault, not OpenGL's.
    throw;
  } catch (const engine::SdlError& error) {
    throw BackendError(fmt::format("{}{}", context, error.what()));
  } catch (const std::runtime_error& error) {
    throw BackendError(fmt::format("{}Cannot draw with OpenGL: {}", context, error.what()));
  }
  drawsEveryFrame = !def.headless;
  if (def.headless) return;
  if (const auto icon = resources.Load<engine::Texture>(kWindowIcon)) {
    window->SetIcon(icon->GetImage());
  } else {
    engine::log::Warning("Window icon {} not found: the window keeps the system's icon",
                         kWindowIcon);
  }
  eventPump = std::make_unique<engine::SdlEventPump>(engine, *window);
  presentHook = engine.AddPhaseHook(engine::FramePhase::Present, [this] { Present(); });
}

// Only the subsystem starts here, on the main thread, since SDL counts its subsystems without a
// lock; the output, which takes long where there is no sound card, opens on a thread of its own.
void Backend::OpenAudio() {
  try {
    audioSubsystem = engine::SdlAudioDevice::StartAudio();
  } catch (const engine::SdlError& error) {
    engine::log::Warning("No sound: {}", error.what());
    audioDevice->Adopt(std::make_unique<engine::NullAudioDevice>());
    return;
  }
  audioOpening = std::make_unique<engine::ThreadPool>(1);
  audioDevice->OpenOn(*audioOpening, [&audio = *audioSubsystem](std::stop_token) {
    return std::make_unique<engine::SdlAudioDevice>(audio);
  });
}

void Backend::Present() {
  window->Present();
  if (std::exchange(presentedOnce, true)) return;
  const auto elapsed = std::chrono::steady_clock::now() - processStart;
  engine::log::Info("First frame presented {} ms after start",
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  OpenAudio();
}

}  // namespace twindle
