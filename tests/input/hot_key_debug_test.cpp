/*
 * Checks which debug actions run for which keys and clicks. The fixture registers four actions
 * that write to one shared journal, so both the choice of actions and their order can be compared.
 * Input is pushed into the engine, a frame is run, and CheckActions then runs whatever matches.
 * The table cases call CheckActions by hand, while one test lets StartChecking do it each frame.
 * The last test builds a separate instance to see how an exception is handled.
 */
#include "input/hot_key_debug.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "input/input_module_fixture.h"
#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::KeyEvent;
using engine::MouseButton;
using engine::PointerPhase;
using support::Journal;
using support::Mouse;

// Supplies only its main key. The cases below show that Ctrl and Alt, from either side of the
// keyboard, must be held as well.
class NotingKeyAction final : public twindle::KeyboardAction {
 public:
  NotingKeyAction(std::shared_ptr<Journal> journal, engine::Key key) : journal(journal), key(key) {}

  void Inject(corvane::Injector& injector) override {
    engineSeen = injector.Get<engine::Engine>() != nullptr;
  }
  void Action() override { journal->push_back("key " + std::string(engine::KeyName(key))); }

  // Set during injection, which lets a test see that registering an action also injects it.
  bool engineSeen = false;

 protected:
  [[nodiscard]] engine::Key Key() const override { return key; }

 private:
  std::shared_ptr<Journal> journal;
  engine::Key key;
};

// Asks for left Shift to be held in addition to the click.
class ShiftClickAction final : public twindle::MouseClickAction {
 public:
  explicit ShiftClickAction(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
  void Action() override { journal->push_back("shift click"); }

 protected:
  [[nodiscard]] std::vector<engine::Key> Keys() const override { return {Key::LeftShift}; }

 private:
  std::shared_ptr<Journal> journal;
};

// Overrides neither keys nor button, so it answers a right click as well as a left one, whether or
// not Shift is held.
class AnyClickAction final : public twindle::MouseClickAction {
 public:
  explicit AnyClickAction(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
  void Action() override { journal->push_back("click"); }

 private:
  std::shared_ptr<Journal> journal;
};

class LeftClickAction final : public twindle::LeftMouseClickAction {
 public:
  explicit LeftClickAction(std::shared_ptr<Journal> journal) : journal(std::move(journal)) {}
  void Action() override { journal->push_back("left click"); }

 private:
  std::shared_ptr<Journal> journal;
};

class HotKeyDebugTest : public support::InputModuleTest {
 protected:
  HotKeyDebugTest() {
    hotKeys = std::dynamic_pointer_cast<twindle::HotKeyDebug>(Get<twindle::IHotKeyDebug>());
    // Actions run in the order they are registered: a left click with Shift held is expected to
    // give "shift click", "click", "left click".
    hotKeys->RegisterAction(std::make_shared<NotingKeyAction>(actions, Key::C));
    hotKeys->RegisterAction(std::make_shared<ShiftClickAction>(actions));
    hotKeys->RegisterAction(std::make_shared<AnyClickAction>(actions));
    hotKeys->RegisterAction(std::make_shared<LeftClickAction>(actions));
  }

