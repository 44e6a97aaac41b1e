/*
 * Checks how SDL's event queue becomes engine input, screen size and quit requests. Tests push
 * made-up SDL events, run one frame so that the pump drains the queue, and then compare the
 * descriptions a listener recorded or ask the engine for its state. Parameterised cases cover one
 * event each; the plain tests cover sequences, resizing and the pump's lifetime. SDL has one queue
 * for the whole process, so the fixture empties it before each test. The last tests check the
 * scancode map alone, without a window.
 */
#include "engine/sdl/sdl_event_pump.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdl/sdl_keymap.h"
#include "engine/sdl/sdl_test_events.h"
#include "support/headless_engine.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::MouseButton;
using support::Describe;
using support::FingerEvent;
using support::KeyboardEvent;
using support::MouseButtonEvent;
using support::MouseMotionEvent;
using support::ShortcutEvent;
using support::WindowEvent;
using testing::ElementsAre;
using testing::IsEmpty;

// Offscreen windows have as many drawable pixels as window units.
constexpr int kWidth = 540;
// Together with the width, this must equal the window definition's default size, since the test
// window sets none; the expected coordinates below are worked out from both.
constexpr int kHeight = 960;
// SDL counts window ids up from 1, so the test's own window doesn't come near this one.
constexpr std::uint32_t kOtherWindow = 4242;

// Offscreen even where a display exists, so that every machine maps the same sizes.
engine::SdlWindowDef OffscreenWindow() {
  // Has to come before the window is constructed, because the video driver is chosen when SDL's
  // video starts.
  engine::SdlWindow::UseOffscreenDriver();
  return {.visible = false};
}

// The engine and the window are declared before the pump that refers to them, so they are built
// earlier and destroyed later.
class SdlEventPumpTest : public testing::Test {
 protected:
  SdlEventPumpTest() {
    // Drops what creating the window, or an earlier test, left in the queue, so that the listener
    // hears just the events a test causes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Events are kept as text, which lets a whole sequence be compared at once and read easily in
    // a failure.
    headless.engine.GetInput().AddListener(
        [this](const InputEvent& event) { events.push_back(Describe(event)); });
  }

  // SDL copies the event into its queue, so the local parameter may go. It returns 1 when the
  // event was queued, 0 when a filter dropped it and a negative number on an error. A failed
  // assertion leaves this helper, not the calling test.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  // One frame: the pump reads SDL's queue in its Input phase.
  void Frame() { headless.RunFrames(1); }

  [[nodiscard]] std::uint32_t Ours() const { return window.Id(); }

  support::HeadlessEngine headless;
  engine::SdlWindow window{OffscreenWindow()};
  // Optional so that a test can destroy the pump early while the engine and the window live on.
  std::optional<engine::SdlEventPump> pump{std::in_place, headless.engine, window};
  std::vector<std::string> events;
};

// [SECTION] One event in, what the engine's input heard

