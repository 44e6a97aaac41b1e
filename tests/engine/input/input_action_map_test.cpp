/*
 * Feeds raw input events to an action map and checks which action phases come out, in which order.
 * Fixture tests push events into the engine's input, run a headless frame to apply them, and
 * compare a journal written by callbacks on the actions. Time passes just by running frames of
 * 1/60 s, which makes tap durations exact enough to test at their limit. The remaining tests cover
 * rejected definitions, lookup by name, and control schemes that depend on the devices seen so
 * far.
 */
#include "engine/input/input_action_map.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace {

using engine::InputActionContext;
using engine::InputActionDef;
using engine::InputActionKind;
using engine::InputActionMap;
using engine::InputActionMapDef;
using engine::InputActionPhase;
using engine::InputEvent;
using engine::InputInteraction;
using engine::Key;
using engine::KeyEvent;
using engine::MouseButton;
using engine::PointerEvent;
using engine::PointerKind;
using engine::PointerPhase;

// Moves carry no button; the other phases carry the left one, which is what the Press action of
// TestMap listens to.
PointerEvent MouseAt(PointerPhase phase, glm::vec2 position) {
  return {PointerKind::Mouse, phase, position, 0,
          phase == PointerPhase::Move ? MouseButton::None : MouseButton::Left};
}

// The finger id is fixed, so a Down and a later Up or Cancel belong to the same touch.
PointerEvent Finger(PointerPhase phase, glm::vec2 position) {
  return {PointerKind::Touch, phase, position, 3, MouseButton::None};
}

std::string PhaseName(InputActionPhase phase) {
  switch (phase) {
    case InputActionPhase::Started: return "started";
    case InputActionPhase::Performed: return "performed";
    case InputActionPhase::Cancelled: return "cancelled";
  }
  return "?";
}

// One action of each kind the game uses: a move, a tap and a press.
InputActionMapDef TestMap() {
  // Move belongs to groups A and B, Tap to A, and Press to B through both its bindings, which is
  // what the mask test relies on. Tap and Press leave the kind at its default and act as buttons.
  // The order matters too: the lookup test expects Tap at index 1.
  return {.name = "Test",
          .actions = {{.name = "Move",
                       .kind = InputActionKind::Value,
                       .bindings = {{.path = "<Pointer>/position", .groups = {"A", "B"}}}},
                      {.name = "Tap",
                       .bindings = {{.path = "<Touchscreen>/press",
                                     .interaction = InputInteraction::Tap,
                                     .groups = {"A"}}}},
                      {.name = "Press",
                       .bindings = {{.path = "<Mouse>/leftButton",
                                     .interaction = InputInteraction::Press,
                                     .groups = {"B"}},
                                    {.path = "<Keyboard>/Space", .groups = {"B"}}}}}};
}

// Records what the actions report as lines of text. The callbacks are attached in the constructor,
// before a test can enable the map, so no phase is missed; being registered first, they also run
// ahead of callbacks a test adds to the same phase.
class InputActionMapTest : public testing::Test {
 protected:
  InputActionMapTest() {
    for (const auto& action : map.Actions()) {
      // Copied into the callback, which outlives this pass of the loop.
      const std::string name = action->Name();
      const auto note = [this, name](const InputActionContext& context) {
        std::string line = fmt::format("{} {}", name, PhaseName(context.phase));
        // Just the value action has a position worth checking, which gives lines such as "Move
        // performed 7.5,5".
        if (name == "Move") line += fmt::format(" {},{}", context.value.x, context.value.y);
        journal.push_back(line);
      };
      // One callback serves the three phases and tells them apart by the phase in its context.
      action->OnStarted(note);
      action->OnPerformed(note);
      action->OnCancelled(note);
    }
  }

  // Pushes the events and runs the frame that applies them.
  void Frame(std::initializer_list<InputEvent> events) {
    for (const auto& event : events)
      headless.engine.GetInput().Push(event);
    headless.RunFrames(1);
  }

  // Frames without input, to let time pass.
  void Wait(std::int64_t frames) { headless.RunFrames(frames); }

