// The shipped layout settings and figures against the screens the game runs on: every cube of
// every half stays on the screen, the columns keep to their sides, and in portrait the farthest
// row stays below the level's header.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "game/cube.h"
#include "game/game_stage.h"
#include "game/twindle_level.h"
#include "levels/level_flow_signals.h"
#include "support/game_assets.h"

namespace {

struct Screen {
  int width;
  int height;
  float top;  // viewport height the cubes stay under
};

class LevelLayoutFitTest : public game_test::GameStage {
 protected:
  LevelLayoutFitTest() {
    resources =
        std::make_shared<engine::Resources>(files, support::GameAssetsFolder() / "Resources");
    injection.Unbind<engine::Resources>();
    injection.Bind<engine::Resources>().ToValue(resources);
    Install();
  }
};

TEST_F(LevelLayoutFitTest, OneToSixPairsFitPortraitAndWideScreens) {
  // The in-level header covers the top eighth of a portrait screen; on wide screens the
  // columns stand clear of it, to its sides.
  const Screen screens[] = {{540, 960, 0.875f}, {960, 540, 0.98f}, {1280, 720, 0.98f}};
  // The first area of each size, from one pair to six.
  const char* areas[] = {"Area_1", "Area_2", "Area_5", "Area_10", "Area_13", "Area_20"};
  for (const Screen& screen : screens) {
    headless.engine.GetScreen().Resize(screen.width, screen.height);
    for (const char* id : areas) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + id);
      twindle::TwindleLevel& level = PlaceArea(id);
      Dispatch<twindle::LevelStarted>();
      ASSERT_FALSE(level.leftColumn.empty());
      for (const auto* column : {&level.leftColumn, &level.rightColumn}) {
        const bool left = column == &level.leftColumn;
        for (const engine::Ref<twindle::Figure>& half : *column) {
          for (const engine::Ref<twindle::Cube>& cube : half.Get()->cubes) {
            const glm::vec3 point =
                camera->WorldToViewportPoint(cube.Get()->GetObject().GetTransform().Position());
            EXPECT_GT(point.x, 0.02f);
            EXPECT_LT(point.x, 0.98f);
            EXPECT_GT(point.y, 0.02f);
            EXPECT_LT(point.y, screen.top);
            EXPECT_TRUE(left ? point.x < 0.5f : point.x > 0.5f) << "crosses the middle";
          }
        }
      }
      world.Destroy(level.GetObject());
      RunFrames(1);
    }
  }
}

}  // namespace
