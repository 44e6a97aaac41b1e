/*
 * Checks a component that a button click uses to show or hide a list of objects and that keeps the
 * outcome as text in the key-value store. The fixture starts an app harness with two panels; a
 * test adds a button object carrying the switcher and runs a frame, so that the switcher starts
 * and listens to the button. Clicks then go through the button's own event, and the results are
 * read from the panels' active flags and from the store.
 */
#include "util/enable_switcher.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "support/app/app_harness.h"
#include "support/app/test_installer.h"

namespace {

// A started context, so that scene objects get the key-value store injected as in the game.
class EnableSwitcherTest : public testing::Test {
 protected:
  // Both panels already exist here, because member initializers run before the constructor body.
  EnableSwitcherTest() {
    harness.AddRoot();
    harness.RunFrames(1);
  }

  engine::Object& AddPanel(std::string name) {
    return harness.World().CreateObject(std::move(name));
  }

  // A button object that switches two panels, both shown; its Start runs on the next frame.
  corvane::EnableSwitcher& AddSwitcher(bool onlyInDebug) {
    engine::World& world = harness.World();
    engine::Object& holder = world.CreateObject("Switch");
    holder.AddComponent<engine::ui::Button>();
    auto& switcher = holder.AddComponent<corvane::EnableSwitcher>();
    // The fields are filled in before the next frame, so Start already sees them. The id becomes
    // part of the store key: "Cheats" is kept under "SwitcherCheats".
    switcher.listToSwitch = {&first, &second};
    switcher.onlyInDebug = onlyInDebug;
    switcher.id = "Cheats";
    return switcher;
  }

  [[nodiscard]] std::vector<bool> Shown() const {
    return {first.IsActiveSelf(), second.IsActiveSelf()};
  }

  void Click(const corvane::EnableSwitcher& switcher) {
    switcher.GetComponent<engine::ui::Button>()->onClick.Invoke();
  }

  // Must stay above the panels: members are initialized in order of declaration and AddPanel uses
  // this harness. The Release build is what makes onlyInDebug hide things.
  support::AppHarness harness{
      corvane::BuildType::Release,
      support::MakeInstallers({{.name = "Test"}}, std::make_shared<support::Journal>())};
  engine::Object& first = AddPanel("First");
  engine::Object& second = AddPanel("Second");
};

TEST_F(EnableSwitcherTest, OnlyInDebugHidesTheListAndItselfAtStart) {
  corvane::EnableSwitcher& switcher = AddSwitcher(true);
  harness.RunFrames(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(switcher.GetObject().IsActiveSelf());
  EXPECT_EQ(harness.Store().GetString("SwitcherCheats"), "False");
}

TEST_F(EnableSwitcherTest, EachClickSwitchesTheListToTheOppositeOfItsFirstObjectAndStoresIt) {
  corvane::EnableSwitcher& switcher = AddSwitcher(false);
  harness.RunFrames(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
  // Starting alone stores nothing; the key first appears with a click.
  EXPECT_FALSE(harness.Store().Has("SwitcherCheats"));

  Click(switcher);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
  EXPECT_EQ(harness.Store().GetString("SwitcherCheats"), "False");

  // The first object decides: a second one out of step follows it.
  second.SetActive(false);
  // Leaves the first hidden and the second shown. Flipping each one separately would give true,
  // false; following the first gives true, true.
  first.SetActive(false);
  second.SetActive(true);
  Click(switcher);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
  EXPECT_EQ(harness.Store().GetString("SwitcherCheats"), "True");
}

TEST_F(EnableSwitcherTest, ADestroyedSwitcherNoLongerListensToTheButton) {
  corvane::EnableSwitcher& switcher = AddSwitcher(false);
  harness.RunFrames(1);
  auto* button = switcher.GetComponent<engine::ui::Button>();
  EXPECT_EQ(button->onClick.ListenerCount(), 1u);
  // Destroys the component and not its object, so the button can still be counted and invoked
  // afterwards.
  harness.World().Destroy(switcher);
  harness.RunFrames(1);
  EXPECT_EQ(button->onClick.ListenerCount(), 0u);
  button->onClick.Invoke();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
}

}  // namespace