  // Initialized before the constructor's body runs, which already hands it to the actions.
  std::shared_ptr<Journal> actions = std::make_shared<Journal>();
  std::shared_ptr<twindle::HotKeyDebug> hotKeys;
};

struct HotKeyCase {
  const char* name;
  // One inner list per frame. An empty list is a frame without new input, in which keys pressed
  // earlier stay down.
  std::vector<std::vector<InputEvent>> frames;
  Journal ran;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const HotKeyCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class HotKeyCaseTest : public HotKeyDebugTest, public testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyCaseTest, RunsTheActionsTheFramesInputTriggers) {
  // Each frame's input, then one check, as the per-frame routine would run it.
  for (const auto& frame : GetParam().frames) {
    for (const InputEvent& event : frame)
      Engine().GetInput().Push(event);
    // The frame takes in the pushed events before the check looks at them.
    harness.RunFrames(1);
    hotKeys->CheckActions();
  }
  EXPECT_EQ(*actions, GetParam().ran);
}

KeyEvent Down(Key key) {
  return {key, true};
}

// HeldKeyTriggersOnce runs two more frames with the keys still down and expects no repeat, because
// only the press counts. In ModifiersReleasedBeforeTheKey, Ctrl goes up in the very frame C goes
// down, so having been held one frame earlier is not enough. Extra keys do not block an action:
// Shift with a left click also runs the two plain click actions.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyCaseTest,
    testing::Values(
        HotKeyCase{
            "CtrlAltKey", {{Down(Key::LeftCtrl), Down(Key::LeftAlt), Down(Key::C)}}, {"key C"}},
        HotKeyCase{"RightSideModifiers",
                   {{Down(Key::RightCtrl), Down(Key::RightAlt), Down(Key::C)}},
                   {"key C"}},
        HotKeyCase{"KeyAlone", {{Down(Key::C)}}, {}},
        HotKeyCase{"CtrlOnly", {{Down(Key::LeftCtrl), Down(Key::C)}}, {}},
        HotKeyCase{"OtherKey", {{Down(Key::LeftCtrl), Down(Key::LeftAlt), Down(Key::F)}}, {}},
        HotKeyCase{"HeldKeyTriggersOnce",
                   {{Down(Key::LeftCtrl), Down(Key::LeftAlt), Down(Key::C)}, {}, {}},
                   {"key C"}},
        HotKeyCase{"ModifiersReleasedBeforeTheKey",
                   {{Down(Key::LeftCtrl), Down(Key::LeftAlt)},
                    {KeyEvent{Key::LeftCtrl, false}, Down(Key::C)}},
                   {}},
        HotKeyCase{"LeftClick", {{Mouse(PointerPhase::Down, {1, 1})}}, {"click", "left click"}},
        HotKeyCase{
            "RightClick", {{Mouse(PointerPhase::Down, {1, 1}, MouseButton::Right)}}, {"click"}},
        HotKeyCase{"ShiftLeftClick",
                   {{Down(Key::LeftShift), Mouse(PointerPhase::Down, {1, 1})}},
                   {"shift click", "click", "left click"}}),
    support::CaseName());

TEST_F(HotKeyDebugTest, RegisteringInjectsTheAction) {
  auto action = std::make_shared<NotingKeyAction>(actions, Key::R);
  hotKeys->RegisterAction(action);
  EXPECT_TRUE(action->engineSeen);
  // The fixture's four actions and this one.
  EXPECT_EQ(hotKeys->ActionCount(), 5u);
  EXPECT_THROW(hotKeys->RegisterAction(nullptr), std::invalid_argument);
}

TEST_F(HotKeyDebugTest, KeysDoNothingUntilTheCheckingStarts) {
  // The whole combination is pressed, but nothing has called CheckActions yet.
  Frame({Down(Key::LeftCtrl), Down(Key::LeftAlt), Down(Key::C)});
  EXPECT_TRUE(actions->empty());
  hotKeys->StartChecking();
  // Starting twice must not check twice a frame; the single journal entry at the end shows it.
  hotKeys->StartChecking();
  // C is still down from the first frame, so it has to go up before it can count as a new press.
  // Ctrl and Alt stay held throughout.
  Frame({KeyEvent{Key::C, false}});
  Frame({Down(Key::C)});
  EXPECT_EQ(*actions, (Journal{"key C"}));
}

class ThrowingAction final : public twindle::LeftMouseClickAction {
 public:
  void Action() override { throw std::runtime_error("no level"); }
};

TEST_F(HotKeyDebugTest, AnActionThatThrowsIsLoggedAndTheOthersRun) {
  support::LogCapture log;
  // A separate instance without the fixture's four actions, so the journal can hold only what is
  // registered here. It is made by hand and therefore has to be injected before use.
  auto fresh = std::make_shared<twindle::HotKeyDebug>();
  corvane::Injector& injector = root->Context()->GetInjectionBinder().GetInjector();
  injector.Inject(*fresh);
  // Registered ahead of the working action, so the "left click" entry proves that the check went
  // on after the exception.
  fresh->RegisterAction(std::make_shared<ThrowingAction>());
  fresh->RegisterAction(std::make_shared<LeftClickAction>(actions));
  Frame({Mouse(PointerPhase::Down, {1, 1})});
  fresh->CheckActions();
  EXPECT_EQ(*actions, (Journal{"left click"}));
  // The exception's own text is part of the logged error.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Debug hot key failed: no level"));
}

}  // namespace
