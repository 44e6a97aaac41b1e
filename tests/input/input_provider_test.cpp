/*
 * Feeds mouse, touch and synthetic input through the engine's queue and compares what the input
 * provider reports, noted in the journal as text, with an expected sequence. Listen creates the
 * provider and adds the journal's handlers, so it has to run before input that a test wants to
 * hear; the unstarted-drag cases press first on purpose. The parameterized cases spell their input
 * out frame by frame, with quiet frames to let time pass, because a touch counts as a tap only
 * when it is short.
 */
#include "input/input_provider.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/loop/synthetic_input.h"
#include "input/input_module_fixture.h"
#include "support/case_name.h"

namespace {

using engine::InputEvent;
using engine::MouseButton;
using engine::PointerPhase;
using support::Finger;
using support::Journal;
using support::Mouse;

class InputProviderTest : public support::InputModuleTest {};

// One frame's input, then frames without any.
struct Step {
  // All of these are pushed before one frame runs, so that frame takes them in together and in
  // this order.
  std::vector<InputEvent> events;
  // Extra frames after the one with the events. With 3, a press in frame 1 is followed by quiet
  // frames 2 to 4, and the next step's events arrive in frame 5.
  std::int64_t quietFrames = 0;
};

struct OrderCase {
  const char* name;
  std::vector<Step> steps;
  // The whole journal, compared exactly: an extra, missing or misplaced report fails the case. The
  // two pointer kinds differ in their taps: a mouse taps at the press, ahead of "down", and a
  // finger at the release, ahead of "up".
  Journal heard;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const OrderCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class InputProviderOrderTest : public support::InputModuleTest,
                               public testing::WithParamInterface<OrderCase> {};

TEST_P(InputProviderOrderTest, ReportsPressMoveReleaseAndTapInOrder) {
  // The handlers must be in place before the first step, or its press would go unheard and no drag
  // would start.
  Listen();
  for (const Step& step : GetParam().steps) {
    for (const InputEvent& event : step.events)
      Engine().GetInput().Push(event);
    harness.RunFrames(1 + step.quietFrames);
  }
  EXPECT_EQ(journal, GetParam().heard);
}

// A touch released 4 frames after its press taps; one held for 61 does not. TouchReleasedElsewhere
// has no move event, so the release reports neither a move nor a drag, and the drag end still has
// the press point as previous. A second finger is ignored entirely while the first is down. Losing
// focus ends the press at the last known position, (4, 1), so the real release later adds no
// second "up" or drag end, though the move before it is still reported.
INSTANTIATE_TEST_SUITE_P(
    Input, InputProviderOrderTest,
    testing::Values(
        OrderCase{
            "MousePressMoveRelease",
            {{{Mouse(PointerPhase::Down, {10, 20})}},
             {{Mouse(PointerPhase::Move, {20, 20})}},
             {{Mouse(PointerPhase::Up, {20, 20})}}},
            {"tap (10.00, 20.00)", "down (10.00, 20.00)",
             "drag start (10.00, 20.00) delta (0.00, 0.00)", "move (20.00, 20.00)",
             "drag (20.00, 20.00) delta (10.00, 0.00) overall (10.00, 0.00)", "up (20.00, 20.00)",
             "drag end (20.00, 20.00) previous (20.00, 20.00) start (10.00, 20.00)"}},
        OrderCase{
            "MouseClickWithinOneFrame",
            {{{Mouse(PointerPhase::Down, {5, 6}), Mouse(PointerPhase::Up, {5, 6})}}},
            {"tap (5.00, 6.00)", "down (5.00, 6.00)", "drag start (5.00, 6.00) delta (0.00, 0.00)",
             "up (5.00, 6.00)", "drag end (5.00, 6.00) previous (5.00, 6.00) start (5.00, 6.00)"}},
        OrderCase{"MouseOtherButtonsAreNoPointer",
                  {{{Mouse(PointerPhase::Down, {5, 6}, MouseButton::Right)}},
                   {{Mouse(PointerPhase::Up, {5, 6}, MouseButton::Right)}}},
                  {}},
        OrderCase{
            "MoveWithoutPress", {{{Mouse(PointerPhase::Move, {3, 4})}}}, {"move (3.00, 4.00)"}},
        OrderCase{
            "TouchPressMoveRelease",
            {{{Finger(PointerPhase::Down, {10, 20})}, 30},
             {{Finger(PointerPhase::Move, {20, 20})}},
             {{Finger(PointerPhase::Up, {20, 20})}}},
            {"down (10.00, 20.00)", "drag start (10.00, 20.00) delta (0.00, 0.00)",
             "move (20.00, 20.00)", "drag (20.00, 20.00) delta (10.00, 0.00) overall (10.00, 0.00)",
             "up (20.00, 20.00)",
             "drag end (20.00, 20.00) previous (20.00, 20.00) start (10.00, 20.00)"}},
        OrderCase{
            "TouchTap",
            {{{Finger(PointerPhase::Down, {30, 40})}, 3}, {{Finger(PointerPhase::Up, {30, 40})}}},
            {"down (30.00, 40.00)", "drag start (30.00, 40.00) delta (0.00, 0.00)",
             "tap (30.00, 40.00)", "up (30.00, 40.00)",
             "drag end (30.00, 40.00) previous (30.00, 40.00) start (30.00, 40.00)"}},
        OrderCase{
            "TouchHeldTooLongForATap",
            {{{Finger(PointerPhase::Down, {30, 40})}, 60}, {{Finger(PointerPhase::Up, {30, 40})}}},
            {"down (30.00, 40.00)", "drag start (30.00, 40.00) delta (0.00, 0.00)",
             "up (30.00, 40.00)",
             "drag end (30.00, 40.00) previous (30.00, 40.00) start (30.00, 40.00)"}},
        OrderCase{
            "TouchReleasedElsewhere",
            {{{Finger(PointerPhase::Down, {30, 40})}, 60}, {{Finger(PointerPhase::Up, {35, 40})}}},
            {"down (30.00, 40.00)", "drag start (30.00, 40.00) delta (0.00, 0.00)",
             "up (35.00, 40.00)",
             "drag end (35.00, 40.00) previous (30.00, 40.00) start (30.00, 40.00)"}},
        OrderCase{
            "SecondFingerIsNoPointer",
            {{{Finger(PointerPhase::Down, {1, 1}, 1), Finger(PointerPhase::Down, {9, 9}, 2)}, 30},
             {{Finger(PointerPhase::Move, {8, 8}, 2), Finger(PointerPhase::Up, {8, 8}, 2)}},
             {{Finger(PointerPhase::Up, {1, 1}, 1)}}},
            {"down (1.00, 1.00)", "drag start (1.00, 1.00) delta (0.00, 0.00)", "up (1.00, 1.00)",
             "drag end (1.00, 1.00) previous (1.00, 1.00) start (1.00, 1.00)"}},
        OrderCase{
            "FocusLostMidDrag",
            {{{Mouse(PointerPhase::Down, {1, 1})}},
             {{Mouse(PointerPhase::Move, {4, 1})}},
             {{engine::FocusLostEvent{}}},
             {{Mouse(PointerPhase::Move, {6, 1}), Mouse(PointerPhase::Up, {6, 1})}}},
            {"tap (1.00, 1.00)", "down (1.00, 1.00)", "drag start (1.00, 1.00) delta (0.00, 0.00)",
             "move (4.00, 1.00)", "drag (4.00, 1.00) delta (3.00, 0.00) overall (3.00, 0.00)",
             "up (4.00, 1.00)", "drag end (4.00, 1.00) previous (4.00, 1.00) start (1.00, 1.00)",
             "move (6.00, 1.00)"}}),
    support::CaseName());

// One pointer's press, move and release, each given a frame of its own. Every case presses at (10,
// 10), which the text expected after the second press relies on.
struct UnstartedDragCase {
  const char* name;
  InputEvent press;
  InputEvent move;
  InputEvent release;
  Journal heard;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const UnstartedDragCase& testCase, std::ostream* out) {
    *out << testCase.name;
  }
};

class InputProviderUnstartedDragTest : public support::InputModuleTest,
                                       public testing::WithParamInterface<UnstartedDragCase> {};

// The press began before the provider listened: the player held it through the start-up.
TEST_P(InputProviderUnstartedDragTest, MovesAndTheReleaseDragNothing) {
  // This frame passes before Listen first asks for the provider, so nobody hears the press and no
  // drag is started.
  Frame({GetParam().press});
  Listen();
  Frame({GetParam().move});
  Frame({GetParam().release});
  // The move and the release are still reported as pointer events, but without a drag start there
  // must be no drag and no drag end.
  EXPECT_EQ(journal, GetParam().heard);
  journal.clear();
  // After the release a fresh press has to start a drag as usual, which shows that the missed one
  // leaves nothing behind. The drag start is the last report of a press for both pointer kinds, so
  // it is found at the back.
  Frame({GetParam().press});
  EXPECT_EQ(journal.back(), "drag start (10.00, 10.00) delta (0.00, 0.00)");
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, InputProviderUnstartedDragTest,
    testing::Values(UnstartedDragCase{"Mouse",
                                      Mouse(PointerPhase::Down, {10, 10}),
                                      Mouse(PointerPhase::Move, {12, 10}),
                                      Mouse(PointerPhase::Up, {12, 10}),
                                      {"move (12.00, 10.00)", "up (12.00, 10.00)"}},
                    UnstartedDragCase{"Touch",
                                      Finger(PointerPhase::Down, {10, 10}),
                                      Finger(PointerPhase::Move, {12, 10}),
                                      Finger(PointerPhase::Up, {12, 10}),
                                      {"move (12.00, 10.00)", "up (12.00, 10.00)"}}),
    support::CaseName());

TEST_F(InputProviderTest, SyntheticInputTakesTheWindowsPath) {
  Listen();
  engine::SyntheticInput finger(Engine(), {.pointer = engine::PointerKind::Touch});
  // The events are scheduled at times counted from now, the release 0.1 seconds ahead, so the
  // frames run below have to reach past that moment.
  const double now = finger.Now();
  finger.PointerDown(now, {50, 60});
  finger.PointerMove(now + 0.05, {52, 60});
  finger.PointerUp(now + 0.1, {52, 60});
  harness.RunFrames(10);
  // The finger travels 2 units and still taps: a short touch isn't disqualified by this small
  // movement, and the tap is reported where it was released, at (52, 60), not where it was
  // pressed.
  EXPECT_EQ(
      journal,
      (Journal{"down (50.00, 60.00)", "drag start (50.00, 60.00) delta (0.00, 0.00)",
               "move (52.00, 60.00)", "drag (52.00, 60.00) delta (2.00, 0.00) overall (2.00, 0.00)",
               "tap (52.00, 60.00)", "up (52.00, 60.00)",
               "drag end (52.00, 60.00) previous (52.00, 60.00) start (50.00, 60.00)"}));
}

TEST_F(InputProviderTest, HandlersRunInTheOrderAddedAndCanBeRemoved) {
  twindle::IInputProvider& input = Listen();
  // Added after Listen's own tap handler. The returned id is the handle needed to remove this
  // handler and leave the other in place.
  const corvane::ListenerId second =
      input.AddOnTap([this](const glm::vec2&) { journal.push_back("second tap handler"); });
  Frame({Mouse(PointerPhase::Down, {1, 1}), Mouse(PointerPhase::Up, {1, 1})});
  input.RemoveOnTap(second);
  // The first click's entries go, so the zero count below speaks only for the press that follows
  // the removal.
  journal.clear();
  // A press without a release is enough, because a mouse taps as soon as it goes down.
  Frame({Mouse(PointerPhase::Down, {2, 2})});
  EXPECT_EQ(journal.front(), "tap (2.00, 2.00)");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "second tap handler"), 0);
}

// Asks the provider directly instead of reading the journal. A mouse that only hovers already sets
// the position, and a finger that then goes down takes it over.
TEST_F(InputProviderTest, PointerPositionIsReadWhenAsked) {
  twindle::IInputProvider& input = Listen();
  Frame({Mouse(PointerPhase::Move, {12, 34})});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(12, 34));
  Frame({Finger(PointerPhase::Down, {56, 78})});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(56, 78));
}

}  // namespace