struct EventCase {
  // Also the last part of the test's listed name.
  const char* name;
  // Built once the window exists, given its id.
  SDL_Event (*make)(std::uint32_t ourWindow);
  // Empty when the event must be ignored.
  std::vector<std::string> heard;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const EventCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SdlEventPumpEventTest : public SdlEventPumpTest,
                              public testing::WithParamInterface<EventCase> {};

TEST_P(SdlEventPumpEventTest, TurnsItIntoEngineInput) {
  // The parameters exist before any fixture does, so the event is made here, where the window's id
  // is known.
  Push(GetParam().make(Ours()));
  Frame();
  // Compares the full list, so an extra event fails as surely as a missing one.
  EXPECT_EQ(events, GetParam().heard);
}

// SDL counts y down from the top and the engine up from the bottom: 200 becomes 960 - 200 = 760,
// 959 becomes 1, and 0 becomes 960, not 959. x stays as it is. The mouse has pointer id 0.
INSTANTIATE_TEST_SUITE_P(
    Mouse, SdlEventPumpEventTest,
    testing::Values(
        EventCase{"LeftDownFlipsY",
                  [](std::uint32_t id) {
                    return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200, id);
                  },
                  {"Mouse Down (100, 760) #0 Left"}},
        EventCase{"RightUp",
                  [](std::uint32_t id) {
                    return MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 959, id);
                  },
                  {"Mouse Up (0, 1) #0 Right"}},
        EventCase{"MiddleDown",
                  [](std::uint32_t id) {
                    return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 539, 0, id);
                  },
                  {"Mouse Down (539, 960) #0 Middle"}},
        EventCase{"Motion",
                  [](std::uint32_t id) { return MouseMotionEvent(270, 480, id); },
                  {"Mouse Move (270, 480) #0"}},
        EventCase{"SideButtonIgnored",
                  [](std::uint32_t id) {
                    return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10, id);
                  },
                  {}},
        EventCase{"ButtonFromATouchIgnored",
                  [](std::uint32_t id) {
                    // SDL marks the mouse events it makes up from touches with this id. The
                    // finger's own event arrives as well, so passing both on would count one touch
                    // twice.
                    return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, id,
                                            SDL_TOUCH_MOUSEID);
                  },
                  {}},
        EventCase{"MotionFromATouchIgnored",
                  [](std::uint32_t id) { return MouseMotionEvent(10, 10, id, SDL_TOUCH_MOUSEID); },
                  {}},
        EventCase{"OtherWindowIgnored",
                  [](std::uint32_t) {
                    return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10,
                                            kOtherWindow);
                  },
                  {}}));

// SDL gives finger positions as fractions of the window, so they are scaled before y is flipped:
// (0.25, 0.75) becomes x = 0.25 * 540 = 135 and y = 960 - 0.75 * 960 = 240. The finger's id is
// kept as the pointer's. A window id of 0 means SDL named no window, and such a touch counts as
// ours.
INSTANTIATE_TEST_SUITE_P(
    Finger, SdlEventPumpEventTest,
    testing::Values(
        EventCase{"DownScalesAndFlips",
                  [](std::uint32_t id) { return FingerEvent(SDL_FINGERDOWN, 7, 0.25f, 0.75f, id); },
                  {"Touch Down (135, 240) #7"}},
        EventCase{"Motion",
                  [](std::uint32_t id) { return FingerEvent(SDL_FINGERMOTION, 3, 0.5f, 0.5f, id); },
                  {"Touch Move (270, 480) #3"}},
        EventCase{"Up",
                  [](std::uint32_t id) { return FingerEvent(SDL_FINGERUP, 9, 1.0f, 0.0f, id); },
                  {"Touch Up (540, 960) #9"}},
        EventCase{"ScreenWithoutWindowCounts",
                  [](std::uint32_t) { return FingerEvent(SDL_FINGERDOWN, 2, 0.0f, 1.0f, 0); },
                  {"Touch Down (0, 0) #2"}},
        EventCase{"FingerFromTheMouseIgnored",
                  [](std::uint32_t id) {
                    // The reverse of a touch posing as a mouse: SDL marks touches made up from the
                    // mouse with this id.
                    return FingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, id, SDL_MOUSE_TOUCHID);
                  },
                  {}},
        EventCase{
            "OtherWindowIgnored",
            [](std::uint32_t) { return FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.5f, kOtherWindow); },
            {}}));

// The final 1 in the repeat case marks a key held down long enough to repeat. The 5 of the number
// pad stands for scancodes that have no engine key; they are dropped, not reported as unknown.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, SdlEventPumpEventTest,
    testing::Values(
        EventCase{"Down",
                  [](std::uint32_t id) { return KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_A, id); },
                  {"Key A down"}},
        EventCase{
            "Up",
            [](std::uint32_t id) { return KeyboardEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE, id); },
            {"Key Escape up"}},
        EventCase{
            "RepeatIgnored",
            [](std::uint32_t id) { return KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_A, id, 1); },
            {}},
        EventCase{
            "KeyWithoutANameIgnored",
            [](std::uint32_t id) { return KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_5, id); },
            {}},
        EventCase{
            "OtherWindowIgnored",
            [](std::uint32_t) { return KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_A, kOtherWindow); },
            {}}));

