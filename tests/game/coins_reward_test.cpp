/*
 * Runs the coins reward view inside a game stage: a right match puts a copy of the number template
 * under the view at the merge point, and the copy rises, fades and goes. The fixture plants the
 * template and the coin picture, installs the game, places a figure and its area, and builds the
 * view under a canvas. The tests follow the spawned child's text, position and alpha over the
 * frames, and check that the view's binding goes with its object.
 */
#include "game/coins_reward.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/figures_match_score_effect.h"
#include "game/game_stage.h"
#include "game/match_signals.h"
#include "game/screen_outline.h"
#include "support/game_assets.h"

namespace {

// The number as the game's template shapes it: anchored at the lower left corner, drifting up.
constexpr std::string_view kNumber = R"({ "name": "Number", "components": [
    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100] },
    { "type": "Text", "text": "0" },
    { "type": "FiguresMatchScoreEffect", "text": ".", "duration": 0.5, "moveVector": [0, 120],
      "image": "Coin" } ],
  "children": [ { "name": "Coin", "components": [ { "type": "RectTransform" },
    { "type": "Image", "sprite": "Ui/Icons/Coin" } ] } ] })";

class CoinsRewardTest : public game_test::GameStage {
 protected:
  CoinsRewardTest() {
    folder.Plant("Resources/UI/Number.json", kNumber);
    // The file copy below does not make missing folders, so the target folder has to exist first.
    std::filesystem::create_directories(folder.At("Resources/Ui/Icons"));
    std::filesystem::copy_file(support::GameAssetsFolder() / "Resources/Ui/Icons/Coin.png",
                               folder.At("Resources/Ui/Icons/Coin.png"));
    Install();
    PlantFigure("Pip");
    PlantArea("Area_T", {"Pip"});
    PlaceArea("Area_T");
    engine::Object& interface = world.CreateObject("Interface");
    interface.AddComponent<engine::ui::Canvas>();
    // Made as a scene file makes it: fields first, then the context fills it.
    engine::Object& view = world.CreateObject("CoinsReward", &interface);
    auto& rect = view.AddComponent<engine::ui::RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the view over the whole canvas, so a number
    // anchored at its lower left corner is measured from the canvas's corner.
    rect.layout.anchorMin = {0, 0};
    rect.layout.anchorMax = {1, 1};
    rect.layout.sizeDelta = {0, 0};
    reward = &view.AddComponent<twindle::CoinsReward>();
    reward->canvas = interface.GetComponent<engine::ui::Canvas>();
    reward->figuresMatchScoreEffect = {"UI/Number", resources->Load<engine::Template>("UI/Number")};
  }

  twindle::CoinsReward* reward = nullptr;
};

TEST_F(CoinsRewardTest, BindsItselfInPlaceOfTheModulesInstance) {
  EXPECT_EQ(Get<twindle::CoinsReward>().get(), reward);
  world.Destroy(reward->GetObject());
  RunFrames(1);
  EXPECT_FALSE(injection.HasBinding<twindle::CoinsReward>());
}

// The centre merge point in canvas units, the reward as a plain number; then it drifts up,
// fades with its coin and goes.
TEST_F(CoinsRewardTest, ARightMatchShowsTheRewardWhereThePairMeets) {
  Dispatch<twindle::RightMatch>();
  ASSERT_EQ(reward->GetObject().Children().size(), 1u);
  engine::Object& number = *reward->GetObject().Children()[0];
  EXPECT_EQ(number.GetComponent<engine::ui::Text>()->text, "10");
  EXPECT_NE(number.Find("Coin")->GetComponent<engine::ui::Image>()->sprite, nullptr)
      << "the coin's picture is loaded";
  const glm::vec3 pixels = Get<twindle::ScreenOutline>()->GetUICenterPoint();
  // The merge point comes in pixels but the layout counts canvas units, hence the division: at a
  // scale of 0.5, pixel 270 would lie at 540 units.
  const float scale = reward->canvas.Get()->ScaleFactor({540.0f, 960.0f});
  const glm::vec2 start = number.GetComponent<engine::ui::RectTransform>()->layout.anchoredPosition;
  EXPECT_NEAR(start.x, pixels.x / scale, 1e-3f);
  EXPECT_NEAR(start.y, pixels.y / scale, 1e-3f);
  EXPECT_GT(start.y, 0.0f);
  RunFrames(15);  // half of its 0.5 s
  const glm::vec2 later = number.GetComponent<engine::ui::RectTransform>()->layout.anchoredPosition;
  // A steady rise would have covered 60 of the 120 units by now; the wide bounds leave room for an
  // eased one.
  EXPECT_GT(later.y, start.y + 30.0f);
  EXPECT_LT(later.y, start.y + 120.0f);
  EXPECT_EQ(later.x, start.x);
  const float alpha = number.GetComponent<engine::ui::Text>()->color.a;
  EXPECT_GT(alpha, 0.05f);
  EXPECT_LT(alpha, 0.95f);
  EXPECT_EQ(number.Find("Coin")->GetComponent<engine::ui::Image>()->color.a, alpha);
  // With the 15 frames before, this makes 31, one more than the 30 that 0.5 s takes at 60 frames a
  // second.
  RunFrames(16);
  EXPECT_TRUE(reward->GetObject().Children().empty());
}

}  // namespace
