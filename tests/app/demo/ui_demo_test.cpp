#include "app/demo/ui_demo.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/demo/demo_environment.h"
#include "app/demo/demos.h"
#include "engine/assets/resources.h"
#include "engine/loop/screen.h"
#include "engine/loop/synthetic_input.h"
#include "engine/render/engine_components.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_components.h"
#include "support/game_assets.h"
#include "support/headless_engine.h"

namespace {

// The interface demo's scene from the game's assets on the headless engine (540 x 960), as
// `--demo ui` opens it.
class UiDemoTest : public testing::Test {
 protected:
  UiDemoTest()
      : resources(files, support::GameAssetsFolder() / "Resources"),
        scenes(world, resources.Templates(), files, support::GameAssetsFolder() / "Scenes") {
    engine::RegisterEngineComponents();
    engine::ui::RegisterUiComponents();
    twindle::RegisterDemoComponents();
    twindle::DemoEnvironment::Of(world).resources = &resources;
    const twindle::Demo* demo = twindle::FindDemo("ui");
    if (demo == nullptr) throw std::logic_error("no ui demo");
    scenes.LoadSceneAsync(demo->scene);
    // The scene opens in the first frame, the window in the second one's Start.
    headless.RunFrames(2);
    LayOut();
  }

  // As a drawn frame does; a frame without a press leaves the last layout.
  void LayOut() {
    auto* canvas = world.FindObjectOfType<engine::ui::Canvas>();
    if (canvas == nullptr) throw std::logic_error("the scene has no canvas");
    const engine::Screen& screen = headless.engine.GetScreen();
    canvas->Layout({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  }

  [[nodiscard]] twindle::UiDemo& Demo() {
    auto* demo = world.FindObjectOfType<twindle::UiDemo>();
    if (demo == nullptr) throw std::logic_error("the scene has no UiDemo");
    return *demo;
  }
  [[nodiscard]] engine::Object& Part(std::string_view path) {
    engine::Object* found = Demo().Window() ? Demo().Window()->Find(path) : nullptr;
    if (found == nullptr) throw std::logic_error("the window has no such part");
    return *found;
  }
  [[nodiscard]] std::string TextOf(std::string_view path) {
    return Part(path).GetComponent<engine::ui::Text>()->text;
  }
  // Presses and releases the middle of a part, the way a player does, through the engine.
  void Tap(std::string_view path) {
    const engine::ScreenRect rect =
        Part(path).GetComponent<engine::ui::RectTransform>()->ScreenRectPixels();
    input.Tap(input.Now(), rect.Center());
    headless.RunFrames(2);
    LayOut();
  }

  support::HeadlessEngine headless;
  engine::DiskFileSystem files;
  engine::Resources resources;
  engine::World world{headless.engine};
  engine::SceneManager scenes;
  engine::SyntheticInput input{headless.engine};
};

TEST_F(UiDemoTest, TheSampleWindowHasItsPartsWithTheirPictures) {
  for (const char* path : {"Window/Panel", "Window/Ribbon", "Window/Play", "Window/Sound/Switch",
                           "CoinCounter/Icon", "PopUp"}) {
    SCOPED_TRACE(path);
    const auto* image = Part(path).GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->sprite, nullptr);
  }
  EXPECT_EQ(TextOf("Window/Ribbon/Title"), "Level 7");
  EXPECT_EQ(TextOf("CoinCounter/Amount"), "1,250");
  EXPECT_TRUE(Part("Window/Sound/Switch").GetComponent<engine::ui::Toggle>()->IsOn());
}

TEST_F(UiDemoTest, PlayAddsCoinsAndShowsThePopUpWhichItsCrossHides) {
  Tap("PopUp/Close");
  EXPECT_FALSE(Part("PopUp").IsActiveSelf());

  Tap("Window/Play");
  EXPECT_EQ(Demo().Coins(), 1300);
  EXPECT_EQ(TextOf("CoinCounter/Amount"), "1,300");
  EXPECT_TRUE(Part("PopUp").IsActiveSelf());
  EXPECT_EQ(TextOf("PopUp/Message"), "You won <color=#E8A317>+50</color> coins!");

  Tap("Window/Sound/Switch");
  EXPECT_FALSE(Part("Window/Sound/Switch").GetComponent<engine::ui::Toggle>()->IsOn());
  EXPECT_FALSE(Part("Window/Sound/Switch/On").IsActiveSelf());
}

// Every line of the window's labels fits the width it is laid out in, by the font's widths.
TEST_F(UiDemoTest, EveryLabelFitsItsRectangle) {
  const auto* canvas = world.FindObjectOfType<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  const engine::Screen& screen = headless.engine.GetScreen();
  const float scale = canvas->ScaleFactor(
      {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  for (const char* path : {"Window/Ribbon/Title", "Window/Message", "Window/Play/Label",
                           "CoinCounter/Amount", "PopUp/Message", "Window/Sound/Label"}) {
    SCOPED_TRACE(path);
    const auto* text = Part(path).GetComponent<engine::ui::Text>();
    const float width =
        Part(path).GetComponent<engine::ui::RectTransform>()->ScreenRectPixels().width / scale;
    for (const std::string& line : text->Lines(width))
      EXPECT_LE(engine::ui::FontMetrics::LineWidth(line, text->fontSize), width) << line;
  }
}

}  // namespace
