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
    : engine(engine), processStart(def.processStart) {
  if (!def.headless || def.wantsScreenshot) {
    OpenWindow(def, resources);
  } else {
    renderDevice = std::make_unique<engine::NullRenderDevice>();
  }
  OpenAudio(def.headless);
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

void Backend::OpenAudio(bool headless) {
  if (!headless) {
    try {
      audioDevice = std::make_unique<engine::SdlAudioDevice>();
      return;
    } catch (const engine::SdlError& error) {
      engine::log::Warning("No sound: {}", error.what());
    }
  }
  audioDevice = std::make_unique<engine::NullAudioDevice>();
}

void Backend::Present() {
  window->Present();
  if (std::exchange(presentedOnce, true)) return;
  const auto elapsed = std::chrono::steady_clock::now() - processStart;
  engine::log::Info("First frame presented {} ms after start",
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace twindle