  // Must stay ahead of the map, whose initializer takes the input from this engine; members are
  // built in order of declaration and destroyed in reverse.
  support::HeadlessEngine headless;
  InputActionMap map{headless.engine.GetInput(), TestMap()};
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(InputActionMapTest, ReportsNothingWhileDisabled) {
  // With the map enabled, these two events would drive both Press and Move.
  Frame({MouseAt(PointerPhase::Down, {1, 1}), MouseAt(PointerPhase::Move, {2, 2})});
  EXPECT_TRUE(journal.empty());
}

TEST_F(InputActionMapTest, APressStartsAndPerformsAtOnceAndCancelsOnRelease) {
  map.Enable();
  Frame({MouseAt(PointerPhase::Down, {5, 5})});
  EXPECT_EQ(journal, (Journal{"Press started", "Press performed"}));
  EXPECT_TRUE(map.FindAction("Press").IsPressed());
  // Half a second of holding adds nothing to the journal: a press performs once, not once per
  // frame.
  Wait(30);
  Frame({MouseAt(PointerPhase::Up, {5, 5})});
  EXPECT_EQ(journal, (Journal{"Press started", "Press performed", "Press cancelled"}));
}

TEST_F(InputActionMapTest, BindingsWithoutAnInteractionBehaveAsPresses) {
  map.Enable();
  // Space is the binding of Press that names no interaction, yet the journal matches that of the
  // mouse button.
  Frame({KeyEvent{Key::Space, true}});
  Frame({KeyEvent{Key::Space, false}});
  EXPECT_EQ(journal, (Journal{"Press started", "Press performed", "Press cancelled"}));
}

struct TapCase {
  const char* name;
  // Frames between the one the finger goes down in and the one it comes up in; none: both in
  // one frame.
  std::optional<std::int64_t> framesBetween;
  // Any event can end the touch, so that losing focus can stand in for a finger event.
  InputEvent release;
  Journal heard;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const TapCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class InputActionMapTapTest : public InputActionMapTest,
                              public testing::WithParamInterface<TapCase> {};

TEST_P(InputActionMapTapTest, ATapIsAShortTouchThatEndsByLiftingTheFinger) {
  map.Enable();
  const TapCase& tap = GetParam();
  if (tap.framesBetween) {
    Frame({Finger(PointerPhase::Down, {10, 10})});
    // The touch lasts one frame more than the wait. Nine frames between make 10/60 s, about 0.17
    // s, and still a tap; thirteen make 14/60 s, about 0.23 s, and the tap is cancelled. Zero
    // means neighbouring frames, which differs from no value at all.
    Wait(*tap.framesBetween);
    Frame({tap.release});
  } else {
    // Both events are taken in by one frame, so the touch has no length, yet it must still start
    // and perform.
    Frame({Finger(PointerPhase::Down, {10, 10}), tap.release});
  }
  EXPECT_EQ(journal, tap.heard);
}

// The default longest tap is 0.2 s: twelve frames of 1/60 s.
INSTANTIATE_TEST_SUITE_P(
    Releases, InputActionMapTapTest,
    testing::Values(
        TapCase{"InTheSameFrame",
                std::nullopt,
                Finger(PointerPhase::Up, {10, 10}),
                {"Tap started", "Tap performed"}},
        TapCase{"Quick", 9, Finger(PointerPhase::Up, {10, 10}), {"Tap started", "Tap performed"}},
        TapCase{
            "TooLong", 13, Finger(PointerPhase::Up, {10, 10}), {"Tap started", "Tap cancelled"}},
        TapCase{"CancelledTouch",
                0,
                Finger(PointerPhase::Cancel, {10, 10}),
                {"Tap started", "Tap cancelled"}},
        TapCase{"FocusLost", 0, engine::FocusLostEvent{}, {"Tap started", "Tap cancelled"}}),
    support::CaseName());

TEST_F(InputActionMapTest, ValuesPerformOnMovesButNotOnThePressesThatPlaceThePointer) {
  map.Enable();
  // The Down places the pointer at 5,5 without a Move entry, and the move to that same point
  // reports nothing either. The first change of position by a move, to 7.5,5, is what performs.
  Frame({MouseAt(PointerPhase::Down, {5, 5}), MouseAt(PointerPhase::Move, {5, 5}),
         MouseAt(PointerPhase::Move, {7.5f, 5})});
  // The finger's Down makes the pointer jump from 7.5,5 to 100,100, again without a Move entry; it
  // does start Tap.
  Frame({Finger(PointerPhase::Down, {100, 100}), Finger(PointerPhase::Move, {100, 120})});
  EXPECT_EQ(journal, (Journal{"Press started", "Press performed", "Move performed 7.5,5",
                              "Tap started", "Move performed 100,120"}));
  EXPECT_EQ(map.FindAction("Move").ReadVector(), glm::vec2(100, 120));
}

TEST_F(InputActionMapTest, APressFromBeforeEnablingOnlyCancelsWhenReleased) {
  // Both go down while the map is disabled, so their starts are not reported.
  Frame({MouseAt(PointerPhase::Down, {1, 1}), Finger(PointerPhase::Down, {2, 2})});
  map.Enable();
  Frame({MouseAt(PointerPhase::Up, {1, 1}), Finger(PointerPhase::Up, {2, 2})});
  // A callback must cope with a cancel that had no start before it. The touch is short, yet Tap
  // does not perform, because its beginning was not observed. The entries follow the order of the
  // events, although Tap comes before Press in the map.
  EXPECT_EQ(journal, (Journal{"Press cancelled", "Tap cancelled"}));
}

TEST_F(InputActionMapTest, DisablingCancelsWhatIsInProgress) {
  map.Enable();
  Frame({MouseAt(PointerPhase::Down, {1, 1})});
  // The cancel comes from disabling; the later release must not add a second one.
  map.Disable();
  Frame({MouseAt(PointerPhase::Up, {1, 1})});
  EXPECT_EQ(journal, (Journal{"Press started", "Press performed", "Press cancelled"}));
}

TEST_F(InputActionMapTest, TheBindingMaskLeavesOtherGroupsOut) {
  // The mask has to be set before enabling, since changing it on an enabled map throws, as checked
  // below.
  map.SetBindingMask("A");
  map.Enable();
  EXPECT_THROW(map.SetBindingMask(std::nullopt), std::logic_error);
  // The mouse button is silent because both bindings of Press are in group B. Move stays active as
  // it is in both groups. The journal also shows that the failed attempt to clear the mask left it
  // in place.
  Frame({MouseAt(PointerPhase::Down, {1, 1}), MouseAt(PointerPhase::Move, {3, 1}),
         Finger(PointerPhase::Down, {2, 2}), Finger(PointerPhase::Up, {2, 2})});
  EXPECT_EQ(journal, (Journal{"Move performed 3,1", "Tap started", "Tap performed"}));
}

TEST_F(InputActionMapTest, ACallbackThatThrowsIsLoggedAndTheOthersRun) {
  support::LogCapture log;
  engine::InputAction& press = map.FindAction("Press");
  press.OnPerformed([](const InputActionContext&) { throw std::runtime_error("boom"); });
  // Declared ahead of the callback that removes it, which captures it by reference; the id is
  // filled in by the registration below, before a frame can run the callback.
  engine::InputCallbackId late;
  press.OnPerformed([&](const InputActionContext&) {
    journal.push_back("removes the last");
    press.RemoveCallback(late);
  });
  late = press.OnPerformed([&](const InputActionContext&) { journal.push_back("late"); });
  map.Enable();
  Frame({MouseAt(PointerPhase::Down, {1, 1})});
  // Callbacks of a phase run in the order they were added. The throwing one does not stop the
  // next, and "late" is missing because its removal takes effect during the same dispatch.
  EXPECT_EQ(journal, (Journal{"Press started", "Press performed", "removes the last"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Input action Press failed: boom"));
}

TEST_F(InputActionMapTest, TheTimeOfAnEventIsTheFrameThatTookItIn) {
  std::vector<double> durations;
  map.FindAction("Tap").OnPerformed(
      [&](const InputActionContext& context) { durations.push_back(context.duration); });
  map.Enable();
  Frame({Finger(PointerPhase::Down, {1, 1})});
  Wait(5);
  Frame({Finger(PointerPhase::Up, {1, 1})});
  ASSERT_EQ(durations.size(), 1u);
  // The finger goes down in one frame and comes up six frames later, after five idle ones: 6/60 =
  // 0.1 s, well inside the tap limit.
  EXPECT_NEAR(durations[0], 6.0 / 60.0, 1e-9);
}

struct BadMapCase {
  const char* name;
  InputActionDef action;
  std::string message;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const BadMapCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class InputActionMapDefinitionTest : public testing::TestWithParam<BadMapCase> {};

TEST_P(InputActionMapDefinitionTest, RejectsBindingsThatCannotWork) {
  support::HeadlessEngine headless;
  try {
    // Validation happens in the constructor, so a bad definition does not wait for Enable or for
    // an event to be noticed.
    InputActionMap map(headless.engine.GetInput(), {.name = "Bad", .actions = {GetParam().action}});
    FAIL() << "no exception";
  } catch (const std::invalid_argument& error) {
    // The expected message is a std::string, so this compares the characters and not two pointers.
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

// The first two cases fail while the path is looked up, and their message quotes the path; a known
// device with an unknown key is no better than an unknown device. The other three have valid paths
// that do not suit the action's kind, so their message starts with the action's name. "Fire" sets
// no kind and is treated as a button.
INSTANTIATE_TEST_SUITE_P(
    Definitions, InputActionMapDefinitionTest,
    testing::Values(BadMapCase{"UnknownPath",
                               {.name = "Jump", .bindings = {{.path = "<Gamepad>/buttonSouth"}}},
                               "InputControl: unknown control path \"<Gamepad>/buttonSouth\""},
                    BadMapCase{"UnknownKey",
                               {.name = "Jump", .bindings = {{.path = "<Keyboard>/Hyper"}}},
                               "InputControl: unknown control path \"<Keyboard>/Hyper\""},
                    BadMapCase{"ButtonOnAValue",
                               {.name = "Aim",
                                .kind = InputActionKind::Value,
                                .bindings = {{.path = "<Pointer>/press"}}},
                               "InputAction Aim: <Pointer>/press cannot drive a value action"},
                    BadMapCase{"PositionOnAButton",
                               {.name = "Fire", .bindings = {{.path = "<Pointer>/position"}}},
                               "InputAction Fire: <Pointer>/position cannot drive a button action"},
                    BadMapCase{"InteractionOnAValue",
                               {.name = "Aim",
                                .kind = InputActionKind::Value,
                                .bindings = {{.path = "<Pointer>/position",
                                              .interaction = InputInteraction::Tap}}},
                               "InputAction Aim: interactions apply to button actions only"}),
    support::CaseName());

TEST(InputActionMapLookup, NamesTheMapAndTheMissingAction) {
  support::HeadlessEngine headless;
  InputActionMap map(headless.engine.GetInput(), TestMap());
  // Comparing addresses shows that the lookup returns the map's own action and not a copy, so
  // callbacks added through it take effect.
  EXPECT_EQ(&map.FindAction("Tap"), map.Actions()[1].get());
  try {
    (void)map.FindAction("Jump");
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "InputActionMap Test: no action Jump");
  }
  // Names must be unique within a map, since they are the key for FindAction.
  EXPECT_THROW(InputActionMap(headless.engine.GetInput(),
                              {.name = "Twice", .actions = {{.name = "A"}, {.name = "A"}}}),
               std::invalid_argument);
}

TEST(InputControlScheme, IsSupportedOnceEveryDeviceItNeedsHasBeenSeen) {
  support::HeadlessEngine headless;
  engine::Input& input = headless.engine.GetInput();
  const engine::InputControlScheme scheme{
      .name = "Keyboard&mouse",
      .bindingGroup = "Keyboard&mouse",
      .requiredDevices = {engine::InputDeviceKind::Keyboard, engine::InputDeviceKind::Mouse}};
  // A device counts as seen once a frame has taken in an event from it. The mouse alone does not
  // satisfy a scheme that needs two devices; the key press that follows completes it.
  input.Push(MouseAt(PointerPhase::Move, {1, 1}));
  headless.RunFrames(1);
  EXPECT_FALSE(scheme.IsSupportedBy(input));
  input.Push(KeyEvent{Key::A, true});
  headless.RunFrames(1);
  EXPECT_TRUE(scheme.IsSupportedBy(input));
}

}  // namespace
