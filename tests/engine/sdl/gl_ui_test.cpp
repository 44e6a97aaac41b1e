// A sample window of the interface drawn by the desktop renderer at two window shapes, read
// back from the offscreen driver.

#include <memory>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/render/renderer.h"
#include "engine/sdl/gl_fixture.h"
#include "engine/storage/disk_file_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_pictures.h"
#include "support/game_assets.h"

namespace {

using engine::Object;
using engine::ui::RectLayout;

// Screen points count y upwards from the bottom, while image rows count downwards from the top. In
// an image 960 high, the point (4, 4) is column 4 of row 955. A point on the upper edge itself, y
// = 960, would give row -1, so callers stay inside.
glm::u8vec4 PixelAt(const engine::Image& image, glm::vec2 screenPoint) {
  const int x = static_cast<int>(std::floor(screenPoint.x));
  const int y = static_cast<int>(std::floor(screenPoint.y));
  return image.At(x, image.height - 1 - y);
}

struct Shape {
  const char* name;
  int width;
  int height;
};

// Builds the whole scene anew for each test and shape. Members are created in the order they are
// declared: the world needs the engine, the device needs the window, and the canvas object needs
// the world.
class GlUiTest : public testing::TestWithParam<Shape> {
 protected:
  GlUiTest() {
    engine::RegisterEngineComponents();
    engine::ui::RegisterUiComponents();
    // The same size as the window's, so that positions from the layout fall on the matching pixels
    // of the image read back.
    headless.engine.GetScreen().Resize(GetParam().width, GetParam().height);
    BuildWindow();
  }

  Object& Add(const char* name, Object& parent, const RectLayout& layout) {
    Object& object = world.CreateObject(name, &parent);
    object.AddComponent<engine::ui::RectTransform>().layout = layout;
    return object;
  }

  // The names and nesting given here are the paths the tests look up, such as Shade/Panel/Play;
  // renaming or moving an object breaks those lookups.
  void BuildWindow() {
    canvasObject.AddComponent<engine::ui::Canvas>();
    Object& shade = Add("Shade", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    shade.AddComponent<engine::ui::Image>().color = {0.1f, 0.15f, 0.3f, 1.0f};
    Object& panel =
        Add("Panel", shade, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1100}});
    auto& card = panel.AddComponent<engine::ui::Image>();
    card.spritePath = "Ui/Panel";
    card.type = engine::ui::ImageType::Sliced;
    card.border = {48, 48, 48, 48};
    Object& title = Add("Title", panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {0, 160}});
    auto& text = title.AddComponent<engine::ui::Text>();
    text.text = "Level 7";
    text.fontSize = 110;
    text.color = {0.23f, 0.2f, 0.33f, 1.0f};
    Object& note = Add("Note", panel, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 60}, {0, 140}});
    auto& runs = note.AddComponent<engine::ui::Text>();
    runs.text = "<color=#FF0000>Red</color> and <color=#0000FF>Blue</color>";
    runs.fontSize = 100;
    runs.color = {0.23f, 0.2f, 0.33f, 1.0f};
    Object& play = Add("Play", panel, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {560, 200}});
    auto& face = play.AddComponent<engine::ui::Image>();
    face.spritePath = "Ui/ButtonGreen";
    face.type = engine::ui::ImageType::Sliced;
    face.border = {44, 44, 44, 44};
    play.AddComponent<engine::ui::Button>();
    // Comes last, when the sprite paths of the panel and the button have been set.
    engine::ui::LoadUiPictures(canvasObject, resources);
  }

  // At the design's point (1080 x 1920 units), through the canvas's layout of this shape.
  glm::vec2 Design(const Object& object, glm::vec2 fraction) const {
    const engine::ScreenRect& rect =
        object.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels();
    // Fraction (0, 0) is the rectangle's minimum corner and (1, 1) its maximum. For a rectangle at
    // (100, 200) of 300 x 400 pixels, (0.5, 0.25) gives (250, 300).
    return rect.Min() + glm::vec2(rect.width, rect.height) * fraction;
  }

  // The world is gathered into the frame, the frame is drawn, and the pixels are read back; each
  // step uses the result of the one before.
  engine::Image Render() {
    engine::Renderer::Gather(world, frame);
    device.Draw(frame);
    return device.ReadPixels();
  }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  // A lambda called on the spot, because the shared definition needs its size replaced before the
  // window is constructed from it.
  engine::SdlWindow window{[] {
    engine::SdlWindowDef def = gltest::HiddenWindow();
    def.width = GetParam().width;
    def.height = GetParam().height;
    return def;
  }()};
  engine::GlRenderDevice device{window, gltest::LoadDejaVuSans()};
  engine::RenderFrame frame;
  engine::DiskFileSystem files;
  engine::Resources resources{files, support::GameAssetsFolder() / "Resources"};
  Object& canvasObject = world.CreateObject("Canvas");
};

