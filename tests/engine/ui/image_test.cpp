/*
 * Calls Image::Draw directly with a rectangle, a tint, a picture and a canvas scale, then reads
 * back the sprite commands it put in the draw list. Both the screen rectangle and the part of the
 * picture shown are checked, because a fill or a slice has to cut the two together or the picture
 * would look squeezed.
 */
#include "engine/ui/image.h"

#include <variant>

#include <gtest/gtest.h>

namespace {

using engine::DrawList2D;
using engine::ScreenRect;
using engine::SpriteCommand;
using engine::ui::FillMethod;
using engine::ui::FillOrigin;
using engine::ui::Image;
using engine::ui::ImageType;

std::shared_ptr<const engine::Texture> Picture(int width, int height) {
  engine::Image pixels;
  pixels.width = width;
  pixels.height = height;
  // Four bytes per pixel, all 255; an 8 x 8 picture takes 256 bytes.
  pixels.pixels.assign(static_cast<std::size_t>(width * height) * 4, 255);
  return std::make_shared<const engine::Texture>(std::move(pixels), "Test/Panel");
}

TEST(ImageTest, AFilledPictureShowsItsShareFromTheChosenEdge) {
  struct Case {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    float amount;
    ScreenRect rect;
    glm::vec4 uv;
  };
  // Screen y grows upwards but v grows downwards in the picture, so the bottom half of the
  // rectangle, y 0 to 25, shows v 0.5 to 1. Filling from the end moves the start as well: a
  // quarter of 400 begins at x 300 and u 0.75.
  const Case cases[] = {
      {"left quarter",
       FillMethod::Horizontal,
       FillOrigin::Start,
       0.25f,
       {0, 0, 100, 50},
       {0, 0, 0.25f, 1}},
      {"right quarter",
       FillMethod::Horizontal,
       FillOrigin::End,
       0.25f,
       {300, 0, 100, 50},
       {0.75f, 0, 1, 1}},
      {"bottom half",
       FillMethod::Vertical,
       FillOrigin::Start,
       0.5f,
       {0, 0, 400, 25},
       {0, 0.5f, 1, 1}},
      {"over full clamps",
       FillMethod::Horizontal,
       FillOrigin::Start,
       1.5f,
       {0, 0, 400, 50},
       {0, 0, 1, 1}},
  };
  const auto picture = Picture(8, 8);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Image image;
    image.type = ImageType::Filled;
    image.fillMethod = test.method;
    image.fillOrigin = test.origin;
    image.fillAmount = test.amount;
    DrawList2D list;
    image.Draw(list, {0, 0, 400, 50}, glm::vec4(1.0f), picture, 1.0f);
    ASSERT_EQ(list.Commands().size(), 1U);
    const auto& sprite = std::get<SpriteCommand>(list.Commands()[0]);
    EXPECT_EQ(sprite.rect, test.rect);
    EXPECT_EQ(sprite.uv, test.uv);
  }
  // An empty fill adds no command at all, not a sprite of zero width.
  Image empty;
  empty.type = ImageType::Filled;
  empty.fillAmount = 0.0f;
  DrawList2D list;
  empty.Draw(list, {0, 0, 400, 50}, glm::vec4(1.0f), picture, 1.0f);
  EXPECT_TRUE(list.Empty());
}

TEST(ImageTest, NineSlicesKeepTheCornersAndStretchTheMiddle) {
  Image image;
  image.type = ImageType::Sliced;
  image.border = {16, 16, 16, 16};
  DrawList2D list;
  // Canvas scale 2: the 16-pixel borders take 32 screen pixels.
  image.Draw(list, {0, 0, 400, 200}, glm::vec4(1.0f), Picture(64, 64), 2.0f);
  ASSERT_EQ(list.Commands().size(), 9U);
  // Pieces start at the bottom left. The border is 16 of 64 texels, so the corner shows a quarter
  // of the picture each way, whatever the canvas scale is.
  const auto& corner = std::get<SpriteCommand>(list.Commands()[0]);
  EXPECT_EQ(corner.rect, (ScreenRect{0, 0, 32, 32}));
  EXPECT_EQ(corner.uv, (glm::vec4{0, 0.75f, 0.25f, 1}));
  // The fifth of nine pieces is the centre: 400 - 2 * 32 = 336 wide and 200 - 2 * 32 = 136 high.
  const auto& middle = std::get<SpriteCommand>(list.Commands()[4]);
  EXPECT_EQ(middle.rect, (ScreenRect{32, 32, 336, 136}));
  EXPECT_EQ(middle.uv, (glm::vec4{0.25f, 0.25f, 0.75f, 0.75f}));

  // Smaller than its two borders: the borders shrink and the middle vanishes.
  list.Clear();
  // Two borders of 16 need 32 pixels but only 20 are there. The middle column and row have no size
  // left, so their five pieces are dropped and the four corners remain.
  image.Draw(list, {0, 0, 20, 20}, glm::vec4(1.0f), Picture(64, 64), 1.0f);
  EXPECT_EQ(list.Commands().size(), 4U);
}

}  // namespace
