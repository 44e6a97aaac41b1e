/*
 * Checks short text messages opened through the window builder. The tests look up the pop-ups in
 * the world and compare their text, parent and number, and the builder's window list must agree.
 * Repeated texts and the timed closing are covered too.
 */
#include "ui/info_pop_up.h"

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/ui_stage.h"

namespace {

using InfoPopUpTest = support::UiStage;

[[nodiscard]] std::vector<corvane::InfoPopUp*> LivePopUps(const engine::World& world) {
  std::vector<corvane::InfoPopUp*> live;
  for (corvane::InfoPopUp* popUp : world.FindObjectsOfType<corvane::InfoPopUp>()) {
    // A closed pop-up can still be found until the frame ends, so those awaiting destruction are
    // left out. The duplicate test counts without running a frame and depends on this.
    if (!popUp->GetObject().IsDestroyPending()) live.push_back(popUp);
  }
  return live;
}

TEST_F(InfoPopUpTest, ShowsItsTextOnAPanelAsAPopUp) {
  builder->ShowInfoPopUp("Not enough coins");
  const auto popUps = LivePopUps(world);
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->GetObject().Parent(), popUpsParent);
  EXPECT_EQ(popUps[0]->ShownText(), "Not enough coins");
  const auto* panel = popUps[0]->GetComponent<engine::ui::Image>();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->sprite, nullptr) << "the panel's picture is loaded";
}

TEST_F(InfoPopUpTest, ASecondPopUpWithTheSameTextRemovesItself) {
  builder->ShowInfoPopUp("Saved");
  builder->ShowInfoPopUp("Saved");
  builder->ShowInfoPopUp("Other");
  const auto popUps = LivePopUps(world);
  ASSERT_EQ(popUps.size(), 2u);
  EXPECT_EQ(popUps[0]->ShownText(), "Saved");
  EXPECT_EQ(popUps[1]->ShownText(), "Other");
  EXPECT_EQ(builder->CurrentWindows().size(), 2u);
}

// Real time: a stopped game clock does not keep it up.
TEST_F(InfoPopUpTest, ClosesAfterThreeSecondsOfRealTime) {
  headless.engine.SetTimeScale(0.0);
  builder->ShowInfoPopUp("Hello");
  // Three seconds are 180 frames. The checks at 170 and 190 lie on either side, so the exact
  // closing frame does not matter.
  headless.RunFrames(170);
  EXPECT_EQ(LivePopUps(world).size(), 1u);
  headless.RunFrames(20);
  EXPECT_TRUE(LivePopUps(world).empty());
  EXPECT_FALSE(builder->IsAnyWindowsOpened());
}

}  // namespace
