/*
 * Checks the state that can be polled from the input after a frame. Pushed events wait until a
 * headless frame runs, which applies them to the state before listeners hear of them. Held queries
 * describe how things stand at the end of the frame, while went-down and went-up queries report
 * changes during that frame and lapse with the next. Mouse and touch feed one shared pointer, so
 * the tests also settle which of them drives it. The last tests cover key names in both
 * directions.
 */
#include "engine/input/input.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_engine.h"

namespace {

using engine::Key;
using engine::KeyEvent;
using engine::MouseButton;
using engine::PointerEvent;
using engine::PointerKind;
using engine::PointerPhase;

// The button is ignored for moves, which carry none.
PointerEvent Mouse(PointerPhase phase, glm::vec2 position, MouseButton button = MouseButton::Left) {
  return {PointerKind::Mouse, phase, position, 0,
          phase == PointerPhase::Move ? MouseButton::None : button};
}

// Takes the id as a parameter, since the tests must tell two fingers apart.
PointerEvent Finger(PointerPhase phase, std::int64_t id, glm::vec2 position) {
  return {PointerKind::Touch, phase, position, id, MouseButton::None};
}

class InputTest : public testing::Test {
 protected:
  engine::Input& input = headless.engine.GetInput();

  // Pushes the events and runs the frame that applies them.
  void Frame(std::initializer_list<engine::InputEvent> events) {
    for (const auto& event : events)
      input.Push(event);
    headless.RunFrames(1);
  }

  support::HeadlessEngine headless;
};

TEST_F(InputTest, APressIsHeldUntilReleasedAndWentDownForOneFrame) {
  Frame({Mouse(PointerPhase::Down, {10, 20})});
  EXPECT_TRUE(input.IsPointerHeld());
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_TRUE(input.MouseButtonWentDown(MouseButton::Left));
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
  // Holding carries over from frame to frame, but the press itself belonged to the previous one,
  // so went-down is false again.
  Frame({Mouse(PointerPhase::Move, {30, 40})});
  EXPECT_TRUE(input.IsPointerHeld());
  EXPECT_FALSE(input.PointerWentDown());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));
  Frame({Mouse(PointerPhase::Up, {30, 40})});
  EXPECT_FALSE(input.IsPointerHeld());
  EXPECT_TRUE(input.PointerWentUp());
  EXPECT_TRUE(input.MouseButtonWentUp(MouseButton::Left));
  // A frame without events is enough to clear the went-up flag.
  Frame({});
  EXPECT_FALSE(input.PointerWentUp());
}

TEST_F(InputTest, AClickWithinOneFrameWentDownAndUpButIsNotHeld) {
  // Both changes are reported although the button ends the frame released; code that polled just
  // the held state would miss this click.
  Frame({Mouse(PointerPhase::Down, {1, 1}), Mouse(PointerPhase::Up, {1, 1})});
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_TRUE(input.PointerWentUp());
  EXPECT_FALSE(input.IsPointerHeld());
}

TEST_F(InputTest, OnlyTheLeftButtonDrivesThePointer) {
  Frame({Mouse(PointerPhase::Down, {5, 5}, MouseButton::Right)});
  EXPECT_TRUE(input.IsMouseButtonHeld(MouseButton::Right));
  EXPECT_FALSE(input.IsPointerHeld());
  // The right button does not press the pointer, yet its event still moves the pointer to where
  // the mouse is.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 5));
}

TEST_F(InputTest, TheFirstFingerIsThePointerAndOthersAreTouchesOnly) {
  // Finger 7 lands first and becomes the pointer; finger 8 is tracked in Touches and no more.
  Frame({Finger(PointerPhase::Down, 7, {100, 100}), Finger(PointerPhase::Down, 8, {300, 300})});
  EXPECT_EQ(input.CurrentPointerKind(), PointerKind::Touch);
  EXPECT_EQ(input.Touches().size(), 2u);
  Frame({Finger(PointerPhase::Move, 8, {310, 310})});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 100));
  // Lifting the second finger neither releases the pointer nor reports it as gone up.
  Frame({Finger(PointerPhase::Up, 8, {310, 310})});
  EXPECT_TRUE(input.IsPointerHeld());
  EXPECT_FALSE(input.PointerWentUp());
  // A cancelled touch ends the press just as lifting does. The position stays at the finger's last
  // place, 120,90, after the list of touches is empty.
  Frame({Finger(PointerPhase::Move, 7, {120, 90}), Finger(PointerPhase::Cancel, 7, {120, 90})});
  EXPECT_FALSE(input.IsPointerHeld());
  EXPECT_TRUE(input.PointerWentUp());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(120, 90));
  EXPECT_TRUE(input.Touches().empty());
  EXPECT_TRUE(input.HasSeenTouch());
  EXPECT_FALSE(input.HasSeenMouse());
}