INSTANTIATE_TEST_SUITE_P(Window, SdlEventPumpEventTest,
                         testing::Values(EventCase{"FocusLost",
                                                   [](std::uint32_t id) {
                                                     return WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST,
                                                                        id);
                                                   },
                                                   {"FocusLost"}},
                                         EventCase{"OtherWindowsFocusIgnored",
                                                   [](std::uint32_t) {
                                                     return WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST,
                                                                        kOtherWindow);
                                                   },
                                                   {}}));

// [SECTION] Input state and the rest of the window

TEST_F(SdlEventPumpTest, SetsTheScreenFromTheWindowAtOnce) {
  // Undoes the size set by the fixture's pump, so the size found below must come from the second
  // pump's constructor; no frame runs in between.
  headless.engine.GetScreen().Resize(1, 1);
  const engine::SdlEventPump second(headless.engine, window);

  EXPECT_EQ(headless.engine.GetScreen().Width(), kWidth);
  EXPECT_EQ(headless.engine.GetScreen().Height(), kHeight);
  EXPECT_EQ(headless.engine.GetScreen().PixelScale(), 1.0f);
}

// The press goes in one frame and the move and release in the next, so the test sees the button
// held across frames. y is flipped as before: 960 - 60 = 900, then 960 - 70 = 890.
TEST_F(SdlEventPumpTest, AClickHoldsAndReleasesTheMouseButton) {
  Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 60, Ours()));
  Frame();
  // A reference, so the checks after the second frame read the new state.
  const engine::Input& input = headless.engine.GetInput();
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_TRUE(input.IsMouseButtonHeld(MouseButton::Left));
  EXPECT_EQ(input.PointerPosition(), glm::vec2(40.0f, 900.0f));

  Push(MouseMotionEvent(50, 70, Ours()));
  Push(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 70, Ours()));
  Frame();
  EXPECT_TRUE(input.PointerWentUp());
  EXPECT_FALSE(input.IsMouseButtonHeld(MouseButton::Left));
  EXPECT_EQ(input.PointerPosition(), glm::vec2(50.0f, 890.0f));
  EXPECT_THAT(events, ElementsAre("Mouse Down (40, 900) #0 Left", "Mouse Move (50, 890) #0",
                                  "Mouse Up (50, 890) #0 Left"));
}

TEST_F(SdlEventPumpTest, FingersBecomeTouches) {
  // The fractions (0.5, 0.25) land on (270, 960 - 240) = (270, 720), the same spot as the mouse
  // copy pushed next.
  Push(FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.25f, Ours()));
  // SDL's mouse copy of the same touch must not press the mouse as well.
  Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 240, Ours(), SDL_TOUCH_MOUSEID));
  Frame();

  const engine::Input& input = headless.engine.GetInput();
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].pointerId, 5);
  EXPECT_EQ(input.Touches()[0].position, glm::vec2(270.0f, 720.0f));
  EXPECT_EQ(input.CurrentPointerKind(), engine::PointerKind::Touch);
  // The mouse copy must leave no trace at all, not even the knowledge that a mouse exists.
  EXPECT_FALSE(input.HasSeenMouse());
  EXPECT_FALSE(input.IsMouseButtonHeld(MouseButton::Left));
}

TEST_F(SdlEventPumpTest, AKeyRepeatNeitherPressesNorReleasesAgain) {
  Push(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, Ours()));
  Frame();
  // Sent in a frame of its own: within the first frame, the real press would hide a wrongly
  // accepted repeat.
  Push(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, Ours(), 1));
  Frame();

  const engine::Input& input = headless.engine.GetInput();
  EXPECT_TRUE(input.IsKeyHeld(Key::Space));
  // The key is still held but didn't go down in this frame, which is how game code tells a new
  // press from a long one.
  EXPECT_FALSE(input.KeyWentDown(Key::Space));
  EXPECT_THAT(events, ElementsAre("Key Space down"));
}

