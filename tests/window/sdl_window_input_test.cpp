// The window's input on a real X server: events from SDL's queue and from the X server itself
// reach the engine through the event pump.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_test_events.h"
#include "engine/sdl/sdl_window.h"
#include "support/headless_engine.h"
#include "support/process.h"

// Last: Xlib's macros (None, Bool...) must not meet the engine's names.
#include <SDL2/SDL_syswm.h>

namespace {

using support::Describe;
using testing::ElementsAre;

constexpr auto kPatience = std::chrono::seconds(10);

bool IsNotAMove(const engine::InputEvent& event) {
  const auto* pointer = std::get_if<engine::PointerEvent>(&event);
  return pointer == nullptr || pointer->phase != engine::PointerPhase::Move;
}

TEST(SdlWindowOnX11, OpensAnOpenGlWindow) {
  const engine::SdlWindow window({});
  EXPECT_EQ(window.VideoDriver(), "x11");
  EXPECT_EQ(window.DrawableSize(), glm::ivec2(540, 960));
}

class SdlWindowInputTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(window.VideoDriver(), "x11");
    ASSERT_TRUE(WaitUntilExposed()) << "the window was never shown";
    // Waiting leaves SDL's end-of-poll marker queued, which would hold events pushed after it
    // back a frame; the window's first events are of no interest anyway.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pump.emplace(headless.engine, window);
    headless.engine.GetInput().AddListener([this](const engine::InputEvent& event) {
      if (IsNotAMove(event)) heard.push_back(Describe(event));
    });
  }

  // Input sent before the X server maps the window would go nowhere.
  [[nodiscard]] bool WaitUntilExposed() const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
      if (event.type == SDL_WINDOWEVENT && event.window.windowID == window.Id() &&
          event.window.event == SDL_WINDOWEVENT_EXPOSED)
        return true;
    }
    return false;
  }

  // Runs frames until `done` holds, waiting on SDL's queue between them; false after kPatience.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (true) {
      headless.RunFrames(1);
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      SDL_WaitEventTimeout(nullptr, 50);
    }
  }

  [[nodiscard]] std::string X11WindowId() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window.Native(), &info) != SDL_TRUE) return {};
    return std::to_string(info.info.x11.window);
  }

  support::HeadlessEngine headless;
  engine::SdlWindow window{{}};
  std::optional<engine::SdlEventPump> pump;
  // Everything but pointer moves, whose number depends on the server.
  std::vector<std::string> heard;
};

TEST_F(SdlWindowInputTest, QueuedEventsArriveAsEngineInput) {
  for (SDL_Event event :
       {support::MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, window.Id()),
        support::KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, window.Id()),
        support::FingerEvent(SDL_FINGERDOWN, 4, 0.5f, 0.5f, window.Id()),
        support::WindowEvent(SDL_WINDOWEVENT_CLOSE, window.Id())})
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();

  headless.RunFrames(1);

  EXPECT_THAT(heard, ElementsAre("Mouse Down (10, 940) #0 Left", "Key Space down",
                                 "Touch Down (270, 480) #4"));
  EXPECT_TRUE(headless.engine.QuitRequested());
}

TEST_F(SdlWindowInputTest, AClickOnTheServerArrivesAsALeftButtonPressAndRelease) {
  const std::string windowId = X11WindowId();
  ASSERT_FALSE(windowId.empty()) << SDL_GetError();

  const support::ProcessResult click = support::RunProcess(
      {"xdotool", "mousemove", "--window", windowId, "100", "200", "click", "1"});
  ASSERT_EQ(click.exitCode, 0) << click.err;

  const engine::Input& input = headless.engine.GetInput();
  EXPECT_TRUE(FramesUntil([&] { return input.PointerWentUp(); })) << "the click never arrived";
  EXPECT_THAT(heard, ElementsAre("Mouse Down (100, 760) #0 Left", "Mouse Up (100, 760) #0 Left"));
}

}  // namespace