TEST_F(InputTest, KeysCountOncePerPressWhateverTheRepeats) {
  Frame({KeyEvent{Key::LeftAlt, true}, KeyEvent{Key::C, true}, KeyEvent{Key::C, true}});
  EXPECT_TRUE(input.IsKeyHeld(Key::LeftAlt));
  EXPECT_TRUE(input.KeyWentDown(Key::C));
  // A repeat in a later frame is no new press: the key was already held, so went-down stays false.
  Frame({KeyEvent{Key::C, true}});
  EXPECT_FALSE(input.KeyWentDown(Key::C));
  EXPECT_TRUE(input.IsKeyHeld(Key::C));
  // F was not held, so its release is ignored, while that of C is reported.
  Frame({KeyEvent{Key::C, false}, KeyEvent{Key::F, false}});
  EXPECT_TRUE(input.KeyWentUp(Key::C));
  EXPECT_FALSE(input.KeyWentUp(Key::F));
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
  Frame({KeyEvent{Key::LeftCtrl, true}, Mouse(PointerPhase::Down, {1, 2})});
  // No release event arrives for the key or the button, yet both report one, so code waiting for
  // went-up does not hang.
  Frame({engine::FocusLostEvent{}});
  EXPECT_FALSE(input.IsKeyHeld(Key::LeftCtrl));
  EXPECT_TRUE(input.KeyWentUp(Key::LeftCtrl));
  EXPECT_FALSE(input.IsPointerHeld());
  EXPECT_TRUE(input.PointerWentUp());
}

TEST_F(InputTest, ListenersSeeEventsInOrderAfterTheStateTookThemIn) {
  std::vector<std::string> seen;
  // Declared first so that the listener below can capture it by reference; the id is assigned
  // before a frame runs.
  engine::InputListenerId second;
  input.AddListener([&](const engine::InputEvent& event) {
    const auto* pointer = std::get_if<PointerEvent>(&event);
    // Seeing "held" for the Down event shows that the state was updated before the listener ran.
    // The key event holds no pointer event and gives "other".
    seen.push_back(pointer != nullptr && input.IsPointerHeld() ? "held" : "other");
    // Removing a later listener mid-dispatch stops it at once; new input waits a frame.
    input.RemoveListener(second);
    input.Push(KeyEvent{Key::A, true});
  });
  second = input.AddListener([&](const engine::InputEvent&) { seen.push_back("second"); });
  // Throws on both events; the second entry in the list shows that dispatch goes on to the next
  // event regardless.
  input.AddListener([&](const engine::InputEvent&) { throw std::runtime_error("boom"); });
  Frame({Mouse(PointerPhase::Down, {1, 1}), KeyEvent{Key::B, true}});
  EXPECT_EQ(seen, (std::vector<std::string>{"held", "other"}));
  // The key was pushed from inside a listener, so it is applied by the next frame and not by the
  // one being dispatched.
  EXPECT_FALSE(input.IsKeyHeld(Key::A));
  Frame({});
  EXPECT_TRUE(input.KeyWentDown(Key::A));
}

TEST(KeyName, NamesEveryKey) {
  EXPECT_EQ(engine::KeyName(Key::A), "A");
  EXPECT_EQ(engine::KeyName(Key::Digit0), "Digit0");
  EXPECT_EQ(engine::KeyName(Key::LeftCtrl), "LeftCtrl");
  EXPECT_EQ(engine::KeyName(Key::F12), "F12");
  // Count marks the end of the enumeration and is not a key, so it gets the fallback name.
  EXPECT_EQ(engine::KeyName(Key::Count), "Unknown");
}

TEST(KeyName, ReadsBackAsTheSameKey) {
  // Starts at 1, which leaves index 0 out of the round trip; the name "Unknown" reads back as
  // nothing.
  for (std::size_t index = 1; index < engine::kKeyCount; ++index) {
    const auto key = static_cast<Key>(index);
    EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
  }
  EXPECT_EQ(engine::KeyFromName("Unknown"), std::nullopt);
  // Names are case-sensitive: "A" is a key and "a" is not.
  EXPECT_EQ(engine::KeyFromName("a"), std::nullopt);
}

}  // namespace
