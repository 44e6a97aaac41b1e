/*
 * Checks the one-line text form of input events in both directions. A table of events and their
 * texts is formatted and parsed back, and separate tests cover float precision and loose spacing.
 * A second table holds malformed lines with the exact message the parser must give. The texts use
 * fixed words and field order, so a change to the format shows up here as a failed comparison.
 */
#include "engine/input/input_event_text.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::KeyEvent;
using engine::MouseButton;
using engine::PointerEvent;
using engine::PointerKind;
using engine::PointerPhase;

// Equal when they print alike: every field appears in the text.
bool SameEvent(const InputEvent& left, const InputEvent& right) {
  // The variant index is compared first, so events of different types are unequal whatever their
  // text.
  return left.index() == right.index() &&
         engine::FormatInputEvent(left) == engine::FormatInputEvent(right);
}

// One event with the exact text it must be written as; the same text is then parsed, so both
// directions are held to one spelling.
struct TextCase {
  const char* name;
  InputEvent event;
  std::string text;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const TextCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class InputEventTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(InputEventTextTest, WritesAndReadsBack) {
  EXPECT_EQ(engine::FormatInputEvent(GetParam().event), GetParam().text);
  EXPECT_TRUE(SameEvent(engine::ParseInputEvent(GetParam().text), GetParam().event));
}

// Pointer lines give kind, phase, x, y, finger and button in that order, and whole coordinates
// print without a decimal point: {270, 480} becomes "270 480". Key::Unknown has to survive the
// round trip here, even though KeyFromName does not accept the name "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Events, InputEventTextTest,
    testing::Values(
        TextCase{
            "MouseDown",
            PointerEvent{PointerKind::Mouse, PointerPhase::Down, {270, 480}, 0, MouseButton::Left},
            "pointer mouse down 270 480 0 left"},
        TextCase{
            "TouchMove",
            PointerEvent{
                PointerKind::Touch, PointerPhase::Move, {10.5f, -2.25f}, 81, MouseButton::None},
            "pointer touch move 10.5 -2.25 81 none"},
        TextCase{
            "TouchCancel",
            PointerEvent{PointerKind::Touch, PointerPhase::Cancel, {0, 0}, 1, MouseButton::None},
            "pointer touch cancel 0 0 1 none"},
        TextCase{"RightButtonUp",
                 PointerEvent{PointerKind::Mouse, PointerPhase::Up, {1, 2}, 0, MouseButton::Right},
                 "pointer mouse up 1 2 0 right"},
        TextCase{"KeyDown", KeyEvent{Key::LeftCtrl, true}, "key LeftCtrl down"},
        TextCase{"KeyUp", KeyEvent{Key::Digit7, false}, "key Digit7 up"},
        TextCase{"UnknownKey", KeyEvent{Key::Unknown, true}, "key Unknown down"},
        TextCase{"FocusLost", engine::FocusLostEvent{}, "focus lost"}),
    support::CaseName());

TEST(InputEventText, PositionsReadBackToTheSameBits) {
  // 0.1 and 1/3 have no exact binary form, so too few printed digits would read back as a
  // neighbouring float. Negative zero is here for its sign, which the text must keep.
  for (const float value : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.789f, -0.0f}) {
    const PointerEvent event{
        PointerKind::Mouse, PointerPhase::Move, {value, -value}, 0, MouseButton::None};
    // std::get throws if the text reads back as another type of event, which fails the test.
    const auto back =
        std::get<PointerEvent>(engine::ParseInputEvent(engine::FormatInputEvent(event)));
    // Bits are compared because -0.0f == 0.0f is true and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.position.x), std::bit_cast<std::uint32_t>(value));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.position.y), std::bit_cast<std::uint32_t>(-value));
  }
}

TEST(InputEventText, ToleratesExtraSpacesAndTabs) {
  // Covers leading and trailing blanks, a tab as separator and a run of several spaces.
  EXPECT_TRUE(SameEvent(engine::ParseInputEvent("  key\tA   down "), KeyEvent{Key::A, true}));
}

struct BadTextCase {
  const char* name;
  std::string text;
  std::string message;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const BadTextCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class InputEventBadTextTest : public testing::TestWithParam<BadTextCase> {};

TEST_P(InputEventBadTextTest, SaysWhatIsWrong) {
  // The catch names the parser's own error type, so an exception that is not one, such as a
  // standard conversion error, also fails the test.
  try {
    (void)engine::ParseInputEvent(GetParam().text);
    FAIL() << "no exception";
  } catch (const engine::InputEventTextError& error) {
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

// Messages quote just the word at fault: "jump 1 2" complains about "jump". A missing field is
// answered with the whole expected form, except that "focus" on its own counts as an unknown
// event. Numbers must use up their word, so "1x" is refused; "nan" is refused for not being
// finite, and a finger id must be whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, InputEventBadTextTest,
    testing::Values(
        BadTextCase{"Empty", "", "expected an input event"},
        BadTextCase{"UnknownEvent", "jump 1 2", "unknown event \"jump\""},
        BadTextCase{"FocusWithoutLost", "focus", "unknown event \"focus\""},
        BadTextCase{"TooFewPointerFields", "pointer mouse down 1 2",
                    "expected \"pointer KIND PHASE X Y FINGER BUTTON\""},
        BadTextCase{"UnknownKind", "pointer pen down 1 2 0 none", "unknown pointer kind \"pen\""},
        BadTextCase{"UnknownPhase", "pointer mouse hover 1 2 0 none",
                    "unknown pointer phase \"hover\""},
        BadTextCase{"BadNumber", "pointer mouse down 1x 2 0 left", "bad number \"1x\""},
        BadTextCase{"NotFinite", "pointer mouse down nan 2 0 left", "bad number \"nan\""},
        BadTextCase{"FractionalFinger", "pointer touch down 1 2 0.5 none", "bad number \"0.5\""},
        BadTextCase{"UnknownButton", "pointer mouse down 1 2 0 fourth",
                    "unknown mouse button \"fourth\""},
        BadTextCase{"UnknownKeyName", "key Hyper down", "unknown key \"Hyper\""},
        BadTextCase{"UnknownKeyState", "key A pressed", "unknown key state \"pressed\""},
        BadTextCase{"KeyWithoutState", "key A", "expected \"key NAME down|up\""}),
    support::CaseName());

}  // namespace
