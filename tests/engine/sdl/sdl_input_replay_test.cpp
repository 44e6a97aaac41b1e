// A run played in the window, recorded, and played again headless.

#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/input/input_event_text.h"
#include "engine/loop/input_recorder.h"
#include "engine/loop/input_replay.h"
#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_test_events.h"
#include "engine/sdl/sdl_window.h"
#include "support/headless_engine.h"

namespace {

using support::FingerEvent;
using support::KeyboardEvent;
using support::MouseButtonEvent;
using support::MouseMotionEvent;
using support::WindowEvent;

// Every entry starts with the frame count at delivery, so comparing two lists checks timing as
// well as content. The listener keeps references, so engine and heard must live as long as it may
// be called.
void Listen(engine::Engine& engine, std::vector<std::string>& heard) {
  engine.GetInput().AddListener([&engine, &heard](const engine::InputEvent& event) {
    heard.push_back(
        fmt::format("{}: {}", engine.GetTime().frameCount, engine::FormatInputEvent(event)));
  });
}

// SDL_PushEvent returns 1 when the event was queued and 0 when a filter dropped it. A failed
// ASSERT here leaves Push but not the calling test.
void Push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(SdlInputReplay, WhatTheWindowSentPlaysBackHeadless) {
  engine::SdlWindow::UseOffscreenDriver();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  std::ostringstream recorded;
  std::vector<std::string> live;
  {
    // The block destroys the recorder, the pump and the window before the log is read. The log and
    // the live list stand outside it because the replay needs them.
    support::HeadlessEngine window;
    engine::SdlWindow sdlWindow({.visible = false});
    engine::SdlEventPump pump(window.engine, sdlWindow);
    engine::InputRecorder recorder(window.engine, recorded, 5);
    Listen(window.engine, live);
    const std::uint32_t ours = sdlWindow.Id();
    Push(MouseMotionEvent(100, 200, ours));
    Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200, ours));
    window.RunFrames(1);
    Push(FingerEvent(SDL_FINGERDOWN, 3, 0.25f, 0.75f, ours));
    Push(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_C, ours));
    window.RunFrames(2);
    Push(FingerEvent(SDL_FINGERMOTION, 3, 0.3f, 0.7f, ours));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, ours));
    window.RunFrames(1);
  }
  // Six events were pushed; without this check two empty lists would compare equal below.
  ASSERT_EQ(live.size(), 6u);

  support::HeadlessEngine headless;
  engine::InputReplay replay(headless.engine, engine::ParseInputLog(recorded.str(), "window.log"));
  std::vector<std::string> replayed;
  Listen(headless.engine, replayed);
  engine::FrameRunner runner(headless.engine, replay, {.maxFrames = replay.FrameCount()});
  // The live run took 1 + 2 + 1 frames. Nothing was pushed for the third, and the replay must
  // still run it.
  EXPECT_EQ(runner.Run(), 4);
  EXPECT_EQ(replayed, live);
}

}  // namespace