// No release is ever pushed for the key or the button, so the loss of focus alone must let go of
// both. Otherwise they would stay held after the user let go in another window.
TEST_F(SdlEventPumpTest, LosingFocusReleasesWhatIsHeld) {
  Push(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, Ours()));
  Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, Ours()));
  Frame();
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, Ours()));
  Frame();

  const engine::Input& input = headless.engine.GetInput();
  EXPECT_FALSE(input.IsKeyHeld(Key::LeftShift));
  EXPECT_FALSE(input.IsPointerHeld());
}

struct QuitCase {
  const char* name;
  SDL_Event (*make)(std::uint32_t ourWindow);
  // Whether the engine must have been asked to quit after one frame.
  bool quits;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const QuitCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SdlEventPumpQuitTest : public SdlEventPumpTest,
                             public testing::WithParamInterface<QuitCase> {};

TEST_P(SdlEventPumpQuitTest, QuitsOnlyWhenAskedToClose) {
  Push(GetParam().make(Ours()));
  Frame();
  EXPECT_EQ(headless.engine.QuitRequested(), GetParam().quits);
}

// Quitting takes a close of our own window, SDL's application-wide quit, or Ctrl+Q pressed in our
// window. Either Ctrl key counts, and Shift beside it does no harm. The remaining rows each change
// one thing, such as the modifier, the letter, the window or the direction of the key.
INSTANTIATE_TEST_SUITE_P(
    Closing, SdlEventPumpQuitTest,
    testing::Values(
        QuitCase{"WindowClosed",
                 [](std::uint32_t id) { return WindowEvent(SDL_WINDOWEVENT_CLOSE, id); }, true},
        QuitCase{"ApplicationQuit",
                 [](std::uint32_t) {
                   SDL_Event event{};
                   // Every member of the SDL_Event union starts with the type, so setting it here
                   // also sets event.type. A quit event names no window.
                   event.quit = {.type = SDL_QUIT};
                   return event;
                 },
                 true},
        QuitCase{"OtherWindowClosed",
                 [](std::uint32_t) { return WindowEvent(SDL_WINDOWEVENT_CLOSE, kOtherWindow); },
                 false},
        QuitCase{"WindowHidden",
                 [](std::uint32_t id) { return WindowEvent(SDL_WINDOWEVENT_HIDDEN, id); }, false},
        QuitCase{"CtrlQ",
                 [](std::uint32_t id) {
                   return ShortcutEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, id);
                 },
                 true},
        QuitCase{"RightCtrlShiftQ",
                 [](std::uint32_t id) {
                   return ShortcutEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q,
                                        KMOD_RCTRL | KMOD_LSHIFT, id);
                 },
                 true},
        // An AZERTY keyboard has its Q where a US one has its A.
        QuitCase{"CtrlQByTheLayoutsLetter",
                 [](std::uint32_t id) {
                   // The scancode says A and the keycode says Q. The shortcut follows the letter
                   // the layout gives, unlike the engine's keys, which go by position.
                   return ShortcutEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL, id);
                 },
                 true},
        QuitCase{"QAlone",
                 [](std::uint32_t id) {
                   return ShortcutEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, id);
                 },
                 false},
        QuitCase{"AltQ",
                 [](std::uint32_t id) {
                   return ShortcutEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, id);
                 },
                 false},
        QuitCase{"CtrlW",
                 [](std::uint32_t id) {
                   return ShortcutEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL, id);
                 },
                 false},
        QuitCase{"CtrlQReleased",
                 [](std::uint32_t id) {
                   return ShortcutEvent(SDL_KEYUP, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, id);
                 },
                 false},
        QuitCase{"CtrlQInAnotherWindow",
                 [](std::uint32_t) {
                   return ShortcutEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL,
                                        kOtherWindow);
                 },
                 false}));