TEST_P(GlUiTest, TheSampleWindowShowsItsPanelButtonAndTitle) {
  const engine::Image image = Render();
  const Object& panel = *canvasObject.Find("Shade/Panel");
  const Object& play = *canvasObject.Find("Shade/Panel/Play");
  const Object& title = *canvasObject.Find("Shade/Panel/Title");
  // A point near the lower left corner, where the shade shows beside the panel.
  EXPECT_TRUE(gltest::ColorNear(PixelAt(image, {4, 4}), {0.1f, 0.15f, 0.3f}, 3));
  // Cream in the panel's middle, green on the button's face.
  const glm::u8vec4 card = PixelAt(image, Design(panel, {0.5f, 0.45f}));
  // The shade's blue is about 77 of 255, so a panel whose picture wasn't drawn fails here.
  EXPECT_GT(card.r, 240);
  EXPECT_GT(card.b, 220);
  // Either of two heights on the button will do.
  EXPECT_TRUE(gltest::SameHue(PixelAt(image, Design(play, {0.5f, 0.5f})), {88, 204, 92}) ||
              gltest::SameHue(PixelAt(image, Design(play, {0.5f, 0.4f})), {88, 204, 92}));
  // The title's glyphs: dark pixels across the middle line of its band.
  int dark = 0;
  // About 120 samples across the middle three fifths of the title. Its ink has a red of about 59
  // and the card's is above 240, so 140 separates the two.
  for (float x = 0.2f; x < 0.8f; x += 0.005f) {
    if (PixelAt(image, Design(title, {x, 0.5f})).r < 140) ++dark;
  }
  EXPECT_GT(dark, 10);
}

// Red ink left of the middle, blue right of it, and the label's own colour between.
TEST_P(GlUiTest, ColourRunsAreDrawnInTheirColours) {
  const engine::Image image = Render();
  const Object& note = *canvasObject.Find("Shade/Panel/Note");
  int redLeft = 0;
  int blueRight = 0;
  int misplaced = 0;
  // Some 500 columns by 8 rows. The label's own colour, about (59, 51, 84), passes neither test,
  // and neither do pixels blended at the edges of glyphs.
  for (float x = 0.0f; x < 1.0f; x += 0.002f) {
    for (float y = 0.3f; y < 0.7f; y += 0.05f) {
      const glm::u8vec4 pixel = PixelAt(image, Design(note, {x, y}));
      const bool red = pixel.r > 200 && pixel.g < 90 && pixel.b < 90;
      const bool blue = pixel.b > 200 && pixel.r < 90 && pixel.g < 90;
      if (red && x < 0.5f) ++redLeft;
      if (blue && x > 0.5f) ++blueRight;
      // Catches a run drawn on the wrong side, or a colour that carries on past its closing tag.
      if ((red && x > 0.5f) || (blue && x < 0.5f)) ++misplaced;
    }
  }
  EXPECT_GT(redLeft, 20);
  EXPECT_GT(blueRight, 20);
  EXPECT_EQ(misplaced, 0);
}

// The panel's picture is stretched between its borders: the stretched rows must be one colour,
// or a band shows where the gradient bends at the border.
TEST_P(GlUiTest, AStretchedPanelHasNoBandBetweenItsBorders) {
  const engine::Image image = Render();
  const Object& panel = *canvasObject.Find("Shade/Panel");
  // Both points share a column, and each lies 15 percent of the panel's height from its edge: 165
  // of 1100 units.
  const glm::u8vec4 low = PixelAt(image, Design(panel, {0.1f, 0.15f}));
  const glm::u8vec4 high = PixelAt(image, Design(panel, {0.1f, 0.85f}));
  // Bytes are divided by 255 because the expected colour is given from 0 to 1.
  EXPECT_TRUE(gltest::ColorNear(low, glm::vec3(high) / 255.0f, 1));
  // Without this, two equal samples of something other than the card would pass.
  EXPECT_GT(low.r, 240);
}

// The phone has the design's 9:16 proportions at half its size; the square doesn't, so the layout
// has to adapt.
INSTANTIATE_TEST_SUITE_P(Shapes, GlUiTest,
                         testing::Values(Shape{"Phone", 540, 960}, Shape{"Square", 720, 720}),
                         [](const testing::TestParamInfo<Shape>& shape) {
                           return std::string(shape.param.name);
                         });

}  // namespace
