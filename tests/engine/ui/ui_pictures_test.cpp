// The interface's own pictures, as assets/Authoring/make_ui_pictures.py draws them.

#include "engine/ui/ui_pictures.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_components.h"
#include "support/game_assets.h"
#include "support/headless_engine.h"
#include "support/text_file.h"

namespace {

// Takes a name relative to Resources/Ui without its extension, which may include a folder:
// "Icons/Coin" reads Ui/Icons/Coin.png. The path is also passed on as the texture's name.
std::shared_ptr<const engine::Texture> Load(const std::string& name) {
  const auto file = support::GameAssetsFolder() / "Resources" / "Ui" / (name + ".png");
  return engine::Texture::FromFile(support::ReadTextFile(file), file.string());
}

TEST(UiPicturesTest, EachPictureHasItsSizeAnOpaqueMiddleAndClearCorners) {
  struct Case {
    const char* name;
    int width;
    int height;
  };
  const Case cases[] = {
      {"Panel", 128, 128},        {"Header", 128, 96},
      {"ButtonGreen", 128, 128},  {"ButtonGreenPressed", 128, 128},
      {"ButtonOrange", 128, 128}, {"ButtonOrangePressed", 128, 128},
      {"ButtonBlue", 128, 128},   {"ButtonBluePressed", 128, 128},
      {"ToggleOn", 160, 96},      {"ToggleOff", 160, 96},
      {"Icons/Coin", 96, 96},     {"Cross", 96, 96},
      {"Hand", 128, 128},         {"Cloud", 256, 160},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto texture = Load(test.name);
    // A failed ASSERT leaves the whole test, not just this round, so later pictures go unchecked.
    // It has to stop here because the pixel reads below rely on the texture and its size.
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->Width(), test.width);
    ASSERT_EQ(texture->Height(), test.height);
    const engine::Image& image = texture->GetImage();
    EXPECT_EQ(image.At(0, 0).a, 0);
    EXPECT_EQ(image.At(test.width - 1, 0).a, 0);
    // Samples a little off the middle row. Multiplying before dividing matters in whole numbers:
    // 128 * 3 / 5 is 76, while 3 / 5 alone would be 0.
    EXPECT_EQ(image.At(test.width / 2, test.height * 3 / 5).a, 255);
  }
}

// Both states have the same size, so one pixel near the edge, at mid-width in row 4, tells them
// apart.
TEST(UiPicturesTest, APressedButtonSinksOntoItsLip) {
  const auto up = Load("ButtonGreen");
  const auto down = Load("ButtonGreenPressed");
  // The top rows are face when raised and clear once sunk.
  EXPECT_EQ(up->GetImage().At(64, 4).a, 255);
  EXPECT_EQ(down->GetImage().At(64, 4).a, 0);
}

TEST(UiPicturesTest, ATemplatesPicturesLoadByPathAndAnUnknownOneLeavesARectangle) {
  // Comes before the template is used, because its components are named there by string.
  engine::ui::RegisterUiComponents();
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::DiskFileSystem files;
  engine::Resources resources{files, support::GameAssetsFolder() / "Resources"};
  const auto parsed = engine::Template::Parse(R"({
    "name": "Play",
    "components": [
      {"type": "Image", "sprite": "Ui/ButtonGreen"},
      {"type": "Button", "pressedSprite": "Ui/ButtonGreenPressed"}
    ],
    "children": [{"name": "Badge", "components": [{"type": "Image", "sprite": "Ui/NoSuchPicture"}]}]
  })",
                                              "Test/Play", {});
  engine::Object& play = world.Instantiate(*parsed);
  // Sprites are given as paths under Resources without the extension, and are turned into textures
  // by this separate step after the objects exist.
  engine::ui::LoadUiPictures(play, resources);
  ASSERT_NE(play.GetComponent<engine::ui::Image>()->sprite, nullptr);
  EXPECT_EQ(play.GetComponent<engine::ui::Image>()->sprite->Width(), 128);
  EXPECT_NE(play.GetComponent<engine::ui::Button>()->pressedSprite, nullptr);
  // The missing picture is no failure for the template: the badge keeps its Image component with a
  // null sprite, so code that reads a sprite must expect null.
  EXPECT_EQ(play.Find("Badge")->GetComponent<engine::ui::Image>()->sprite, nullptr);
}

}  // namespace