TEST_F(SdlEventPumpTest, AResizedWindowResizesTheScreenAndTheMapping) {
  // SDL itself queues the size event, so the test pushes none and just runs a frame to have it
  // read.
  SDL_SetWindowSize(window.Native(), 300, 400);
  Frame();
  EXPECT_EQ(headless.engine.GetScreen().Width(), 300);
  EXPECT_EQ(headless.engine.GetScreen().Height(), 400);

  // With the new height, y is 400 - 100 = 300; a mapping still using the old height would give
  // 860.
  Push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 100, Ours()));
  Frame();
  EXPECT_THAT(events, ElementsAre("Mouse Down (30, 300) #0 Left"));
}

TEST_F(SdlEventPumpTest, AnotherWindowsResizeLeavesTheScreen) {
  // A size unlike the window's own, so a pump that heeded the foreign event and measured its
  // window again would show up as 540 x 960.
  headless.engine.GetScreen().Resize(10, 20);
  Push(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, kOtherWindow));
  Frame();
  EXPECT_EQ(headless.engine.GetScreen().Width(), 10);
  EXPECT_EQ(headless.engine.GetScreen().Height(), 20);
}

TEST_F(SdlEventPumpTest, StopsReadingWhenDestroyed) {
  // The engine keeps running its frames after this, so a pump that left its work registered would
  // still read the queue.
  pump.reset();
  Push(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_A, Ours()));
  Frame();
  EXPECT_THAT(events, IsEmpty());
  SDL_Event left{};
  // The key event is still waiting in SDL's queue: nothing took it out during the frame.
  EXPECT_EQ(SDL_PollEvent(&left), 1);
}

// [SECTION] The scancode map

TEST(SdlKeymapTest, EveryEngineKeyHasExactlyOneScancode) {
  // Tallies, for each engine key, the scancodes that map to it. The scancodes without a key all
  // fall on Unknown, so the second loop starts at 1 and leaves slot 0 unchecked. A count of 0
  // means a key nobody can press, and 2 means two physical keys that can't be told apart.
  std::vector<int> scancodesPerKey(engine::kKeyCount, 0);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    ++scancodesPerKey[static_cast<std::size_t>(
        engine::KeyFromScancode(static_cast<SDL_Scancode>(scancode)))];
  for (std::size_t key = 1; key < engine::kKeyCount; ++key)
    EXPECT_EQ(scancodesPerKey[key], 1) << engine::KeyName(static_cast<Key>(key));
}

TEST(SdlKeymapTest, MapsByPositionOnAUsLayout) {
  struct Case {
    SDL_Scancode scancode;
    Key key;
  };
  // SDL numbers the digit row from 1 to 9 with 0 after them, so both ends and the 0 are checked.
  // The last two rows lie just outside the map: the number pad's Enter isn't the main Enter, and
  // the function keys end at F12.
  for (const Case& testCase :
       {Case{SDL_SCANCODE_A, Key::A}, Case{SDL_SCANCODE_Z, Key::Z},
        Case{SDL_SCANCODE_1, Key::Digit1}, Case{SDL_SCANCODE_9, Key::Digit9},
        Case{SDL_SCANCODE_0, Key::Digit0}, Case{SDL_SCANCODE_F1, Key::F1},
        Case{SDL_SCANCODE_F12, Key::F12}, Case{SDL_SCANCODE_GRAVE, Key::Backquote},
        Case{SDL_SCANCODE_RETURN, Key::Enter}, Case{SDL_SCANCODE_RALT, Key::RightAlt},
        Case{SDL_SCANCODE_KP_ENTER, Key::Unknown}, Case{SDL_SCANCODE_F13, Key::Unknown}}) {
    EXPECT_EQ(engine::KeyFromScancode(testCase.scancode), testCase.key)
        << engine::KeyName(testCase.key);
  }
}

}  // namespace
