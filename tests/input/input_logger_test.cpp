/*
 * Drives an InputLogger component with one mouse press, move and release, and compares the info
 * lines it writes with those its switches should allow. A case pairs switches with expected lines;
 * the fixture adds the component to the world, sends the events through the engine's input queue
 * and filters the captured log. Two further tests cover a destroyed logger, which must go quiet,
 * and a JSON template that sets the switches by field name.
 */
#include "input/input_logger.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/object_tree_reader.h"
#include "engine/scene/world.h"
#include "input/input_components.h"
#include "input/input_module_fixture.h"
#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

using engine::PointerPhase;
using support::Mouse;

struct Switches {
  bool tap = false;
  bool pointer = false;
  bool pointerMove = false;
  bool drag = false;
  bool dragMove = false;
};

struct LoggerCase {
  const char* name;
  Switches switches;
  std::vector<std::string> lines;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const LoggerCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// The expected texts all follow from PressMoveRelease: press at (10, 20), move to (14, 20),
// release there.
const std::string kTap = "<color=green>Input:</color> Tap at position: (10.00, 20.00)";
const std::string kDown = "<color=green>Input:</color> Pointer down at position: (10.00, 20.00)";
const std::string kMove = "<color=green>Input:</color> Pointer move at position: (14.00, 20.00)";
const std::string kUp = "<color=green>Input:</color> Pointer up at position: (14.00, 20.00)";
// At the start all three positions are the press point, so both deltas are zero.
const std::string kDragStart =
    "<color=green>Input:</color> Drag start event, info: (DragInfo) start position: (10.00, "
    "20.00), previous position: (10.00, 20.00), current position: (10.00, 20.00), delta: (0.00, "
    "0.00), overall delta: (0.00, 0.00)";
// Delta is current minus previous: 14 - 10 = 4 on the x axis.
const std::string kDrag =
    "<color=green>Input:</color> Drag event, info: (DragInfo) start position: (10.00, 20.00), "
    "previous position: (10.00, 20.00), current position: (14.00, 20.00), delta: (4.00, 0.00), "
    "overall delta: (4.00, 0.00)";
// The release repeats the last move's position, so delta is 14 - 14 = 0 while the overall delta
// stays 14 - 10 = 4.
const std::string kDragEnd =
    "<color=green>Input:</color> Drag end event, info: (DragInfo) start position: (10.00, "
    "20.00), previous position: (14.00, 20.00), current position: (14.00, 20.00), delta: (0.00, "
    "0.00), overall delta: (4.00, 0.00)";

class InputLoggerTest : public support::InputModuleTest,
                        public testing::WithParamInterface<LoggerCase> {
 protected:
  // Writes all five switches, so no case depends on the component's defaults. They are set after
  // AddComponent has returned but before another frame runs.
  twindle::InputLogger& AddLogger(const Switches& switches) {
    auto& logger =
        harness.World().CreateObject("Input Logger").AddComponent<twindle::InputLogger>();
    logger.logTap = switches.tap;
    logger.logPointer = switches.pointer;
    logger.logPointerMove = switches.pointerMove;
    logger.logDrag = switches.drag;
    logger.logDragMove = switches.dragMove;
    return logger;
  }

  void PressMoveRelease() {
    Frame({Mouse(PointerPhase::Down, {10, 20})});
    Frame({Mouse(PointerPhase::Move, {14, 20})});
    Frame({Mouse(PointerPhase::Up, {14, 20})});
  }

  // Keeps only lines with the input prefix, in logged order, so info lines from other parts of the
  // application can't disturb the comparison.
  [[nodiscard]] std::vector<std::string> InputLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts(engine::LogLevel::Info)) {
      if (text.starts_with("<color=green>Input:</color>")) lines.push_back(text);
    }
    return lines;
  }

  // Constructed after the base fixture, by which time the application has started and run its
  // first frame.
  support::LogCapture log;
};

TEST_P(InputLoggerTest, WritesTheEventsItsSwitchesAskFor) {
  AddLogger(GetParam().switches);
  PressMoveRelease();
  EXPECT_EQ(InputLines(), GetParam().lines);
}

// A mouse tap is reported at the press, so kTap comes before kDown. The two move switches only add
// to their parent switch: set alone they log nothing.
INSTANTIATE_TEST_SUITE_P(
    Switches, InputLoggerTest,
    testing::Values(
        LoggerCase{"Nothing", {}, {}}, LoggerCase{"Taps", {.tap = true}, {kTap}},
        LoggerCase{"PointerWithoutMoves", {.pointer = true}, {kDown, kUp}},
        LoggerCase{"PointerWithMoves", {.pointer = true, .pointerMove = true}, {kDown, kMove, kUp}},
        LoggerCase{"MovesAloneSayNothing", {.pointerMove = true, .dragMove = true}, {}},
        LoggerCase{"DragsWithoutMoves", {.drag = true}, {kDragStart, kDragEnd}},
        LoggerCase{
            "Everything",
            {.tap = true, .pointer = true, .pointerMove = true, .drag = true, .dragMove = true},
            {kTap, kDown, kDragStart, kMove, kDrag, kUp, kDragEnd}}),
    support::CaseName());

TEST_F(InputLoggerTest, StopsListeningWhenDestroyed) {
  twindle::InputLogger& logger = AddLogger({.tap = true});
  harness.World().Destroy(logger.GetObject());
  // An empty frame separates the destruction from the input, so the logger is gone before the
  // press arrives even if the world removes objects during a frame.
  Frame();
  PressMoveRelease();
  EXPECT_TRUE(InputLines().empty());
}

TEST(InputLoggerFields, TemplatesSetItsSwitchesByName) {
  // The template names its component by the string InputLogger, so the component types are
  // registered before the tree is read.
  twindle::RegisterInputComponents();
  const auto tree = engine::ReadTemplateTree(
      R"({"name": "Logger", "components": [{"type": "InputLogger", "logTap": true,
          "logPointer": true, "logPointerMove": true, "logDrag": true, "logDragMove": true}]})",
      "logger.json", {});
  const auto* logger = tree->GetComponent<twindle::InputLogger>();
  ASSERT_NE(logger, nullptr);
  EXPECT_TRUE(logger->logTap && logger->logPointer && logger->logPointerMove && logger->logDrag &&
              logger->logDragMove);
}

}  // namespace
